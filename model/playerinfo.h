#ifndef QUARVEL_MODEL_PLAYERINFO_H
#define QUARVEL_MODEL_PLAYERINFO_H

#include <QList>
#include <QString>

// One player. Two players are equal when their ids are equal ignoring case.
class PlayerInfo
{
public:
    PlayerInfo() = default;
    PlayerInfo(QString id, QString name);
    PlayerInfo(const PlayerInfo &other) = default;
    PlayerInfo &operator=(const PlayerInfo &other) = default;

    bool operator==(const PlayerInfo &other) const;

    QString id;
    QString name;
};

// One team; only read from and written back to its file.
class TeamInfo
{
public:
    TeamInfo() = default;
    TeamInfo(QString id, QString name);
    TeamInfo(const TeamInfo &other) = default;
    TeamInfo &operator=(const TeamInfo &other) = default;

    QString id;
    QString name;
};

// The registry of a contest: its teams and players, in file, import and insertion order.
class CPlayerInfo
{
public:
    CPlayerInfo() = default;
    CPlayerInfo(const CPlayerInfo &other) = default;
    CPlayerInfo &operator=(const CPlayerInfo &other) = default;

    // The live lists (never null).
    QList<TeamInfo> *getTeamInfo() { return &teams; }
    const QList<TeamInfo> *getTeamInfo() const { return &teams; }
    QList<PlayerInfo> *getPlayerInfo() { return &players; }
    const QList<PlayerInfo> *getPlayerInfo() const { return &players; }
    QList<PlayerInfo> *getPlayerInfoInternal() { return &players; }
    const QList<PlayerInfo> *getPlayerInfoInternal() const { return &players; }

    void addPlayerInfo(QString id, QString name);
    // Removes the first player whose id equals id exactly (case-sensitive).
    void delPlayerInfoById(QString id);
    // Empties the player list; the teams stay.
    void delPlayerInfoAll();

    // Append the records of a list file (lines id@name) or of an import file (lines id,name).
    void loadPlayerInfo(QString path);
    void loadTeamInfo(QString path);
    void importPlayerInfo(QString path);

    // Writes dir/team.info, then dir/player.info.
    bool save(QString dir);

private:
    QList<TeamInfo> teams;
    QList<PlayerInfo> players;
};

#endif
