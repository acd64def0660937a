#include "reportfont.h"

#include <QStringList>

const QString reportFamily = QStringLiteral("文鼎PL细上海宋Uni");

QFont reportFont(int pointSize, int weight)
{
    static const bool substituted = [] {
        QFont::insertSubstitutions(reportFamily,
                                   {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
        return true;
    }();
    Q_UNUSED(substituted)
    return QFont(reportFamily, pointSize, weight, false);
}
