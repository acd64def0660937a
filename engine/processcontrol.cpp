#include "processcontrol.h"

#include "workarea.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <linux/keyctl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace processcontrol {

namespace {

// Exit status of a judged-user child that could not switch its ids.
constexpr int kCouldNotSwitch = 126;

// How long ending a run keeps killing and waiting before it gives up: rounds of about 1 ms.
constexpr int kEndRounds = 5000;

// The steps of entering a run, as the parent reports a failed one; the sandbox's own steps follow
// from kSandboxSteps on.
enum Step {
    StepNone,
    StepSession,
    StepGroup,
    StepNoNewPrivileges,
    StepIds,
    StepKeyring,
};
constexpr int kSandboxSteps = 100;

const char *stepText(int step)
{
    if (step >= kSandboxSteps)
        return sandbox::stepText(step - kSandboxSteps);
    switch (step) {
    case StepSession: return "a session of its own";
    case StepGroup: return "joining the run's groups";
    case StepNoNewPrivileges: return "no new privileges";
    case StepIds: return "the ids of the judged user";
    case StepKeyring: return "a session keyring of its own";
    default: return "starting";
    }
}

// What a machine offers, and what was found out and said about it for those pieces.
std::mutex piecesLock;
Pieces available;
std::set<std::string> said;
bool sealChecked = false;
std::string knownSealProblem;

double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void nap()
{
    const timespec pause{0, 1000 * 1000};
    nanosleep(&pause, nullptr);
}

// Child: drops the supplementary groups, then sets the group ids and the user ids of the judged
// user, in this order; true when the user ids are now the judged user's.
bool becomeJudgedUser()
{
    // Failures are expected where this process has no right to change ids; the caller only
    // learns whether the user ids changed.
    syscall(SYS_setgroups, 0, nullptr);
    syscall(SYS_setresgid, kJudgedGid, kJudgedGid, kJudgedGid);
    return syscall(SYS_setresuid, kJudgedUid, kJudgedUid, kJudgedUid) == 0;
}

// Runs `body` in a child that has become the judged user; returns what it returned (0 to 255),
// kCouldNotSwitch when the switch failed, -1 when the child could not be made or waited for.
template <typename Body>
int runAsJudgedUser(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(becomeJudgedUser() ? body() : kCouldNotSwitch);
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitRetrying(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// One process as /proc tells it; the command name in parentheses may hold anything, so the fields
// are read after its last closing parenthesis.
struct ProcInfo {
    pid_t pid = 0;
    char state = 0;
    pid_t ppid = 0;
    pid_t session = 0;
    unsigned long long ticks = 0; // user time of its own and of its reaped children
    bool judgedUser = false;      // real, effective or saved uid is the judged user's
    bool exiting = false;         // on its way out, not yet a zombie
};

// The kernel's flag of a process that is exiting.
constexpr unsigned long long kExitingFlag = 0x4;

bool readProc(const char *pid, bool wantUid, ProcInfo *out)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    std::ifstream stat(path);
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    out->pid = static_cast<pid_t>(std::strtol(pid, nullptr, 10));
    out->state = line[close + 2];
    // Fields 4 to 16: ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime cutime.
    unsigned long long field[13] = {};
    const char *p = line.c_str() + close + 3;
    for (unsigned long long &value : field) {
        char *end = nullptr;
        value = std::strtoull(p, &end, 10);
        if (end == p)
            return false;
        p = end;
    }
    out->ppid = static_cast<pid_t>(field[0]);
    out->session = static_cast<pid_t>(field[2]);
    out->ticks = field[10] + field[12];
    out->exiting = (field[5] & kExitingFlag) != 0;
    if (wantUid) {
        std::snprintf(path, sizeof path, "/proc/%s/status", pid);
        std::ifstream status(path);
        while (std::getline(status, line)) {
            if (line.rfind("Uid:", 0) != 0)
                continue;
            unsigned long ids[4] = {};
            std::sscanf(line.c_str() + 4, "%lu %lu %lu %lu", &ids[0], &ids[1], &ids[2], &ids[3]);
            out->judgedUser = ids[0] == kJudgedUid || ids[1] == kJudgedUid || ids[2] == kJudgedUid;
            break;
        }
    }
    return true;
}

template <typename Visit>
void forEachProcess(bool wantUid, Visit visit)
{
    DIR *proc = opendir("/proc");
    if (!proc)
        return;
    while (dirent *entry = readdir(proc)) {
        const char *name = entry->d_name;
        if (!*name || !std::all_of(name, name + strlen(name), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            continue;
        ProcInfo info;
        if (readProc(name, wantUid, &info))
            visit(info);
    }
    closedir(proc);
}

bool isDead(const ProcInfo &p)
{
    return p.state == 'Z' || p.state == 'X';
}

// Reaps one zombie child of this process that ran as the judged user, without touching any other
// child of the judge; false when there is none (or another child's end comes first).
bool reapOneJudgedOrphan()
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0
        || info.si_uid != kJudgedUid)
        return false;
    return waitRetrying(info.si_pid, nullptr, WNOHANG) == info.si_pid;
}

// The children of this process, from the lists of all its threads (an orphan comes back to one of
// them).
std::vector<pid_t> ownChildren()
{
    std::vector<pid_t> pids;
    DIR *threads = opendir("/proc/self/task");
    if (!threads)
        return pids;
    while (dirent *entry = readdir(threads)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream list(std::string("/proc/self/task/") + entry->d_name + "/children");
        for (pid_t pid; list >> pid;)
            pids.push_back(pid);
    }
    closedir(threads);
    return pids;
}

// After a run whose group is empty: reaps every child of this process that ran as the judged user,
// waiting for those still on their way out. That is all of the run: a process hands its children
// to the judge before it becomes a zombie, so once every child of the judged user is a zombie no
// other process of the run is left.
void reapJudgedChildren()
{
    for (int round = 0; round < kEndRounds; ++round) {
        bool exiting = false;
        for (pid_t pid : ownChildren()) {
            siginfo_t info;
            std::memset(&info, 0, sizeof info);
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
                continue;
            if (info.si_pid == pid) {
                if (info.si_uid == kJudgedUid)
                    waitRetrying(pid, nullptr, WNOHANG);
                continue;
            }
            ProcInfo p;
            const std::string name = std::to_string(pid);
            if (readProc(name.c_str(), true, &p) && p.judgedUser && p.exiting)
                exiting = true;
        }
        if (!exiting)
            return;
        nap();
    }
}

// Removes everything below the directory open as `top`, which it takes over: it moves down into
// one subdirectory at a time and back up through "..", so that it holds a few descriptors whatever
// the depth. Modes that keep entries from being read or removed are lifted first.
bool emptyOpenDirectory(int top, const char *except = nullptr)
{
    // Directories that could not be emptied, so that they are not entered again and again.
    std::set<std::pair<dev_t, ino_t>> failed;
    int fd = top;
    long depth = 0;
    bool allRemoved = true;
    while (fd >= 0) {
        const int scan = dup(fd);
        DIR *dir = scan >= 0 ? fdopendir(scan) : nullptr;
        if (!dir) {
            if (scan >= 0)
                close(scan);
            allRemoved = false;
            break;
        }
        rewinddir(dir);
        bool here = true; // everything in this directory went
        int below = -1;
        while (dirent *entry = readdir(dir)) {
            const char *name = entry->d_name;
            if (!strcmp(name, ".") || !strcmp(name, "..") || (depth == 0 && except && !strcmp(name, except)))
                continue;
            if (unlinkat(fd, name, 0) == 0 || errno == ENOENT)
                continue;
            if ((errno == EACCES || errno == EPERM) && depth > 0) {
                // This directory was made unwritable (the top one is the caller's and keeps its mode).
                fchmod(fd, S_IRWXU);
                if (unlinkat(fd, name, 0) == 0 || errno == ENOENT)
                    continue;
            }
            if (errno != EISDIR || unlinkat(fd, name, AT_REMOVEDIR) == 0 || errno == ENOENT)
                continue;
            struct stat st{};
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
                || failed.count({st.st_dev, st.st_ino})) {
                here = false;
                continue;
            }
            below = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below < 0 && errno == EACCES) {
                fchmodat(fd, name, S_IRWXU, 0);
                below = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
            if (below >= 0) {
                fchmod(below, S_IRWXU); // so that its entries can be removed
                break;
            }
            failed.insert({st.st_dev, st.st_ino});
            here = false;
        }
        closedir(dir);
        if (below >= 0) {
            close(fd);
            fd = below;
            ++depth;
            continue;
        }
        if (!here) {
            struct stat st{};
            if (fstat(fd, &st) == 0)
                failed.insert({st.st_dev, st.st_ino});
            allRemoved = false;
        }
        if (depth == 0)
            break;
        // Back up: the parent's next scan removes this directory, now empty.
        const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = up;
        --depth;
        if (fd < 0)
            allRemoved = false;
    }
    if (fd >= 0)
        close(fd);
    return allRemoved;
}

} // namespace

