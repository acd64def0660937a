/*
 * Reads and writes one contest day through the keyed line reader, whose loaders reach the day
 * through a void pointer. The task count read from the day file passes from loadTasknum to
 * loadDayInfo through file-scope state, which loadDayInfo resets before each read, so two loads
 * must not overlap. The task files are then read into a temporary array that setTaskInfo copies
 * in.
 */
#include "dayinfo.h"

#include "contestpaths.h"
#include "ownedarray.h"

#include <algorithm>

namespace {

// Task count of the day file being read: -1 until its "TASKNUM=" line, so that a file without one
// reads no task file and keeps the day's tasks.
int gTasknum = -1;

CDayInfo *day(void *object)
{
    return static_cast<CDayInfo *>(object);
}

void loadName(void *object, QString value) { day(object)->setDayname(value); }
void loadBasescore(void *object, QString value) { day(object)->setBaseScore(linefile::toInt(value)); }

// A positive count is capped. For example, TASKNUM=150 reads task files 1 to 99. Zero, a negative
// value or a non-number clears the tasks at once and sets the count to 0.
void loadTasknum(void *object, QString value)
{
    const int n = linefile::toInt(value);
    if (n > 0) {
        gTasknum = std::min(n, int(CDayInfo::MaxTasks));
    } else {
        day(object)->setTaskInfo(0, nullptr);
        gTasknum = 0;
    }
}

} // namespace

const std::array<KeyLoader, 3> dayinfoLoaders = {{
    {"NAME=", loadName},
    {"BASESCORE=", loadBasescore},
    {"TASKNUM=", loadTasknum},
}};

CDayInfo::CDayInfo() : home(QStringLiteral("/")), taskNum(0), tasks(nullptr), baseScore(0)
{
}

// Delegating first leaves tasks null and the count 0, so the assignment replaces an empty array.
CDayInfo::CDayInfo(const CDayInfo &other) : CDayInfo()
{
    *this = other;
}

CDayInfo &CDayInfo::operator=(const CDayInfo &other)
{
    // Without this check, setTaskInfo would get as its source the very array it replaces.
    if (this == &other)
        return *this;
    home = other.home;
    dayName = other.dayName;
    baseScore = other.baseScore;
    setTaskInfo(other.taskNum, other.tasks);
    return *this;
}

CDayInfo::~CDayInfo()
{
    delete[] tasks;
}

CTaskInfo *CDayInfo::getTaskInfo(int i)
{
    return i >= 0 && i < taskNum ? &tasks[i] : nullptr;
}

const CTaskInfo *CDayInfo::getTaskInfo(int i) const
{
    return const_cast<CDayInfo *>(this)->getTaskInfo(i);
}

void CDayInfo::setTaskInfo(int n, const CTaskInfo *arr)
{
    ownedarray::assign(tasks, taskNum, arr, n);
}

void CDayInfo::addATask(CTaskInfo *task)
{
    if (!task)
        return;
    // The home is set before the copy is taken, so the stored task carries it. A refused task is
    // still freed.
    if (taskNum < MaxTasks) {
        task->setHome(home);
        ownedarray::append(tasks, taskNum, *task);
    }
    delete task;
}

void CDayInfo::delATask(int i)
{
    ownedarray::remove(tasks, taskNum, i);
}

bool CDayInfo::loadDayInfo(QString home, int day)
{
    this->home = home;
    gTasknum = -1;
    if (!linefile::readKeyed(contestpaths::dayFile(home, day), dayinfoLoaders.data(),
                             int(dayinfoLoaders.size()), this))
        return false;
    // When the count stays -1 (no TASKNUM line) or the file cannot be opened, the existing tasks
    // are kept.
    if (gTasknum >= 0) {
        const int count = gTasknum;
        CTaskInfo *read = count > 0 ? new CTaskInfo[count] : nullptr;
        for (int t = 1; t <= count; ++t)
            read[t - 1].loadTaskInfo(contestpaths::taskFile(home, day, t));
        setTaskInfo(count, read);
        delete[] read;
    }
    return true;
}

bool CDayInfo::saveDayInfo(QString dir, int day)
{
    home = dir;
    const QStringList lines{
        QLatin1String("NAME=") + dayName,
        QLatin1String("BASESCORE=") + QString::number(baseScore),
        QLatin1String("TASKNUM=") + QString::number(taskNum),
    };
    if (!linefile::writeLines(contestpaths::dayFile(dir, day), lines))
        return false;
    // Stops at the first task that fails. The day file and the earlier task files remain written.
    for (int t = 1; t <= taskNum; ++t)
        if (!tasks[t - 1].save(dir, day, t))
            return false;
    return true;
}
