#include "processcontrol.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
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

// The private, bounded directories of a sealed run, and the mount options of the one that hides
// the contest home (only the working directory is put back into it).
const char *const kPrivateDirs[] = {"/tmp", "/var/tmp", "/dev/shm"};
const char kPrivateDirOptions[] = "size=64m,nr_inodes=16384,mode=1777";
const char kHiddenHomeOptions[] = "size=64k,nr_inodes=64,mode=0755";

// The steps of entering a run, as the parent reports a failed one.
enum Step {
    StepNone,
    StepSession,
    StepGroup,
    StepNoNewPrivileges,
    StepNamespaces,
    StepPrivateMounts,
    StepKeepWorkDir,
    StepPrivateDirs,
    StepHideHome,
    StepRestoreWorkDir,
    StepEnterWorkDir,
    StepIds,
};

const char *stepText(int step)
{
    switch (step) {
    case StepSession: return "a session of its own";
    case StepGroup: return "joining the accounting group";
    case StepNoNewPrivileges: return "no new privileges";
    case StepNamespaces: return "mount, IPC and network namespaces";
    case StepPrivateMounts: return "private mounts";
    case StepKeepWorkDir: return "keeping the working directory";
    case StepPrivateDirs: return "private /tmp, /var/tmp and /dev/shm";
    case StepHideHome: return "hiding the contest home";
    case StepRestoreWorkDir: return "putting the working directory back";
    case StepEnterWorkDir: return "entering the working directory";
    case StepIds: return "the ids of the judged user";
    default: return "starting";
    }
}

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
    setgroups(0, nullptr);
    setresgid(kJudgedGid, kJudgedGid, kJudgedGid);
    return setresuid(kJudgedUid, kJudgedUid, kJudgedUid) == 0;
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

// Child: makes every missing directory of an absolute path held in a writable buffer.
bool makePath(char *path)
{
    for (char *p = path + 1;; ++p) {
        if (*p != '/' && *p != '\0')
            continue;
        const char kept = *p;
        *p = '\0';
        const bool made = mkdir(path, 0755) == 0 || errno == EEXIST;
        *p = kept;
        if (!made)
            return false;
        if (kept == '\0')
            return true;
    }
}

bool writeText(const std::string &path, const char *text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, text, strlen(text)) == static_cast<ssize_t>(strlen(text));
    close(fd);
    return written;
}