void writeErr(const char *text, int fd)
{
    std::size_t left = strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void writeErrNum(long value, int fd)
{
    char digits[24]; // a long has at most 19 digits and a sign
    char *p = digits + sizeof digits;
    *--p = '\0';
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : value;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    writeErr(p, fd);
}

const char *const kRunEnvironment[] = {"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8", "HOME=/tmp",
                                       "TMPDIR=/tmp", nullptr};

const Pieces &pieces()
{
    return available;
}

void setPieces(const Pieces &pieces)
{
    std::lock_guard<std::mutex> hold(piecesLock);
    available = pieces;
    said.clear();
    sealChecked = false;
}

void sayOnce(const std::string &line)
{
    std::lock_guard<std::mutex> hold(piecesLock);
    if (said.insert(line).second)
        std::fputs(line.c_str(), stderr);
}

bool judgedIdsChange()
{
    static const bool changes = [] {
        if (getuid() == kJudgedUid || geteuid() == kJudgedUid)
            return false; // "switching" would change nothing, and killing the user would hit us
        return runAsJudgedUser([] { return 0; }) == 0;
    }();
    return changes;
}

std::string sealProblem()
{
    if (!judgedIdsChange())
        return {};
    {
        std::lock_guard<std::mutex> hold(piecesLock);
        if (sealChecked)
            return knownSealProblem;
    }
    Run probe;
    const std::string problem =
        probe.start(Bounds{}, [] {}, [](char *const *) { _exit(0); }) < 0 ? probe.sealFailure() : std::string();
    std::lock_guard<std::mutex> hold(piecesLock);
    sealChecked = true;
    knownSealProblem = problem;
    return problem;
}

pid_t spawnInOwnGroup(const char *const argv[], const char *const envp[],
                      const posix_spawn_file_actions_t *actions)
{
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return -1;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], actions, &attributes, const_cast<char *const *>(argv),
                                   const_cast<char *const *>(envp));
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    return pid;
}

