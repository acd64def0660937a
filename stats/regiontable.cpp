/*
 * Holds the fixed list of regions in a static built on the first call, and looks regions up by
 * code. regionOfId cuts a player id to its first two characters and hands them to regionByCode,
 * which scans the list in order and returns a pointer into that static. The pointer stays valid
 * for the rest of the program, so callers may keep it.
 */
#include "regiontable.h"

const QVector<RegionEntry> &regionTable()
{
    // Initialized on the first call only; every later call returns this same vector, which is why
    // the entry pointers that regionByCode returns never move.
    static const QVector<RegionEntry> table = {
        {QStringLiteral("BJ"), QStringLiteral("北京")},
        {QStringLiteral("TJ"), QStringLiteral("天津")},
        {QStringLiteral("HE"), QStringLiteral("河北")},
        {QStringLiteral("SX"), QStringLiteral("山西")},
        {QStringLiteral("NM"), QStringLiteral("内蒙古")},
        {QStringLiteral("LN"), QStringLiteral("辽宁")},
        {QStringLiteral("JL"), QStringLiteral("吉林")},
        {QStringLiteral("HL"), QStringLiteral("黑龙江")},
        {QStringLiteral("SH"), QStringLiteral("上海")},
        {QStringLiteral("JS"), QStringLiteral("江苏")},
        {QStringLiteral("ZJ"), QStringLiteral("浙江")},
        {QStringLiteral("AH"), QStringLiteral("安徽")},
        {QStringLiteral("FJ"), QStringLiteral("福建")},
        {QStringLiteral("JX"), QStringLiteral("江西")},
        {QStringLiteral("SD"), QStringLiteral("山东")},
        {QStringLiteral("HA"), QStringLiteral("河南")},
        {QStringLiteral("HB"), QStringLiteral("湖北")},
        {QStringLiteral("HN"), QStringLiteral("湖南")},
        {QStringLiteral("GD"), QStringLiteral("广东")},
        {QStringLiteral("GX"), QStringLiteral("广西")},
        {QStringLiteral("HI"), QStringLiteral("海南")},
        {QStringLiteral("CQ"), QStringLiteral("重庆")},
        {QStringLiteral("SC"), QStringLiteral("四川")},
        {QStringLiteral("GZ"), QStringLiteral("贵州")},
        {QStringLiteral("YN"), QStringLiteral("云南")},
        {QStringLiteral("XZ"), QStringLiteral("西藏")},
        {QStringLiteral("SN"), QStringLiteral("陕西")},
        {QStringLiteral("GS"), QStringLiteral("甘肃")},
        {QStringLiteral("QH"), QStringLiteral("青海")},
        {QStringLiteral("NX"), QStringLiteral("宁夏")},
        {QStringLiteral("XJ"), QStringLiteral("新疆")},
        {QStringLiteral("HK"), QStringLiteral("香港")},
        {QStringLiteral("MO"), QStringLiteral("澳门")},
        {QStringLiteral("TW"), QStringLiteral("台湾")},
    };
    return table;
}

const RegionEntry *regionByCode(const QString &code)
{
    for (const RegionEntry &region : regionTable()) {
        // A linear scan in table order; the second test accepts the all-lower-case spelling, so
        // "bj" finds the same entry as "BJ", while "Bj" matches neither and the loop falls through
        // to null.
        if (code == region.code || code == region.code.toLower())
            return &region;
    }
    return nullptr;
}

const RegionEntry *regionOfId(const QString &id)
{
    // For an id such as "bj0123" this looks up "bj" and finds the BJ entry; an id of one character
    // is passed whole, and no two-letter code equals it.
    return regionByCode(id.left(2));
}
