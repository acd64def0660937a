#include "mystat.h"
#include "resultlines.h"
#include "saturate.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace {

using resultlines::LineReader;
using resultlines::NumberScanner;

// Records per file whose name is no task of the contest (tasks renamed or removed since judging);
// further ones are dropped so that a damaged file cannot fill the memory with made-up names.
constexpr int MaxForeignRecords = CDayInfo::MaxTasks;

// The point line codes of the engine: a line beginning with one of them is a test point's result.
const char *const PointCodes[] = {"101", "-105", "-103", "-106", "-108"};

bool isPointLine(const QByteArray &line)
{
    for (const char *code : PointCodes) {
        if (line.startsWith(code))
            return true;
    }
    return false;
}

// Reads the task records of one result file into records. False when the file holds no header line
// or headers and end lines that do not pair up (a record still being written): then records is to
// be ignored.
bool readRecords(QIODevice &file, const QSet<QString> &taskNames, QHash<QString, TaskResult> &records)
{
    LineReader reader(file);
    QByteArray line;
    qint64 depth = 0;
    bool sawHeader = false;
    int foreign = 0;
    TaskResult *current = nullptr; // valid until the next insertion, which replaces it
    int point = 1;

    while (reader.next(line)) {
        if (line.startsWith('{')) {
            ++depth;
            sawHeader = true;
            QString name = resultlines::headerName(line);
            const auto task = taskNames.constFind(name);
            if (task != taskNames.cend()) {
                name = *task; // share the contest's copy: every player's key then uses one string
            } else if (!records.contains(name)) {
                if (foreign == MaxForeignRecords) {
                    current = nullptr;
                    continue;
                }
                ++foreign;
            }
            current = &records[name];
            *current = TaskResult(name);
            point = 1;
        } else if (line.startsWith('}')) {
            --depth;
            if (current) {
                NumberScanner scan(line.constData() + 1, line.constData() + line.size());
                scan.next<int>(); // the end marker 102
                current->total = scan.next<int>();
            }
        } else if (current && isPointLine(line)) {
            if (point > TaskResult::MaxPoints)
                continue;
            NumberScanner scan(line.constData(), line.constData() + line.size());
            scan.next<int>(); // the result code
            current->score[point] = scan.next<int>();
            current->time[point] = scan.next<float>();
            ++point;
        }
    }
    return depth == 0 && sawHeader;
}

QSet<QString> contestTaskNames(const CSetupInfo &setup)
{
    QSet<QString> names;
    for (int d = 0; d < setup.getDayNum(); ++d) {
        const CDayInfo *day = setup.getDayInfo(d);
        for (int t = 0; t < day->getTaskNum(); ++t)
            names.insert(day->getTaskInfo(t)->getTaskname());
    }
    return names;
}

const CTaskInfo *findTask(const CDayInfo *day, const QString &name)
{
    for (int t = 0; day && t < day->getTaskNum(); ++t) {
        const CTaskInfo *task = day->getTaskInfo(t);
        if (task->getTaskname() == name)
            return task;
    }
    return nullptr;
}

// The task whose marks apply to a record read from the file of day position day: that day's task of
// the name, or else the first of the contest, so a name shared by two days is marked once, by its own day.
const CTaskInfo *markingTask(const CSetupInfo &setup, const QString &name, int day)
{
    if (const CTaskInfo *task = findTask(setup.getDayInfo(day), name))
        return task;
    for (int d = 0; d < setup.getDayNum(); ++d) {
        if (const CTaskInfo *task = findTask(setup.getDayInfo(d), name))
            return task;
    }
    return nullptr;
}

void applyMarks(TaskResult &record, const CTaskInfo &task)
{
    const int points = qMin(task.getSamplenum(), TaskResult::MaxPoints);
    qint64 sum = 0;
    for (int i = 1; i <= points; ++i) {
        int &score = record.score[i];
        if (score > 0) {
            score = clampToInt(std::trunc(double(qint64(task.getSampleMark(i)) * score) / 10.0));
            sum += score;
        }
    }
    record.total = clampToInt(sum);
}

} // namespace

PlayerStat::PlayerStat(QString name, QString id, CSetupInfo *setup)
    : name(std::move(name)), id(std::move(id)), setup(setup)
{
}

bool PlayerStat::setAllTask()
{
    if (!setup)
        return false;

    // Every read starts afresh, so the records show what the files hold now; results vanish with
    // their file. A file that is there but rejected is being appended to by a judging run (the
    // engine writes a record's header before compiling): its day keeps the records read before, as
    // they were adjusted then.
    const QMap<QString, TaskResult> previous = tasks;
    const QHash<QString, int> previousDays = recordDays;
    tasks.clear();
    recordDays.clear();
    unadjusted.clear();
    dayFlags = QVector<bool>(setup->getDayNum(), false);
    const QSet<QString> taskNames = contestTaskNames(*setup);

    for (int d = 0; d < setup->getDayNum(); ++d) {
        const QString path = contestpaths::resultFile(setup->getHome(), d + 1, id);
        // Read at once (the reader buffers for itself); whether it exists matters only when it cannot be.
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (!opened && !QFileInfo::exists(path))
            continue;
        dayFlags[d] = true;
        QHash<QString, TaskResult> records;
        if (!opened || !readRecords(file, taskNames, records)) {
            for (auto it = previousDays.cbegin(); it != previousDays.cend(); ++it) {
                const auto kept = previous.constFind(it.key());
                if (it.value() == d && kept != previous.cend()) {
                    tasks.insert(it.key(), *kept);
                    recordDays.insert(it.key(), d);
                }
            }
            continue;
        }
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            tasks.insert(it.key(), it.value());
            recordDays.insert(it.key(), d);
            unadjusted.insert(it.key(), d);
        }
    }

    adjustScore();
    qint64 sum = 0;
    for (const TaskResult &record : qAsConst(tasks))
        sum += record.total;
    total = clampToInt(sum);
    marked = false;
    return true;
}

void PlayerStat::adjustScore()
{
    if (!setup)
        return;
    for (auto it = unadjusted.cbegin(); it != unadjusted.cend(); ++it) {
        const auto record = tasks.find(it.key());
        if (record == tasks.end())
            continue;
        if (const CTaskInfo *task = markingTask(*setup, it.key(), it.value()))
            applyMarks(*record, *task);
    }
    unadjusted.clear();
}

int PlayerStat::getTotal(const QString &task) const
{
    const auto record = tasks.constFind(task);
    return record == tasks.cend() ? 0 : record->total;
}

int PlayerStat::getTotal(int day) const
{
    const CDayInfo *info = setup ? qAsConst(*setup).getDayInfo(day) : nullptr;
    if (!info)
        return 0;
    qint64 sum = 0;
    for (int t = 0; t < info->getTaskNum(); ++t)
        sum += getTotal(info->getTaskInfo(t)->getTaskname());
    return clampToInt(sum);
}

TaskResult PlayerStat::getTask(const QString &task) const
{
    return tasks.value(task);
}

bool PlayerStat::haveScore(int day) const
{
    return day >= 0 && day < dayFlags.size() && dayFlags.at(day);
}