pid_t waitRetrying(pid_t pid, int *status, int options)
{
    pid_t r;
    do
        r = waitpid(pid, status, options);
    while (r < 0 && errno == EINTR);
    return r;
}

namespace {

// Passes on what one relay's pipe holds now; false once its writers are all gone.
bool passOn(Relay &relay)
{
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = read(relay.from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 && errno == EAGAIN;
        const std::size_t kept = std::min(relay.left, static_cast<std::size_t>(got));
        if (kept > 0)
            writeErr(std::string(buffer, kept).c_str(), relay.to);
        relay.left -= kept;
    }
}

} // namespace

int waitEnded(pid_t pid, double seconds, Relay *relays, int relayCount)
{
    const double deadline = monotonicSeconds() + seconds;
    // A pidfd turns the child's end into an event that poll can wait for with a timeout.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    std::vector<pollfd> watched;
    watched.push_back({pidfd, POLLIN, 0});
    for (int n = 0; n < relayCount; ++n) {
        fcntl(relays[n].from, F_SETFL, fcntl(relays[n].from, F_GETFL) | O_NONBLOCK);
        watched.push_back({relays[n].from, POLLIN, 0});
    }
    int result = 1;
    for (;;) {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        const int r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r == 0 && info.si_pid == pid) {
            result = 0;
            break;
        }
        if (r < 0 && errno != EINTR) {
            result = -1;
            break;
        }
        const double left = deadline - monotonicSeconds();
        if (left <= 0)
            break;
        // Without a pidfd the child's end is looked for every 10 ms.
        const int timeout = pidfd >= 0 ? static_cast<int>(left * 1000) + 1 : std::min(10, static_cast<int>(left * 1000) + 1);
        if (poll(watched.data(), watched.size(), timeout) > 0) {
            for (int n = 0; n < relayCount; ++n) {
                if (watched[1 + n].revents && !passOn(relays[n]))
                    watched[1 + n].fd = -1; // its writers are gone
            }
        }
    }
    if (pidfd >= 0)
        close(pidfd);
    return result;
}

