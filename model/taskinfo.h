#ifndef QUARVEL_MODEL_TASKINFO_H
#define QUARVEL_MODEL_TASKINFO_H

#include "linefile.h"

#include <QString>

#include <array>

// How players hand a task in; the task file stores the typestring text of the value.
enum _com_type { SOURCE = 0, ANSWERS = 1, INVALID = 2 };

// "SOURCE", "ANSWERS", "INVALID", indexed by _com_type.
extern const char *const typestring[3];

// Compile command templates of the three default languages ("%i" source file, "%o" program).
inline constexpr char C_CL[] = "gcc -o %o %i ";
inline constexpr char CPLUS_CL[] = "g++ -o %o %i ";
inline constexpr char PAS_CL[] = "fpc %i ";

// One compile command: the source suffix naming the language and the shell command template.
struct CCompileCmd
{
    QString suffix;
    QString command;
};

// One task of a contest day. Pointers from getCcl and getCclAll stay valid until the next setCcl,
// addACcl, delACcl, assignment or destruction of the task.
class CTaskInfo
{
public:
    static constexpr int MarkSlots = 100;   // marks of test points 1 to 99; slot 0 is no test point
    static constexpr int DefaultMark = 10;
    static constexpr int MaxMemLimit = 2048; // MB, the most a task file may set

    CTaskInfo();
    CTaskInfo(const CTaskInfo &other);
    CTaskInfo &operator=(const CTaskInfo &other);
    ~CTaskInfo();

    QString getHome() const { return home; }
    void setHome(QString value) { home = value; }
    QString getTaskname() const { return taskName; }
    void setTaskname(QString value) { taskName = value; }
    QString getTitle() const { return title; }
    void setTitle(QString value) { title = value; }
    QString getRuncmd() const { return runCmd; }
    void setRuncmd(QString value) { runCmd = value; }
    QString getPlugname() const { return plugName; }
    void setPlugname(QString value) { plugName = value; }
    QString getInfilesuffix() const { return inFileSuffix; }
    void setInfilesuffix(QString value) { inFileSuffix = value; }
    QString getAnsfilesuffix() const { return ansFileSuffix; }
    void setAnsfilesuffix(QString value) { ansFileSuffix = value; }
    _com_type getCommitType() const { return commitType; }
    void setCommitType(_com_type value) { commitType = value; }
    float getTimelimit() const { return timeLimit; }
    void setTimelimit(float value) { timeLimit = value; }
    int getMemlimit() const { return memLimit; }
    void setMemlimit(int value) { memLimit = value; }
    int getSamplenum() const { return sampleNum; }
    void setSamplenum(int value) { sampleNum = value; }
    int getCclnum() const { return cclNum; }

    // Mark i for 0 <= i <= 99 and v >= 0; anything else is ignored.
    void setSampleMark(int i, int v);
    // One mark from the value of a "MARK=" line: i "@" v.
    void setSampleMark(QString text);
    // Slot i for 0 <= i <= 99, 10 for any other i.
    int getSampleMark(int i) const;
    // Sum of the marks of test points 1 to sampleNum (points above 99 count 10); 0 below 1 point.
    int getTotal() const;

    // The i-th command counted from 1, or null.
    CCompileCmd *getCcl(int i);
    const CCompileCmd *getCcl(int i) const;
    // The first command with exactly this suffix, or null.
    CCompileCmd *getCcl(QString suffix);
    const CCompileCmd *getCcl(QString suffix) const;
    // The command array itself (null when there are none).
    CCompileCmd *getCclAll() { return ccls; }
    const CCompileCmd *getCclAll() const { return ccls; }
    // Replaces the commands by copies of the n records at arr; the caller keeps arr.
    void setCcl(int n, const CCompileCmd *arr);
    // Takes and frees cmd; appends a copy unless its suffix or command is empty or its suffix exists.
    void addACcl(CCompileCmd *cmd);
    // Removes the first command with exactly this suffix.
    void delACcl(QString suffix);

    // Reads a task file into this task; home becomes the path's directory even when it fails.
    bool loadTaskInfo(QString path);
    // Writes dir/task<day>_<task>.info (numbers from 1); the home stays as it is.
    bool save(QString dir, int day, int task);

private:
    QString home;
    QString taskName;
    QString title;
    QString runCmd;
    QString plugName;
    QString ansFileSuffix;
    QString inFileSuffix;
    _com_type commitType;
    float timeLimit;
    int sampleNum;
    int sampleMark[MarkSlots];
    int cclNum;
    CCompileCmd *ccls;
    int memLimit;
};

// Loader table of the task file, in lookup order.
extern const std::array<KeyLoader, 12> TaskLoaders;

#endif