std::string readText(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cgroup2 directory that this process lives in, where runs make their accounting groups;
// empty where there is none or no group can be made below it. Found once.
const std::string &groupBase()
{
    static const std::string base = [] {
        std::ifstream mounts("/proc/self/mountinfo");
        std::string line, mountPoint, mountRoot;
        while (std::getline(mounts, line)) {
            const std::size_t dash = line.find(" - ");
            if (dash == std::string::npos || line.compare(dash + 3, 8, "cgroup2 ") != 0)
                continue;
            char root[4096], point[4096];
            if (std::sscanf(line.c_str(), "%*s %*s %*s %4095s %4095s", root, point) == 2) {
                mountRoot = root;
                mountPoint = point;
                break;
            }
        }
        if (mountPoint.empty())
            return std::string();
        std::ifstream own("/proc/self/cgroup");
        std::string path;
        while (std::getline(own, line)) {
            if (line.rfind("0::", 0) == 0)
                path = line.substr(3);
        }
        if (path.empty())
            return std::string();
        if (mountRoot != "/" && path.rfind(mountRoot, 0) == 0)
            path = path.substr(mountRoot.size());
        std::string dir = mountPoint + (path == "/" ? "" : path);
        // Only a place where a group can be made and removed again is any use.
        const std::string probe = dir + "/quarvel-probe-" + std::to_string(getpid());
        if (mkdir(probe.c_str(), 0755) != 0)
            return std::string();
        const bool usable = access((probe + "/cgroup.procs").c_str(), W_OK) == 0
                            && access((probe + "/cpu.stat").c_str(), R_OK) == 0;
        rmdir(probe.c_str());
        return usable ? dir : std::string();
    }();
    return base;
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
};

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

// Removes everything below the directory open as `top`, which it takes over: it moves down into
// one subdirectory at a time and back up through "..", so that it holds a few descriptors whatever
// the depth. Modes that keep entries from being read or removed are lifted first.
bool emptyOpenDirectory(int top)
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
            if (!strcmp(name, ".") || !strcmp(name, ".."))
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

void writeErr(const char *text)
{
    std::size_t left = strlen(text);
    while (left > 0) {
        const ssize_t n = write(2, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void writeErrNum(long value)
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
    writeErr(p);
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

const std::string &sealProblem()
{
    static const std::string problem = []() -> std::string {
        if (!judgedIdsChange())
            return {};
        Run probe;
        if (probe.start(Bounds{}, [] {}, [] { _exit(0); }) < 0)
            return probe.sealFailure();
        return {};
    }();
    return problem;
}

pid_t waitRetrying(pid_t pid, int *status, int options)
{
    pid_t r;
    do
        r = waitpid(pid, status, options);
    while (r < 0 && errno == EINTR);
    return r;
}

int waitEnded(pid_t pid, double seconds)
{
    const double deadline = monotonicSeconds() + seconds;
    // A pidfd turns the child's end into an event that poll can wait for with a timeout.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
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
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left * 1000) + 1);
        } else {
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    if (pidfd >= 0)
        close(pidfd);
    return result;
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

Run::Run() : isSealed(judgedIdsChange())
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

void Run::prepareChild()
{
    std::error_code ec;
    workDir = std::filesystem::current_path(ec).string();
    const std::size_t slash = workDir.rfind('/');
    home = slash == 0 || slash == std::string::npos ? std::string() : workDir.substr(0, slash);
    scratch.assign(std::max(workDir.size(), home.size()) + 1, '\0');
    if (isSealed) {
        // The run's orphans come back to the judge, which can then reap them.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    if (!groupBase().empty()) {
        static std::atomic<unsigned> serial{0};
        group = groupBase() + "/quarvel-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        if (mkdir(group.c_str(), 0755) == 0)
            groupProcs = group + "/cgroup.procs";
        else
            group.clear();
    }
    if (pipe2(report, O_CLOEXEC) != 0)
        report[0] = report[1] = -1;
}

int Run::enterChild() const
{
    if (report[0] >= 0)
        close(report[0]);
    if (setsid() < 0)
        return StepSession;
    if (!groupProcs.empty()) {
        const int fd = open(groupProcs.c_str(), O_WRONLY | O_CLOEXEC);
        const bool joined = fd >= 0 && write(fd, "0", 1) == 1;
        if (fd >= 0)
            close(fd);
        if (!joined)
            return StepGroup;
    }
    if (!isSealed)
        return StepNone;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return StepNoNewPrivileges;
    if (unshare(CLONE_NEWNS | CLONE_NEWIPC | CLONE_NEWNET) != 0)
        return StepNamespaces;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return StepPrivateMounts;
    // A handle on the working directory, which the mounts below may hide (a home below /tmp).
    const int kept = open_tree(AT_FDCWD, ".", OPEN_TREE_CLONE | AT_RECURSIVE | OPEN_TREE_CLOEXEC);
    if (kept < 0)
        return StepKeepWorkDir;
    for (const char *dir : kPrivateDirs) {
        struct stat st{};
        if (stat(dir, &st) == 0 && S_ISDIR(st.st_mode)
            && mount("tmpfs", dir, "tmpfs", MS_NOSUID | MS_NODEV, kPrivateDirOptions) != 0)
            return StepPrivateDirs;
    }
    char *path = const_cast<char *>(scratch.data());
    if (!home.empty()) {
        memcpy(path, home.c_str(), home.size() + 1);
        if (!makePath(path) || mount("tmpfs", home.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kHiddenHomeOptions) != 0)
            return StepHideHome;
    }
    memcpy(path, workDir.c_str(), workDir.size() + 1);
    if (!makePath(path) || move_mount(kept, "", AT_FDCWD, workDir.c_str(), MOVE_MOUNT_F_EMPTY_PATH) != 0)
        return StepRestoreWorkDir;
    close(kept);
    if (chdir(workDir.c_str()) != 0)
        return StepEnterWorkDir;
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
    } else if (isSealed) {
        childFailed(StepIds);
    }
    // None of the judge's open files (the result file above all) may reach judged code.
    if (close_range(3, ~0U, 0) != 0) {
        rlimit files{};
        const rlim_t last = getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
        for (rlim_t fd = 3; fd < last; ++fd)
            close(static_cast<int>(fd));
    }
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
    if (!group.empty()) {
        const std::string stat = readText(group + "/cpu.stat");
        const std::size_t at = stat.find("user_usec ");
        if (at != std::string::npos)
            return std::strtoull(stat.c_str() + at + 10, nullptr, 10) / 1e6;
    }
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
    const bool withGroup = !group.empty();
    if (first > 0) {
        kill(-first, SIGKILL);
        if (withGroup && !writeText(group + "/cgroup.kill", "1")) {
            // Kernels before 5.14: one by one, until the group is empty.
            std::ifstream procs(group + "/cgroup.procs");
            for (pid_t pid; procs >> pid;)
                kill(pid, SIGKILL);
        }
    }
    // Until every process of the run has ended (zombies hold nothing but their slot).
    for (int round = 0; first > 0 && round < kEndRounds; ++round) {
        bool alive = false;
        if (withGroup) {
            alive = readText(group + "/cgroup.events").find("populated 1") != std::string::npos;
            if (alive && round % 16 == 15) {
                std::ifstream procs(group + "/cgroup.procs");
                for (pid_t pid; procs >> pid;)
                    kill(pid, SIGKILL);
            }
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
        }
        if (!alive)
            break;
        if (round == kEndRounds - 1)
            writeErr("processes of the judged run are still there after SIGKILL\n");
        nap();
    }
    // Counted before anything is reaped: the zombies still hold their times.
    finalSeconds = userSeconds();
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
        while (reapOneJudgedOrphan()) {
        }
        // A zombie of another child of the judge may hide the run's orphans from the quick way.
        forEachProcess(true, [](const ProcInfo &p) {
            if (p.judgedUser && isDead(p) && p.ppid == getpid())
                waitRetrying(p.pid, nullptr, WNOHANG);
        });
    }
    if (withGroup) {
        for (int round = 0; rmdir(group.c_str()) != 0 && errno == EBUSY && round < 100; ++round)
            nap();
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

bool emptyDirectory(const char *path)
{
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && emptyOpenDirectory(fd);
}

} // namespace processcontrol