void finishRelays(Relay *relays, int relayCount)
{
    for (int n = 0; n < relayCount; ++n) {
        if (relays[n].from < 0)
            continue;
        fcntl(relays[n].from, F_SETFL, fcntl(relays[n].from, F_GETFL) | O_NONBLOCK);
        passOn(relays[n]);
        close(relays[n].from);
        relays[n].from = -1;
    }
}

int waitWithin(pid_t pid, int seconds, int *status)
{
    const int result = waitEnded(pid, seconds);
    if (result == 1) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
    if (result >= 0)
        waitRetrying(pid, status, 0);
    return result;
}

std::string whyJudgedUserCannotRun(const char *prog)
{
    // The child reports which check failed and its errno in its exit status.
    constexpr int kProgramBit = 128;
    const int code = runAsJudgedUser([prog] {
        if (access(".", W_OK | X_OK) != 0)
            return std::min(errno, kProgramBit - 1);
        if (prog && access(prog, X_OK) != 0)
            return kProgramBit | std::min(errno, kProgramBit - 1);
        return 0;
    });
    if (code == 0)
        return {};
    std::error_code ec;
    const std::string dir = std::filesystem::current_path(ec).string();
    const std::string who = "uid " + std::to_string(kJudgedUid) + " ";
    if (code < 0 || code == kCouldNotSwitch)
        return who + "could not be switched to for checking " + dir + "\n";
    const char *reason = strerror(code & (kProgramBit - 1));
    if (code & kProgramBit)
        return who + "cannot run " + prog + " in " + dir + ": " + reason + "\n";
    return who + "cannot create files in " + dir + ": " + reason + "\n";
}

Enclosure::Enclosure(unsigned long long memory) : isSealed(judgedIdsChange()), memoryBound(memory)
{
    const bool memoryControl = pieces().memoryControl && rungroup::memoryControlAvailable(pieces().cpuGroups);
    if (isSealed) {
        // The runs' orphans come back to the judge, which can then reap them.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        if (!memoryControl)
            sayOnce("the memory of a judged run is bounded per process only here: no memory controller"
                    " that groups can be made in\n");
        const workarea::WorkArea *area = workarea::current();
        if (const int step = plan.make(pieces().namespaces, area ? area->privateDirs() : std::vector<std::string>())) {
            problem = std::string("judged programs cannot be sealed off (") + stepText(kSandboxSteps + step)
                      + "): " + strerror(errno) + "\n";
            return;
        }
    }
    group.make(memory, memoryControl, pieces().cpuGroups);
}

Enclosure::~Enclosure()
{
    group.killAll();
    if (isSealed) {
        while (reapOneJudgedOrphan()) {
        }
        // A zombie of another child of the judge may hide orphans from the quick way, and a
        // process leaves its group a moment before it becomes a zombie (and its orphans come
        // back to the judge): the runs are over once no process of the judged user is still on
        // its way out.
        for (int round = 0; round < kEndRounds; ++round) {
            bool exiting = false;
            forEachProcess(true, [&exiting](const ProcInfo &p) {
                if (p.judgedUser && isDead(p) && p.ppid == getpid())
                    waitRetrying(p.pid, nullptr, WNOHANG);
                else if (p.judgedUser && p.exiting)
                    exiting = true;
            });
            if (!exiting)
                break;
            nap();
        }
        plan.release();
        if (const workarea::WorkArea *area = workarea::current())
            area->emptyPrivateDirs();
    }
    group.remove();
}

Run::Run(Enclosure *shared) : in(shared), isSealed(shared ? shared->sealed() : judgedIdsChange())
{
}

