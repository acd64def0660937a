/*
 * Holds an open contest and reads and writes its setup file. Reading runs the file through the
 * loader table: a DAYNUM line loads each day relative to the home, and PLAYER and TEAM lines fill
 * a file-scope registry that loadSetupInfo copies in only after a successful read. Saving writes
 * the setup file, then each day, then the registry, and stops at the first failure.
 */
#include "setupinfo.h"

#include "contestpaths.h"
#include "ownedarray.h"

#include <algorithm>
#include <memory>

namespace {

// Registry gathered from the "PLAYER=" and "TEAM=" lines of the setup file being read; null
// between reads.
std::unique_ptr<CPlayerInfo> tpplayerteam;

CSetupInfo *setup(void *object)
{
    return static_cast<CSetupInfo *>(object);
}

void loadName(void *object, QString value) { setup(object)->setContestName(value); }

void loadDay(void *object, QString value)
{
    const int n = linefile::toInt(value);
    // DAYNUM=0, or text that is no number, leaves the days as they were. A negative count gives no
    // array, and setDayInfo then clears the days; DAYNUM=120 loads only days 1 to 99.
    if (n == 0)
        return;
    CSetupInfo *contest = setup(object);
    const int count = std::min(n, int(CSetupInfo::MaxDays));
    CDayInfo *read = count > 0 ? new CDayInfo[count] : nullptr;
    for (int d = 1; d <= count; ++d)
        read[d - 1].loadDayInfo(contest->getHome(), d);
    contest->setDayInfo(count, read);
    // setDayInfo keeps copies, so the array read here is freed.
    delete[] read;
}

CPlayerInfo &pendingRegistry()
{
    if (!tpplayerteam)
        tpplayerteam = std::make_unique<CPlayerInfo>();
    return *tpplayerteam;
}

void loadPlayer(void *object, QString value)
{
    pendingRegistry().loadPlayerInfo(setup(object)->getHome() + QLatin1Char('/') + value);
}

void loadTeam(void *object, QString value)
{
    pendingRegistry().loadTeamInfo(setup(object)->getHome() + QLatin1Char('/') + value);
}

QString directoryOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

const std::array<KeyLoader, 4> setupinfoLoaders = {{
    {"NAME=", loadName},
    {"DAYNUM=", loadDay},
    {"PLAYER=", loadPlayer},
    {"TEAM=", loadTeam},
}};

CSetupInfo::CSetupInfo()
    : home(QStringLiteral("/")),
      contestName(QStringLiteral("程序设计竞赛")),
      dayNum(0),
      days(nullptr),
      playerInfo(nullptr)
{
}

CSetupInfo::CSetupInfo(QString path) : CSetupInfo()
{
    // Set before the read so that a failing loadSetupInfo restores this directory rather than "/".
    home = directoryOf(path);
    loadSetupInfo(path);
}

CSetupInfo::~CSetupInfo()
{
    delete[] days;
    delete playerInfo;
}

CDayInfo *CSetupInfo::getDayInfo(int i)
{
    return i >= 0 && i < dayNum ? &days[i] : nullptr;
}

const CDayInfo *CSetupInfo::getDayInfo(int i) const
{
    return const_cast<CSetupInfo *>(this)->getDayInfo(i);
}

void CSetupInfo::addADay(CDayInfo *day)
{
    if (!day)
        return;
    if (dayNum < MaxDays) {
        day->setHome(home);
        // setHome on the caller's day before the copy gives the appended day the contest home.
        // Past 99 days, the day is only freed.
        ownedarray::append(days, dayNum, *day);
    }
    delete day;
}

void CSetupInfo::delADay(int i)
{
    ownedarray::remove(days, dayNum, i);
}

void CSetupInfo::setDayInfo(int n, const CDayInfo *arr)
{
    ownedarray::assign(days, dayNum, arr, n);
}

void CSetupInfo::setPlayerInfo(const CPlayerInfo *p)
{
    // Passing the registry the contest already holds returns at once. Otherwise the copy is
    // complete before the old registry is freed.
    if (!p || p == playerInfo)
        return;
    CPlayerInfo *copy = new CPlayerInfo(*p);
    delete playerInfo;
    playerInfo = copy;
}

bool CSetupInfo::loadSetupInfo(QString path)
{
    const QString previousHome = home;
    home = directoryOf(path); // the day and registry loaders read relative to it
    // Cleared so that registry lines from an earlier read cannot leak in. A setup file without
    // PLAYER or TEAM lines keeps the present registry.
    tpplayerteam.reset();
    if (!linefile::readKeyed(path, setupinfoLoaders.data(), int(setupinfoLoaders.size()), this)) {
        home = previousHome;
        return false;
    }
    if (tpplayerteam) {
        setPlayerInfo(tpplayerteam.get());
        tpplayerteam.reset();
    }
    return true;
}

bool CSetupInfo::saveSetupInfo(QString dir)
{
    // The home moves to dir before anything is written, so it stays there even when a write fails.
    // Files written before the failure remain.
    home = dir;
    const QStringList lines{
        QLatin1String("NAME=") + contestName,
        QLatin1String("DAYNUM=") + QString::number(dayNum),
        QLatin1String("PLAYER=player.info"),
        QLatin1String("TEAM=team.info"),
    };
    if (!linefile::writeLines(contestpaths::setupFile(dir), lines))
        return false;
    for (int d = 1; d <= dayNum; ++d)
        if (!days[d - 1].saveDayInfo(dir, d))
            return false;
    return !playerInfo || playerInfo->save(dir);
}

bool CSetupInfo::saveSetupInfo()
{
    return saveSetupInfo(home);
}
