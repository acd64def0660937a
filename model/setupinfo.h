#ifndef QUARVEL_MODEL_SETUPINFO_H
#define QUARVEL_MODEL_SETUPINFO_H

#include "dayinfo.h"
#include "linefile.h"
#include "playerinfo.h"

#include <QString>

#include <array>

// The open contest: its home, name, days and player registry. Pointers from getDayInfo and
// getDayInfoAll stay valid until the next addADay, delADay, setup file read or destruction.
class CSetupInfo
{
public:
    static constexpr int MaxDays = 99; // day numbers in file names have at most two digits

    CSetupInfo();
    // A contest read from the setup file at path; home is the path's directory even when it fails.
    explicit CSetupInfo(QString path);
    CSetupInfo(const CSetupInfo &) = delete;
    CSetupInfo &operator=(const CSetupInfo &) = delete;
    ~CSetupInfo();

    QString &getHome() { return home; }
    const QString &getHome() const { return home; }
    void setHome(QString value) { home = value; }
    QString &getContestName() { return contestName; }
    const QString &getContestName() const { return contestName; }
    void setContestName(QString value) { contestName = value; }

    int getDayNum() const { return dayNum; }
    // The day at position i from 0 (day number minus 1), or null.
    CDayInfo *getDayInfo(int i);
    const CDayInfo *getDayInfo(int i) const;
    // The day array itself (null when there are no days).
    CDayInfo *getDayInfoAll() { return days; }
    const CDayInfo *getDayInfoAll() const { return days; }
    // Takes and frees day; appends a copy with the contest's home. A 100th day is refused.
    void addADay(CDayInfo *day);
    // Removes the day at position i from 0; the later ones move up. No file is deleted.
    void delADay(int i);
    // Replaces the days by copies of the n days at arr; the caller keeps arr.
    void setDayInfo(int n, const CDayInfo *arr);

    // The registry, or null when the contest has none.
    CPlayerInfo *getPlayerInfo() { return playerInfo; }
    const CPlayerInfo *getPlayerInfo() const { return playerInfo; }
    // Replaces the registry by a copy of p; the caller keeps p.
    void setPlayerInfo(const CPlayerInfo *p);

    // Reads the setup file and through it the whole contest.
    bool loadSetupInfo(QString path);
    // Makes dir the contest home and writes the whole contest there.
    bool saveSetupInfo(QString dir);
    // Writes the whole contest into its home.
    bool saveSetupInfo();

private:
    QString home;
    QString contestName;
    int dayNum;
    CDayInfo *days;
    CPlayerInfo *playerInfo;
};

// Loader table of the setup file, in lookup order.
extern const std::array<KeyLoader, 4> setupinfoLoaders;

#endif