Run::~Run()
{
    end();
    for (int &fd : report) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

bool Run::prepareChild(const Bounds &bounds)
{
    if (!in) {
        own = std::make_unique<Enclosure>(bounds.memory);
        in = own.get();
    }
    if (!in->failure().empty()) {
        failure = in->failure();
        ended = true;
        dropOwnEnclosure();
        return false;
    }
    in->group.startRun();
    if (pipe2(report, O_CLOEXEC) != 0)
        report[0] = report[1] = -1;
    return true;
}

int Run::enterChild() const
{
    if (report[0] >= 0)
        close(report[0]);
    if (!in->group.join())
        return StepGroup;
    if (setsid() < 0)
        return StepSession;
    if (!isSealed)
        return StepNone;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return StepNoNewPrivileges;
    // A session keyring of the run's own: the judge's keys are out of reach. A kernel without
    // keys has none to reach.
    if (syscall(SYS_keyctl, KEYCTL_JOIN_SESSION_KEYRING, nullptr) < 0 && errno != ENOSYS)
        return StepKeyring;
    if (const int step = in->plan.enter())
        return kSandboxSteps + step;
    return StepNone;
}

void Run::childFailed(int step) const
{
    const int what[2] = {step, errno};
    if (report[1] >= 0 && write(report[1], what, sizeof what) < 0)
        _exit(125);
    _exit(125);
}

void Run::becomeJudged(const Bounds &bounds) const
{
    if (becomeJudgedUser() && isSealed) {
        const std::pair<int, rlim_t> limits[] = {{RLIMIT_AS, bounds.addressSpace},
                                                  {RLIMIT_FSIZE, bounds.fileSize},
                                                  {RLIMIT_NPROC, bounds.processes}};
        for (const auto &limit : limits) {
            const rlimit value{limit.second, limit.second};
            if (limit.second != 0)
                setrlimit(limit.first, &value);
        }
        // The judged user's own keyrings outlive its processes: nothing an earlier run left in
        // them reaches this one. A kernel without persistent keyrings has nothing to clear there.
        syscall(SYS_keyctl, KEYCTL_CLEAR, KEY_SPEC_USER_KEYRING);
        syscall(SYS_keyctl, KEYCTL_CLEAR, KEY_SPEC_USER_SESSION_KEYRING);
        const long persistent = syscall(SYS_keyctl, KEYCTL_GET_PERSISTENT, -1, KEY_SPEC_SESSION_KEYRING);
        if (persistent >= 0)
            syscall(SYS_keyctl, KEYCTL_CLEAR, persistent);
    } else if (isSealed) {
        childFailed(StepIds);
    }
    // None of the judge's open files (the result file above all) may reach judged code; they
    // close when it starts, so that a diagnostics descriptor of the child's stays until then.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        rlimit files{};
        const rlim_t last = getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
        for (rlim_t fd = 3; fd < last; ++fd)
            fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    }
}

void Run::restoreSignals(const sigset_t &mask)
{
    // The kernel's own calls: the C library's (and a sanitizer's) keep tables in the memory that
    // the child shares with the judge.
    struct KernelAction {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        unsigned long mask;
    };
    for (int sig = 1; sig < NSIG; ++sig) {
        KernelAction old{};
        if (syscall(SYS_rt_sigaction, sig, nullptr, &old, sizeof old.mask) != 0 || old.handler == SIG_DFL
            || old.handler == SIG_IGN)
            continue;
        const KernelAction byDefault{SIG_DFL, 0, nullptr, 0};
        syscall(SYS_rt_sigaction, sig, &byDefault, nullptr, sizeof byDefault.mask);
    }
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &mask, nullptr, sizeof(unsigned long));
}

