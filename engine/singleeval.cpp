#include "singleeval.h"

#include "processcontrol.h"

#include "contestpaths.h"
#include "taskinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pc = processcontrol;
namespace fs = std::filesystem;

std::atomic<int> userprogrampid{0};
struct rusage ruse;
int exitstatus = 0;

namespace {

const char kCompileOkText[] = "Compile successfully";
const char kCompileFailedText[] = "Compile failed.";
const char kNoSourceText[] = "Can not find source code file.";
const char kAnswerFilesText[] = "Evaluate answer files.";
const char kTimeOutText[] = "Time out.";
const char kNoScoreFileText[] = "No score file.";
const char kNoScoreText[] = "No Score.";
const char kEngineErrorText[] = "Client of evaluate system error.";
const char kMemoryLimitText[] = "Exceeding memory limit.";

// True while a judged program is being polled, so that a SIGALRM arriving late never stops a
// process that has since taken over the reaped program's pid.
std::atomic<bool> polling{false};

// The real-time bound of the current run (monotonic seconds), and whether the SIGALRM handler
// ended the program for passing it.
std::atomic<double> realTimeDeadline{0};
std::atomic<bool> endedForRealTime{false};
static_assert(std::atomic<double>::is_always_lock_free, "read by the SIGALRM handler");

QByteArray latin1(const QString &text)
{
    return text.toLatin1();
}

fs::path fsPath(const QByteArray &bytes)
{
    return fs::path(bytes.toStdString());
}

// Removes a file or a directory with its contents, whatever a judged program made of it; a missing
// one is no error. Links are removed, never followed.
void removeEntry(const QByteArray &path)
{
    pc::removeTree(path.constData());
}

// Removes an entry of the working directory by its name. A task or checker named "..", or with a
// slash in its name, must never make the judge delete anything outside.
void removeWorkEntry(const QByteArray &name)
{
    if (!name.isEmpty() && name != "." && name != ".." && !name.contains('/'))
        removeEntry(name);
}

// Copies a file into the working directory over whatever has that name there, also a read-only
// file or a planted link.
bool copyFile(const QByteArray &from, const QByteArray &to)
{
    removeWorkEntry(to);
    std::error_code ec;
    return fs::copy_file(fsPath(from), fsPath(to), ec) && !ec;
}

// The process's file creation mask, read without changing it (umask() would, for every thread).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return static_cast<mode_t>(std::strtol(line.constData() + 6, nullptr, 8));
        }
    }
    return 022;
}

// Adds the execute permissions that the file creation mask allows to a file of the judge's own;
// a link is never followed.
void makeExecutable(const QByteArray &path)
{
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st{};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        fchmod(fd, (st.st_mode & 07777) | (0111 & ~currentUmask()));
    if (fd >= 0)
        close(fd);
}

// The task's checker, copied where judged code can neither write nor replace it: a directory of
// the judge's own outside the working directory, for the length of one task. A checker missing
// from the contest's filter directory has no copy, so nothing runs in its place.
class CheckerCopy
{
public:
    CheckerCopy(const QString &home, const QString &plug)
        : dir(QDir::tempPath() + QStringLiteral("/quarvel-checker-XXXXXX"))
    {
        const QByteArray name = latin1(plug);
        if (!dir.isValid() || name.isEmpty() || name == "." || name == ".." || name.contains('/'))
            return;
        path = QFile::encodeName(dir.path()) + '/' + name;
        std::error_code ec;
        fs::copy_file(fsPath(latin1(contestpaths::filterDir(home) + '/' + plug)), fsPath(path), ec);
    }
    // The copy's path; names nothing that exists when the checker is missing.
    QByteArray checker() const { return path.isEmpty() ? QByteArray("/nonexistent/checker") : path; }

private:
    QTemporaryDir dir;
    QByteArray path;
};

// The checker copy of the task being judged by TaskTest, if any.
const CheckerCopy *taskChecker = nullptr;

// The sandbox and groups that the test points of the task being judged by TaskTest share, if any.
pc::Enclosure *taskEnclosure = nullptr;

