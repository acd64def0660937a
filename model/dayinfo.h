#ifndef QUARVEL_MODEL_DAYINFO_H
#define QUARVEL_MODEL_DAYINFO_H

#include "linefile.h"
#include "taskinfo.h"

#include <QString>

#include <array>

// One contest day with its tasks. Pointers from getTaskInfo and getTaskInfoAll stay valid until the
// next addATask, delATask, setTaskInfo, assignment or destruction of the day.
class CDayInfo
{
public:
    static constexpr int MaxTasks = 99; // task numbers in file names have at most two digits

    CDayInfo();
    CDayInfo(const CDayInfo &other);
    CDayInfo &operator=(const CDayInfo &other);
    ~CDayInfo();

    QString &getHome() { return home; }
    const QString &getHome() const { return home; }
    void setHome(const QString &value) { home = value; }
    QString &getDayname() { return dayName; }
    const QString &getDayname() const { return dayName; }
    void setDayname(const QString &name) { dayName = name; }
    int getBaseScore() const { return baseScore; }
    void setBaseScore(int value) { baseScore = value; }

    int getTaskNum() const { return taskNum; }
    // The task at position i from 0, or null.
    CTaskInfo *getTaskInfo(int i);
    const CTaskInfo *getTaskInfo(int i) const;
    // The task array itself (null when the day has none).
    CTaskInfo *getTaskInfoAll() { return tasks; }
    const CTaskInfo *getTaskInfoAll() const { return tasks; }
    // Replaces the tasks by copies of the n tasks at arr; the caller keeps arr.
    void setTaskInfo(int n, const CTaskInfo *arr);
    // Takes and frees task; appends a copy with the day's home. A 100th task is refused.
    void addATask(CTaskInfo *task);
    // Removes the task at position i from 0; the later ones move up.
    void delATask(int i);

    // Reads home/day<day>.info and its task files (day from 1); the home is set even when it fails.
    bool loadDayInfo(QString home, int day);
    // Makes dir the day's home and writes the day file and its task files there.
    bool saveDayInfo(QString dir, int day);

private:
    QString home;
    QString dayName;
    int taskNum;
    CTaskInfo *tasks;
    int baseScore;
};

// Loader table of the day file, in lookup order.
extern const std::array<KeyLoader, 3> dayinfoLoaders;

#endif