pid_t Run::afterFork(pid_t pid)
{
    if (report[1] >= 0)
        close(report[1]);
    report[1] = -1;
    first = pid;
    ended = pid < 0;
    if (pid < 0) {
        failure = std::string("judged code cannot be started: ") + strerror(errno) + "\n";
        dropOwnEnclosure();
        return -1;
    }
    int what[2] = {0, 0};
    ssize_t got = 0;
    if (report[0] >= 0) {
        do
            got = read(report[0], what, sizeof what);
        while (got < 0 && errno == EINTR);
        close(report[0]);
        report[0] = -1;
    }
    if (got == static_cast<ssize_t>(sizeof what)) {
        failure = std::string("judged programs cannot be sealed off (") + stepText(what[0])
                  + "): " + strerror(what[1]) + "\n";
        end();
        first = -1;
        return -1;
    }
    return pid;
}

double Run::userSeconds() const
{
    if (ended)
        return finalSeconds;
    const double grouped = in ? in->group.userSeconds() : -1;
    if (grouped >= 0)
        return grouped;
    // Without a group: every process of the run that is still there, zombies included, with the
    // time of the children it reaped. Orphans come back to the judge and wait as zombies until
    // the run ends, so nothing is missed.
    unsigned long long ticks = 0;
    forEachProcess(isSealed, [&](const ProcInfo &p) {
        if (isSealed ? p.judgedUser : p.session == first)
            ticks += p.ticks;
    });
    return static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
}

void Run::end(int *status, struct rusage *usage)
{
    if (ended)
        return;
    if (!in) {
        ended = true;
        return;
    }
    const rungroup::Group &group = in->group;
    const bool withGroup = group.accounts();
    if (first > 0) {
        kill(-first, SIGKILL);
        group.killAll();
    }
    // Until every process of the run has ended (zombies hold nothing but their slot).
    for (int round = 0; first > 0 && round < kEndRounds; ++round) {
        bool alive = false;
        if (withGroup) {
            alive = !group.waitEmpty(1);
            if (alive && round % 16 == 15)
                group.killAll();
        } else {
            std::vector<pid_t> living;
            forEachProcess(isSealed, [&](const ProcInfo &p) {
                if (!isDead(p) && (isSealed ? p.judgedUser : p.session == first))
                    living.push_back(p.pid);
            });
            alive = !living.empty();
            if (alive && isSealed) {
                // Only a process of the judged user can send to all of them at once, from inside.
                runAsJudgedUser([] {
                    kill(-1, SIGKILL);
                    return 0;
                });
            }
            for (pid_t pid : living)
                kill(pid, SIGKILL);
            if (alive)
                nap();
        }
        if (!alive)
            break;
        if (round == kEndRounds - 1)
            writeErr("processes of the judged run are still there after SIGKILL\n");
    }
    // Counted before anything is reaped: the zombies still hold their times.
    finalSeconds = userSeconds();
    memoryHit = group.memoryExceeded();
    ended = true;
    if (first > 0) {
        int own = 0;
        struct rusage spent{};
        pid_t r;
        do
            r = wait4(first, &own, 0, &spent);
        while (r < 0 && errno == EINTR);
        if (status)
            *status = own;
        if (usage)
            *usage = spent;
    }
    if (isSealed) {
        if (withGroup)
            reapJudgedChildren();
        else
            while (reapOneJudgedOrphan()) {
            }
        // No directory that the run could write outlives it.
        for (int n = 0; n < sandbox::kPrivateDirCount; ++n) {
            if (in->plan.privateDir(n) >= 0)
                emptyDirectoryAt(in->plan.privateDir(n), in->plan.wayIn(n).c_str());
        }
    }
    // A run in an enclosure of its own takes it along, with the thorough wait for its orphans.
    dropOwnEnclosure();
}

void Run::dropOwnEnclosure()
{
    if (own) {
        own.reset();
        in = nullptr;
    }
}

bool removeTree(const char *path)
{
    struct stat st{};
    if (lstat(path, &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlink(path) == 0 || errno == ENOENT;
    if (rmdir(path) == 0)
        return true;
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        chmod(path, S_IRWXU);
        fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    fchmod(fd, S_IRWXU);
    emptyOpenDirectory(fd);
    return rmdir(path) == 0 || errno == ENOENT;
}

bool emptyDirectoryAt(int dirFd, const char *except)
{
    const int fd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 && emptyOpenDirectory(fd, except && *except ? except : nullptr);
}

bool emptyDirectory(const char *path)
{
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && emptyOpenDirectory(fd);
}

} // namespace processcontrol
