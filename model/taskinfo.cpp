/*
 * Describes one task of a contest day and reads and writes its task file. Reading sends each line
 * through the twelve-entry loader table; most loaders set one field. CCL lines collect in a
 * file-scope vector that loadTaskInfo installs as the compile commands only after the read
 * succeeds. Saving writes every field, all commands and just the marks that differ from the
 * default.
 */
#include "taskinfo.h"

#include "contestpaths.h"
#include "ownedarray.h"

#include <QStringList>
#include <QVector>

#include <algorithm>
#include <iterator>

const char *const typestring[3] = {"SOURCE", "ANSWERS", "INVALID"};

namespace {

const int MaxMarkedPoint = CTaskInfo::MarkSlots - 1;

// Compile commands of the "CCL=" lines of the task file being read; empty between reads.
QVector<CCompileCmd> g_ccls;

CTaskInfo *task(void *object)
{
    return static_cast<CTaskInfo *>(object);
}

void loadTitle(void *object, QString value) { task(object)->setTitle(value); }
void loadName(void *object, QString value) { task(object)->setTaskname(value); }
void loadRuncmd(void *object, QString value) { task(object)->setRuncmd(value); }
void loadInfilesuffix(void *object, QString value) { task(object)->setInfilesuffix(value); }
void loadAnsfilesuffix(void *object, QString value) { task(object)->setAnsfilesuffix(value); }
void loadPlugname(void *object, QString value) { task(object)->setPlugname(value); }

void loadCommit(void *object, QString value)
{
    // Only the exact texts SOURCE and ANSWERS are recognised; lowercase or any other text stores
    // INVALID.
    _com_type type = INVALID;
    if (value == QLatin1String(typestring[SOURCE]))
        type = SOURCE;
    else if (value == QLatin1String(typestring[ANSWERS]))
        type = ANSWERS;
    task(object)->setCommitType(type);
}

void loadTimeLimit(void *object, QString value) { task(object)->setTimelimit(linefile::toFloat(value)); }
void loadSamplenum(void *object, QString value) { task(object)->setSamplenum(linefile::toInt(value)); }

// CCL=cpp@g++ -o %o %i gives suffix "cpp" and command "g++ -o %o %i". A value missing either part
// adds nothing.
void loadCompilecmd(void *, QString value)
{
    const CCompileCmd cmd{linefile::field(value, QLatin1Char('@'), 0),
                          linefile::field(value, QLatin1Char('@'), 1)};
    if (!cmd.suffix.isEmpty() && !cmd.command.isEmpty())
        g_ccls.append(cmd);
}

void loadSampleMark(void *object, QString value) { task(object)->setSampleMark(value); }

void loadMemLimit(void *object, QString value)
{
    // toInt saturates, so MEMLIMITS=99999999999 becomes INT_MAX and then 2048. Text that is no
    // number stores 0.
    task(object)->setMemlimit(std::min(linefile::toInt(value), int(CTaskInfo::MaxMemLimit)));
}

// The task file text of a commit type; a value outside the enumeration counts as INVALID.
QLatin1String typeText(_com_type type)
{
    // A value cast from outside the enumeration, such as 5, picks the INVALID text.
    return QLatin1String(typestring[type >= SOURCE && type <= INVALID ? type : INVALID]);
}

// The directory part of path: the text before its last "/", empty without one.
QString directoryOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

const std::array<KeyLoader, 12> TaskLoaders = {{
    {"TITLE=", loadTitle},
    {"NAME=", loadName},
    {"RUN=", loadRuncmd},
    {"INFILESUFFIX=", loadInfilesuffix},
    {"ANSFILESUFFIX=", loadAnsfilesuffix},
    {"PLUG=", loadPlugname},
    {"TYPE=", loadCommit},
    {"LIMIT=", loadTimeLimit},
    {"SAMPLES=", loadSamplenum},
    {"CCL=", loadCompilecmd},
    {"MARK=", loadSampleMark},
    {"MEMLIMITS=", loadMemLimit},
}};

CTaskInfo::CTaskInfo()
    : taskName(QStringLiteral("Unknown")),
      ansFileSuffix(QStringLiteral("ans")),
      inFileSuffix(QStringLiteral("in")),
      commitType(SOURCE),
      timeLimit(1.0f),
      sampleNum(10),
      cclNum(0),
      ccls(nullptr),
      memLimit(32)
{
    std::fill(std::begin(sampleMark), std::end(sampleMark), int(DefaultMark));
    const CCompileCmd defaults[] = {{QStringLiteral("c"), QLatin1String(C_CL)},
                                    {QStringLiteral("cpp"), QLatin1String(CPLUS_CL)},
                                    {QStringLiteral("pas"), QLatin1String(PAS_CL)}};
    // setCcl copies the three commands, so the local array may go out of scope.
    setCcl(3, defaults);
}

// Delegating to the default constructor gives ccls a valid array before operator= calls setCcl,
// which frees the old one. Without it, setCcl would delete an uninitialised pointer.
CTaskInfo::CTaskInfo(const CTaskInfo &other) : CTaskInfo()
{
    *this = other;
}

CTaskInfo &CTaskInfo::operator=(const CTaskInfo &other)
{
    if (this == &other)
        return *this;
    home = other.home;
    taskName = other.taskName;
    title = other.title;
    runCmd = other.runCmd;
    plugName = other.plugName;
    ansFileSuffix = other.ansFileSuffix;
    inFileSuffix = other.inFileSuffix;
    commitType = other.commitType;
    timeLimit = other.timeLimit;
    memLimit = other.memLimit;
    sampleNum = other.sampleNum;
    std::copy(std::begin(other.sampleMark), std::end(other.sampleMark), std::begin(sampleMark));
    // The commands are copied, not the pointer, so each task owns its array and its destructor
    // frees only that.
    setCcl(other.cclNum, other.ccls);
    return *this;
}

CTaskInfo::~CTaskInfo()
{
    delete[] ccls;
}

void CTaskInfo::setSampleMark(int i, int v)
{
    if (i >= 0 && i < MarkSlots && v >= 0)
        sampleMark[i] = v;
}

void CTaskInfo::setSampleMark(QString text)
{
    const QChar at = QLatin1Char('@');
    if (!text.contains(at))
        return;
    bool pointOk = false;
    bool markOk = false;
    // The point is the text before the first "@" and the mark the text after the last, so "3@20"
    // sets point 3 to 20. Point 0, points above 99, a non-number on either side, or a negative
    // mark (refused by the overload) change nothing.
    const int point = linefile::toInt(text.left(text.indexOf(at)), &pointOk);
    const int mark = linefile::toInt(text.mid(text.lastIndexOf(at) + 1), &markOk);
    if (pointOk && markOk && point >= 1 && point <= MaxMarkedPoint)
        setSampleMark(point, mark);
}

int CTaskInfo::getSampleMark(int i) const
{
    return i >= 0 && i < MarkSlots ? sampleMark[i] : int(DefaultMark);
}

int CTaskInfo::getTotal() const
{
    if (sampleNum < 1)
        return 0;
    const int marked = std::min(sampleNum, MaxMarkedPoint);
    // With sampleNum 120, marked is 99, so 21 points count 10 each, plus slots 1 to 99. The sum
    // uses qint64 and is clamped to INT_MAX, since each mark may be any non-negative int.
    qint64 total = qint64(sampleNum - marked) * DefaultMark; // points without a stored mark
    for (int i = 1; i <= marked; ++i)
        total += sampleMark[i];
    return int(std::min(total, qint64(INT_MAX)));
}

CCompileCmd *CTaskInfo::getCcl(int i)
{
    return i >= 1 && i <= cclNum ? &ccls[i - 1] : nullptr;
}

const CCompileCmd *CTaskInfo::getCcl(int i) const
{
    return const_cast<CTaskInfo *>(this)->getCcl(i);
}

CCompileCmd *CTaskInfo::getCcl(QString suffix)
{
    for (int i = 0; i < cclNum; ++i)
        if (ccls[i].suffix == suffix)
            return &ccls[i];
    return nullptr;
}

const CCompileCmd *CTaskInfo::getCcl(QString suffix) const
{
    return const_cast<CTaskInfo *>(this)->getCcl(suffix);
}

void CTaskInfo::setCcl(int n, const CCompileCmd *arr)
{
    ownedarray::assign(ccls, cclNum, arr, n);
}

void CTaskInfo::addACcl(CCompileCmd *cmd)
{
    if (!cmd)
        return;
    // A suffix already present is refused. cmd is freed whether or not it was appended, so the
    // caller must not use it afterwards.
    if (!cmd->suffix.isEmpty() && !cmd->command.isEmpty() && !getCcl(cmd->suffix))
        ownedarray::append(ccls, cclNum, *cmd);
    delete cmd;
}

void CTaskInfo::delACcl(QString suffix)
{
    const CCompileCmd *found = suffix.isEmpty() ? nullptr : getCcl(suffix);
    if (found)
        ownedarray::remove(ccls, cclNum, int(found - ccls));
}

bool CTaskInfo::loadTaskInfo(QString path)
{
    home = directoryOf(path);
    g_ccls.clear();
    if (!linefile::readKeyed(path, TaskLoaders.data(), int(TaskLoaders.size()), this))
        return false;
    // The gathered CCL lines replace all commands, including the constructor's three defaults, so
    // a file without CCL lines leaves the task with none. A failed open returns before this and
    // keeps the old commands.
    setCcl(g_ccls.size(), g_ccls.constData());
    g_ccls.clear();
    return true;
}

bool CTaskInfo::save(QString dir, int day, int task)
{
    // LIMIT goes through formatGeneral, so 1.5 is written as "1.5" and 1.0 as "1", independent of
    // the locale.
    QStringList lines{
        QLatin1String("TITLE=") + title,
        QLatin1String("NAME=") + taskName,
        QLatin1String("RUN=") + runCmd,
        QLatin1String("INFILESUFFIX=") + inFileSuffix,
        QLatin1String("ANSFILESUFFIX=") + ansFileSuffix,
        QLatin1String("PLUG=") + plugName,
        QLatin1String("TYPE=") + typeText(commitType),
        QLatin1String("LIMIT=") + linefile::formatGeneral(timeLimit),
        QLatin1String("MEMLIMITS=") + QString::number(memLimit),
        QLatin1String("SAMPLES=") + QString::number(sampleNum),
    };
    for (int i = 0; i < cclNum; ++i)
        lines << QLatin1String("CCL=") + ccls[i].suffix + QLatin1Char('@') + ccls[i].command;
    // Only points 1 to min(sampleNum, 99) whose mark differs from 10 get a line such as MARK=3@20.
    // A fresh task reading the file gets the others back as 10 from its constructor.
    for (int i = 1; i <= std::min(sampleNum, MaxMarkedPoint); ++i)
        if (sampleMark[i] != DefaultMark)
            lines << QLatin1String("MARK=") + QString::number(i) + QLatin1Char('@')
                         + QString::number(sampleMark[i]);
    return linefile::writeLines(contestpaths::taskFile(dir, day, task), lines);
}