// Flushes the file systems that hold the contest, once each: the working directory's (the
// outputs; the bounded area during a judging run) and the contest home's (the result files).
// Those of the rest of the machine are none of the judge's business.
void flushContest()
{
    const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int home = open("..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat hereStat{};
    struct stat homeStat{};
    if (here >= 0)
        syncfs(here);
    if (home >= 0
        && (here < 0 || fstat(here, &hereStat) != 0 || fstat(home, &homeStat) != 0 || hereStat.st_dev != homeStat.st_dev))
        syncfs(home);
    for (int fd : {here, home}) {
        if (fd >= 0)
            close(fd);
    }
}

// The judged user may create its output in the working directory but must not change anything
// of the judge's there: the directory is sticky, and the program and the test input are the
// judge's files.
void openWorkDirToJudgedUser()
{
    chmod(".", 01777);
}

// After a compile as the judged user the program is that user's file, which a judged program
// could change between test points: it is replaced by a copy of the judge's own. False when no
// regular file can be copied so.
bool takeOverProgram(const QByteArray &prog)
{
    const int from = open(prog.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st{};
    if (from < 0 || fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (from >= 0)
            close(from);
        return false;
    }
    unlink(prog.constData());
    const int to = open(prog.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755);
    bool copied = to >= 0;
    for (off_t left = st.st_size; copied && left > 0;) {
        const ssize_t n = copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
        copied = n > 0;
        left -= n;
    }
    copied = copied && fchmod(to, 0755) == 0;
    close(from);
    if (to >= 0)
        close(to);
    if (!copied)
        unlink(prog.constData());
    return copied;
}

int engineError(QByteArray *msg, int *score)
{
    *msg = kEngineErrorText;
    *score = 0;
    return evalcode::EngineError;
}

void writeHeaderRest(FILE *f, const QByteArray &name, int code, const char *text)
{
    std::fprintf(f, "%s %d %s\n", name.constData(), code, text);
}

void writeEndLine(FILE *f, int total)
{
    std::fprintf(f, "}%d %d\n", evalcode::EndMarker, total);
}

// The rest of a record whose source gave no program: header, compile failure line, end line.
void writeFailedRecord(FILE *f, const QByteArray &name, int code, const char *text)
{
    writeHeaderRest(f, name, code, text);
    std::fprintf(f, "%d 0 ? %s\n", code, text);
    writeEndLine(f, 0);
}

// Runs the checker on one output and takes its verdict from the score file.
int judgeOutput(const QByteArray &checker, const QByteArray &in, const QByteArray &out,
                const QByteArray &ans, QByteArray *msg, int *score)
{
    removeEntry(kScoreFile); // also a directory or link left at the fixed path
    // The checker runs with the judge's rights: an output that is a link (to an answer file, say),
    // a pipe or a directory is no output, and the checker must not open what it names.
    struct stat st{};
    if (lstat(out.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        removeWorkEntry(out);
    if (callfilter(checker.constData(), in.constData(), out.constData(), ans.constData())
        == kFilterTimedOut)
        return engineError(msg, score);
    return readscorefile(msg, score) == 0 ? evalcode::Judged : evalcode::NoScoreFile;
}

void reportMissingInput(const QByteArray &input)
{
    std::fprintf(stderr, "cannot find %s\n", input.constData());
    std::fputs("ensure the file is in correct position, then restart the system\n", stderr);
    std::fputs("评测无法正常进行,请确认文件已放在指定位置以后,重启评测系统\n", stderr);
}

double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The integer part of a time limit, as the first timer expiry needs it.
int wholeSeconds(float limit)
{
    if (!(limit > 0))
        return 0;
    if (limit >= INT_MAX / 2)
        return INT_MAX / 2;
    return static_cast<int>(limit);
}

bool installAlarmHandler()
{
    struct sigaction action{};
    action.sa_handler = sig_evaluate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGALRM, &action, nullptr) == 0;
}

void stopPolling()
{
    polling = false;
    alarm(0);
}

// Child: the address-space limit and its diagnostics.
void limitAddressSpace(int memMB)
{
    pc::writeErr("memlimit = ");
    pc::writeErrNum(memMB);
    pc::writeErr("MB\n");
    rlimit previous{};
    if (getrlimit(RLIMIT_AS, &previous) != 0)
        return;
    // The hard value equals the soft one: with an unlimited hard value the program could lift its
    // own limit.
    const rlim_t bytes = static_cast<rlim_t>(memMB) << 20;
    rlimit limit{bytes, bytes};
    pc::writeErr("RLIM_INFINITY = ");
    pc::writeErrNum(static_cast<long>(RLIM_INFINITY));
    pc::writeErr("\nRLIM_INFINITY = ");
    pc::writeErrNum(static_cast<long>(limit.rlim_cur));
    pc::writeErr("\n");
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        pc::writeErr("Failed\n");
        limit.rlim_cur = limit.rlim_max = previous.rlim_max;
        setrlimit(RLIMIT_AS, &limit);
        return;
    }
    getrlimit(RLIMIT_AS, &limit);
    pc::writeErr("rlim_new.rlim_cur = ");
    pc::writeErrNum(static_cast<long>(limit.rlim_cur));
    pc::writeErr("\n");
}

// Child: makes descriptor fd an open of /dev/null.
bool reopenOnDevNull(int fd, int flags)
{
    const int opened = open("/dev/null", flags);
    if (opened < 0)
        return false;
    if (opened == fd)
        return true;
    const bool moved = dup2(opened, fd) == fd;
    close(opened);
    return moved;
}

// Child: what a judged program gets before its ids change: the memory limit, no alarm, and
// /dev/null as standard input, output and error. The judge's standard error stays reachable
// until the program starts, as *diagnostics, for the execute error.
void prepareJudged(int memMB, int *diagnostics)
{
    if (memMB > 0)
        limitAddressSpace(memMB);
    alarm(0);
    if (!reopenOnDevNull(0, O_RDONLY)) {
        pc::writeErr("could not open /dev/null as stdin");
        _exit(1);
    }
    if (!reopenOnDevNull(1, O_WRONLY)) {
        pc::writeErr("could not open /dev/null as stdout");
        _exit(2);
    }
    // A judged program must never write into the judge's log or read the operator's terminal.
    *diagnostics = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (*diagnostics < 0 || !reopenOnDevNull(2, O_WRONLY)) {
        pc::writeErr("could not open /dev/null as stderr");
        _exit(3);
    }
}

// Child: the judged program, or the execute error on the judge's standard error.
[[noreturn]] void execJudged(const char *prog, int diagnostics, char *const *env)
{
    char *const argv[] = {const_cast<char *>(prog), nullptr};
    execve(prog, argv, env);
    const char *reason = strerrordesc_np(errno);
    if (!reason)
        reason = "Unknown error";
    pc::writeErr("#####execl error !!!!!!!!!!!!!!!!!!!!!\n", diagnostics);
    pc::writeErr(reason, diagnostics);
    pc::writeErr(": ", diagnostics);
    pc::writeErr(reason, diagnostics);
    pc::writeErr("\n", diagnostics);
    _exit(255);
}

// Bounds of a compile, and of a judged program with the task's memory limit for all its
// processes together (its own address space is limited as the task says, in prepareJudged).
const pc::Bounds kCompileBounds{pc::kCompileAddressSpace, pc::kJudgedFileSize, pc::kJudgedProcesses,
                                pc::kCompileMemory};

pc::Bounds programBounds(int memMB)
{
    return {0, pc::kJudgedFileSize, pc::kJudgedProcesses,
            memMB > 0 ? static_cast<unsigned long long>(memMB) << 20 : 0};
}

// How much of a compile's messages is passed on, per stream; the rest is dropped.
constexpr std::size_t kCompileMessagesMax = std::size_t(1) << 20;

std::atomic<int> compileSeconds{kCompileSeconds};

// Whether the judged user may create files in the working directory (opened up to it first).
bool judgedUserCanWorkHere()
{
    chmod(".", 01777);
    return pc::whyJudgedUserCannotRun(nullptr).empty();
}

// Where ids change but judged code cannot be sealed off, nothing of it runs; says why once per task.
bool sealedRunsImpossible()
{
    const std::string &why = pc::sealProblem();
    if (why.empty())
        return false;
    std::fputs(why.c_str(), stderr);
    return true;
}

// Waits for the next stop or end of the judged program. A stop is taken (exitstatus and ruse);
// an end is only seen, so that the run's other processes are ended before the program is reaped:
// until then its pid, and so its session and group ids, cannot be taken by another process.
// Returns 1 for a stop, 0 for an end, -1 when waiting failed.
int waitJudged(pid_t pid)
{
    siginfo_t info;
    int peeked;
    do {
        std::memset(&info, 0, sizeof info);
        peeked = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOWAIT);
    } while (peeked < 0 && errno == EINTR);
    if (peeked != 0)
        return -1;
    if (info.si_code != CLD_STOPPED)
        return 0;
    pid_t waited;
    do
        waited = wait4(pid, &exitstatus, WUNTRACED, &ruse);
    while (waited < 0 && errno == EINTR);
    return waited == pid ? 1 : -1;
}

// Reads the number after the score file's first line as "%d" does (white space skipped, optional
// sign); 0 when there is none. Values beyond int are clamped instead of overflowing.
int readScore(FILE *fp)
{
    int c;
    do
        c = std::fgetc(fp);
    while (c != EOF && std::isspace(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(fp);
    }
    long long value = 0;
    while (c >= '0' && c <= '9') {
        if (value <= INT_MAX)
            value = value * 10 + (c - '0');
        c = std::fgetc(fp);
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

} // namespace

int evalSourceCode(FILE *f, CTaskInfo *task, int *total)
{
    if (!f)
        return 0;
    flushContest();
    const QByteArray name = latin1(task->getTaskname());
    const CCompileCmd *chosen = nullptr;
    QByteArray suffix;
    for (int j = 1; j <= task->getCclnum() && !chosen; ++j) {
        const CCompileCmd *ccl = task->getCcl(j);
        if (ccl && access((name + '.' + latin1(ccl->suffix)).constData(), R_OK) == 0) {
            chosen = ccl;
            suffix = latin1(ccl->suffix);
        }
    }
    std::fputs("{", f);
    *total = 0;
    if (!chosen) {
        writeFailedRecord(f, name, evalcode::NoSource, kNoSourceText);
        return 1;
    }
    if (!pc::sealProblem().empty() || (pc::judgedIdsChange() && !judgedUserCanWorkHere())) {
        // Nothing of the player's may run unsealed, and a compile that the environment keeps from
        // working must not look like the player's failure: every test point becomes an engine
        // error, and standard error says why.
        writeHeaderRest(f, name, evalcode::CompileOk, kCompileOkText);
        TaskTest(task, f, total);
        writeEndLine(f, *total);
        return 1;
    }
    QByteArray command;
    GenCompCmd(&command, name, suffix, latin1(chosen->command));
    // A program left from an earlier run must never be judged after a failed compile.
    removeWorkEntry(name);
    removeWorkEntry(name + ".o");
    flushContest();
    const int compiled = CompileSrc(name, command);
    std::fprintf(stderr, "%s\n", command.constData());
    if (compiled != evalcode::CompileOk) {
        writeFailedRecord(f, name, evalcode::CompileFailed, kCompileFailedText);
        return 1;
    }
    writeHeaderRest(f, name, evalcode::CompileOk, kCompileOkText);
    TaskTest(task, f, total);
    writeEndLine(f, *total);
    return 1;
}

int evalResultFile(FILE *f, CTaskInfo *task, int *total)
{
    if (!f)
        return 0;
    flushContest();
    std::fputs("{", f);
    writeHeaderRest(f, latin1(task->getTaskname()), evalcode::CompileOk, kAnswerFilesText);
    TaskTest(task, f, total);
    writeEndLine(f, *total);
    return 1;
}

void TaskTest(CTaskInfo *task, FILE *f, int *total)
{
    const QByteArray name = latin1(task->getTaskname());
    const CheckerCopy checker(task->getHome(), task->getPlugname());
    taskChecker = &checker;

    // An environment that keeps the judged user from running the program must not look like a
    // wrong answer of the player.
    bool runnable = true;
    if (task->getCommitType() == SOURCE && sealedRunsImpossible()) {
        runnable = false;
    } else if (task->getCommitType() == SOURCE && pc::judgedIdsChange()) {
        openWorkDirToJudgedUser();
        const std::string why = pc::whyJudgedUserCannotRun(name.constData());
        if (!why.empty()) {
            std::fputs(why.c_str(), stderr);
            runnable = false;
        }
    }

    std::unique_ptr<pc::Enclosure> enclosure;
    if (runnable && task->getCommitType() == SOURCE)
        enclosure = std::make_unique<pc::Enclosure>(programBounds(task->getMemlimit()).memory);
    taskEnclosure = enclosure.get();

    int sum = 0;
    QByteArray msg;
    for (int i = 1; i <= task->getSamplenum(); ++i) {
        int score = 0;
        float time = 0.0f;
        const int code = runnable ? sampletest(task, i, &score, &time, &msg) : engineError(&msg, &score);
        std::fprintf(f, "%d %d %.3f %s\n", code, score, time, msg.constData());
        sum += score;
    }
    *total = sum;
    taskEnclosure = nullptr;
    taskChecker = nullptr;
}

int GenCompCmd(QByteArray *dst, const QByteArray &name, const QByteArray &suffix,
               const QByteArray &commandTemplate)
{
    if (!dst)
        return 0;
    const QByteArray source = name + '.' + suffix;
    const int in = commandTemplate.indexOf("%i");
    const int out = commandTemplate.indexOf("%o");
    if (in < 0 && out < 0)
        return 1;
    QByteArray command = commandTemplate;
    // The later one first, so that the position of the earlier one stays right.
    if (in > out) {
        command.replace(in, 2, source);
        if (out >= 0)
            command.replace(out, 2, name);
    } else {
        command.replace(out, 2, name);
        if (in >= 0)
            command.replace(in, 2, source);
    }
    // The shell takes no zero byte: such a command cannot be formed and runs nothing.
    *dst = command.contains('\0') ? QByteArray() : command;
    return 1;
}

int CompileSrc(const QByteArray &prog, const QByteArray &cmd)
{
    flushContest();
    std::fflush(nullptr);
    bool timedOut = false;
    bool sealed = false;
    if (!cmd.isEmpty()) {
        pc::Run compile;
        sealed = compile.sealed();
        // Sealed, the compile runs as the judged user, which must be able to write its program.
        if (sealed)
            chmod(".", 01777);
        // The compiler's messages reach the judge's standard output and error through pipes, so
        // that nothing of the compile can read the operator's terminal or rewind the judge's log.
        int out[2] = {-1, -1};
        int err[2] = {-1, -1};
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            for (int fd : {out[0], out[1], err[0], err[1]}) {
                if (fd >= 0)
                    close(fd);
            }
            std::fputs("no pipe for the compile's messages\n", stderr);
            return evalcode::CompileFailed;
        }
        const char *command = cmd.constData();
        const pid_t pid = compile.start(
            kCompileBounds,
            [&out, &err] {
                if (!reopenOnDevNull(0, O_RDONLY) || dup2(out[1], 1) != 1 || dup2(err[1], 2) != 2)
                    _exit(1);
            },
            [command](char *const *env) {
                const char *const argv[] = {"sh", "-c", command, nullptr};
                execve("/bin/sh", const_cast<char *const *>(argv), env);
            });
        close(out[1]);
        close(err[1]);
        pc::Relay relays[] = {{out[0], 1, kCompileMessagesMax}, {err[0], 2, kCompileMessagesMax}};
        if (pid > 0)
            timedOut = pc::waitEnded(pid, compileSeconds, relays, 2) == 1;
        else
            std::fputs(compile.sealFailure().c_str(), stderr);
        compile.end();
        pc::finishRelays(relays, 2);
    }
    flushContest();
    std::fflush(nullptr);
    if (timedOut)
        return evalcode::CompileFailed;
    // A directory of that name opens for reading too, but is no program.
    const int program = open(prog.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    const bool readable = program >= 0 && fstat(program, &st) == 0 && S_ISREG(st.st_mode);
    if (program >= 0)
        close(program);
    if (readable && sealed && !takeOverProgram(prog))
        return evalcode::CompileFailed;
    return readable ? evalcode::CompileOk : evalcode::CompileFailed;
}

void setCompileBound(int seconds)
{
    compileSeconds = seconds > 0 ? seconds : kCompileSeconds;
}

int sampletest(CTaskInfo *task, int i, int *score, float *time, QByteArray *msg)
{
    const QString home = task->getHome();
    const QByteArray name = latin1(task->getTaskname());
    // Judged on its own, outside TaskTest, a test point gets a copy of the checker of its own.
    std::unique_ptr<CheckerCopy> ownChecker;
    if (!taskChecker)
        ownChecker = std::make_unique<CheckerCopy>(home, task->getPlugname());
    const QByteArray checker = (ownChecker ? ownChecker.get() : taskChecker)->checker();
    makeExecutable(checker);
    const QByteArray input = latin1(contestpaths::testInput(home, task->getTaskname(), i));
    const QByteArray answer = latin1(contestpaths::testAnswer(home, task->getTaskname(), i));

    if (task->getCommitType() == ANSWERS)
        return judgeOutput(checker, input, name + QByteArray::number(i) + ".out", answer, msg, score);

    const QByteArray programIn = name + ".in";
    const QByteArray programOut = name + ".out";
    if (!copyFile(input, programIn)) {
        reportMissingInput(input);
        *time = 0.0f;
        return engineError(msg, score);
    }
    chmod(programIn.constData(), 0444);
    // A program that writes nothing is judged on nothing, never on an earlier test point's output.
    removeWorkEntry(programOut);
    const int run = runUnderCtrl(name.constData(), task->getTimelimit(), task->getMemlimit(), time,
                                 msg, score);
    if (run != 0)
        return run;
    return judgeOutput(checker, programIn, programOut, answer, msg, score);
}

int runUnderCtrl(const char *prog, float limit, int memMB, float *time, QByteArray *msg, int *score)
{
    flushContest();
    struct sigaction onChild{};
    struct sigaction previousOnChild{};
    onChild.sa_handler = sig_child;
    sigemptyset(&onChild.sa_mask);
    onChild.sa_flags = SA_RESTART;
    if (sigaction(SIGCHLD, &onChild, &previousOnChild) != 0) {
        *time = 0.0f;
        stopPolling();
        return engineError(msg, score);
    }
    const pc::Bounds bounds = programBounds(memMB);
    // Judged on its own, outside TaskTest, a program gets an enclosure of its own.
    pc::Run run(taskEnclosure && taskEnclosure->memory() == bounds.memory ? taskEnclosure : nullptr);
    int diagnostics = 2;
    const pid_t pid = run.start(
        bounds, [memMB, &diagnostics] { prepareJudged(memMB, &diagnostics); },
        [prog, &diagnostics](char *const *env) { execJudged(prog, diagnostics, env); });
    if (pid < 0) {
        std::fputs(run.sealFailure().c_str(), stderr);
        *time = 0.0f;
        stopPolling();
        sigaction(SIGCHLD, &previousOnChild, nullptr);
        return engineError(msg, score);
    }
    userprogrampid = pid;
    realTimeDeadline = monotonicSeconds() + 2.0 * limit + kIdleGraceSeconds;
    endedForRealTime = false;
    installAlarmHandler();
    polling = true;
    set_ticker(wholeSeconds(limit));

    int result = 0;
    for (;;) {
        std::memset(&ruse, 0, sizeof ruse);
        const int waited = waitJudged(pid);
        if (waited < 0) {
            stopPolling();
            run.end(&exitstatus, &ruse);
            result = engineError(msg, score);
            break;
        }
        const bool stopped = waited == 1;
        if (stopped) {
            // The time of every process the program started, waited for or not.
            const float used = static_cast<float>(run.userSeconds());
            *time = used;
            if (!(used > limit) && !endedForRealTime) {
                flushContest();
                kill(pid, SIGCONT);
                continue;
            }
        }
        stopPolling();
        flushContest();
        // Nothing the program started may outlive its run, skew the next one or touch the score
        // file; their time counts only once all of them have ended.
        run.end(&exitstatus, &ruse);
        const float used = static_cast<float>(run.userSeconds());
        *time = used;
        if (used > limit || endedForRealTime) {
            *msg = kTimeOutText;
            *score = 0;
            result = evalcode::TimeOut;
        } else if ((!stopped && WIFSIGNALED(exitstatus) && WTERMSIG(exitstatus) == SIGSEGV)
                   || run.exceededMemory()) {
            // A process that met its own address-space limit, or a tree of them past the limit
            // of the whole run.
            *msg = kMemoryLimitText;
            *score = 0;
            result = evalcode::MemoryLimit;
        }
        break;
    }
    sigaction(SIGCHLD, &previousOnChild, nullptr);
    return result;
}

void set_ticker(int n)
{
    itimerval ticker{};
    ticker.it_value.tv_sec = n > 0 ? n : 0;
    ticker.it_value.tv_usec = 100000;
    ticker.it_interval.tv_sec = 0;
    ticker.it_interval.tv_usec = 500000;
    setitimer(ITIMER_REAL, &ticker, nullptr);
}

void sig_evaluate(int)
{
    const int savedErrno = errno;
    const int pid = userprogrampid;
    if (polling && pid > 0) {
        if (monotonicSeconds() > realTimeDeadline) {
            // Ended from here: a program that cannot be stopped (one that waits for its vfork
            // child) is never reported to the wait, which would otherwise block for ever.
            endedForRealTime = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        } else {
            kill(pid, SIGSTOP);
        }
    }
    installAlarmHandler();
    errno = savedErrno;
}

void sig_child(int)
{
}

int callfilter(const char *filter, const char *in, const char *out, const char *ans)
{
    flushContest();
    // The score file is the checker's standard output, in the checker's process only; a link
    // planted at its fixed path is never followed.
    posix_spawn_file_actions_t toScoreFile;
    posix_spawn_file_actions_init(&toScoreFile);
    posix_spawn_file_actions_addopen(&toScoreFile, 1, kScoreFile, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    const char *const argv[] = {filter, in, out, ans, nullptr};
    const pid_t pid = pc::spawnInOwnGroup(argv, environ, &toScoreFile);
    posix_spawn_file_actions_destroy(&toScoreFile);
    if (pid < 0)
        return -1;
    switch (pc::waitWithin(pid, kCheckerSeconds, &exitstatus)) {
    case 0:
        return exitstatus;
    case 1:
        return kFilterTimedOut;
    default:
        return -1;
    }
}

int readscorefile(QByteArray *msg, int *score)
{
    FILE *fp = std::fopen(kScoreFile, "re");
    if (!fp) {
        *msg = kNoScoreFileText;
        *score = 0;
        return -1;
    }
    char *line = nullptr;
    size_t capacity = 0;
    const ssize_t length = getline(&line, &capacity, fp);
    if (length < 0) {
        *msg = kNoScoreText;
        *score = 0;
    } else {
        ssize_t kept = length;
        if (kept > 0 && line[kept - 1] == '\n')
            --kept;
        *msg = QByteArray(line, static_cast<int>(std::min<ssize_t>(kept, kMessageMax)));
        *score = readScore(fp);
    }
    std::free(line);
    std::fclose(fp);
    return 0;
}
