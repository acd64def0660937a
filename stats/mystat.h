#ifndef QUARVEL_STATS_MYSTAT_H
#define QUARVEL_STATS_MYSTAT_H

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <utility>

class CSetupInfo;

// One player's result on one task, as read from the record of that task in a result file.
class TaskResult
{
public:
    static constexpr int MaxPoints = 99; // test points 1 to 99 are kept; slot 0 is no test point

    TaskResult() = default;
    explicit TaskResult(QString name) : name(std::move(name)) {}

    QString name;
    // Sum of the adjusted test point scores; the end line's total for a task the contest lacks.
    int total = 0;
    // Slot i belongs to test point i: the checker score as read, points after the mark adjustment.
    std::array<int, MaxPoints + 1> score{};
    // Slot i: CPU time of test point i in seconds, 0 where nothing was read.
    std::array<float, MaxPoints + 1> time{};
};

// One player's results over every day of the open contest, read from the player's result files.
// Copies are independent snapshots; only the record that MyStat holds is read again.
class PlayerStat
{
public:
    PlayerStat() = default;
    PlayerStat(QString name, QString id, CSetupInfo *setup);

    // Reads the result file of every day afresh; false when the record has no contest. A day file
    // that exists but is rejected (a record still being written) keeps that day's earlier records.
    bool setAllTask();
    // Turns the checker scores of the records just read into points by the marks of their tasks.
    // setAllTask calls it; a record is never adjusted twice.
    void adjustScore();

    QString getName() const { return name; }
    QString getID() const { return id; }
    int getTotal() const { return total; }
    // The total of the record under that task name, 0 when there is none.
    int getTotal(const QString &task) const;
    // Sum over the task names of day position day (from 0) in the contest's current task list.
    int getTotal(int day) const;
    // A copy of the record under that task name, or an empty one.
    TaskResult getTask(const QString &task) const;
    // Whether the result file of day position day (from 0) existed at the last read.
    bool haveScore(int day) const;
    int getWritten() const { return written; }
    void setWritten(int value) { written = value; }
    void setMarked() { marked = true; }
    bool isMarked() const { return marked; }
    void setShowed(bool value) { showed = value; }
    bool isShowed() const { return showed; }

    QString name;
    QString id;
    CSetupInfo *setup = nullptr; // not owned
    int written = 0;
    int total = 0;
    bool marked = false;
    bool showed = false;
    QVector<bool> dayFlags;           // one per contest day, from the last read
    QMap<QString, TaskResult> tasks; // every day's records, keyed by task name

private:
    // Records of the last read not yet adjusted: task name to the day position of their file.
    QHash<QString, int> unadjusted;
    // Every record held: task name to the day position of the file it was read from.
    QHash<QString, int> recordDays;
};

// Every figure of one task over the holders (players with a record under its name), from one pass
// over the players: averages divide by the number of all players.
struct TaskFigures
{
    int max = 0;
    int min = 0;
    float equal = 0.0f;

    // The figures of one test point.
    struct Point
    {
        int max = 0;
        float equal = 0.0f;
        float equalTime = 0.0f;
        float equalSolveTime = 0.0f;
        float minTime = 0.0f;
    };
    // Test point i at index i - 1, for the points asked for.
    QVector<Point> points;
};

// The statistics of all players of the open contest, keyed by player id.
class MyStat
{
public:
    explicit MyStat(CSetupInfo *setup);

    bool playerExists(const QString &id) const;
    // Adds an empty record of the player unless one is held under the id already.
    void addPlayer(const QString &name, const QString &id);
    // A copy of the record under the id, or an empty record.
    PlayerStat getPlayerStat(const QString &id) const;
    // Reads the player's result files again; false for an unknown id or a record without contest.
    bool importResult(const QString &id);
    // Reads the result files of the players of these ids again, as importResult does for each; the
    // files of many players are read on several threads at once. Unknown ids are passed over.
    void importResults(const QStringList &ids);

    // Every figure of the task, with those of its test points 1 to points (at most 99), in one walk
    // over the players: what the single figures below give, at the cost of one of them.
    TaskFigures getTaskFigures(const QString &task, int points) const;

    // Figures over the holders of a task (players with a record under its name); averages divide by
    // the number of all players. Test points are numbered from 1.
    int getMax(const QString &task) const;
    int getMin(const QString &task) const;
    float getEqual(const QString &task) const;
    int getSampleMax(const QString &task, int i) const;
    float getSampleEqual(const QString &task, int i) const;
    float getEqualTime(const QString &task, int i) const;
    float getEqualSolveTime(const QString &task, int i) const;
    float getMinTime(const QString &task, int i) const;

    // Every player id, highest total first; equal totals keep ascending id order.
    QList<QString> getList() const;

    // The time the time figures give when there is nothing to measure, shown as "INFINIT".
    static constexpr float NoTime = 100.0f;
    // The lowest task total when no player holds the task.
    static constexpr int NoMin = 110;

    QMap<QString, PlayerStat> players;
    CSetupInfo *setup; // not owned

private:
    // The task's figures with those of test points first to last (none when last < first).
    TaskFigures figures(const QString &task, int first, int last) const;
    // The figures of test point i alone; those of a number outside 1 to 99 are fixed.
    TaskFigures::Point pointFigures(const QString &task, int i) const;
};

// The statistics of the open contest's players; null until the evaluation page makes them.
extern MyStat *mystat;

#endif
