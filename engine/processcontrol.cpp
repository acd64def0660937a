#include "processcontrol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <dirent.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace processcontrol {

namespace {

// Exit status of a judged-user child that could not switch its ids.
constexpr int kCouldNotSwitch = 126;

// How long endJudgedUserProcesses keeps killing before it gives up: rounds of about 1 ms.
constexpr int kEndRounds = 5000;

double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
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

struct ProcState {
    char state = 0;
    pid_t ppid = 0;
};

// State and parent of a process from /proc/<pid>/stat; the command name in parentheses may hold
// anything, so the fields are read after its last closing parenthesis.
bool readProcState(const std::string &pid, ProcState *out)
{
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    out->state = line[close + 2];
    out->ppid = static_cast<pid_t>(std::strtol(line.c_str() + close + 3, nullptr, 10));
    return true;
}

// Reaps the judged user's zombies that were orphaned to this process; true while any process of
// the judged user is still alive (or a zombie of ours that could not be reaped yet).
bool judgedUserAlive()
{
    DIR *proc = opendir("/proc");
    if (!proc)
        return false;
    bool alive = false;
    const pid_t self = getpid();
    while (dirent *entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            continue;
        struct stat st{};
        if (stat(("/proc/" + pid).c_str(), &st) != 0 || st.st_uid != kJudgedUid)
            continue;
        ProcState ps;
        if (!readProcState(pid, &ps))
            continue; // gone meanwhile
        if (ps.state != 'Z' && ps.state != 'X')
            alive = true;
        else if (ps.ppid == self
                 && waitpid(static_cast<pid_t>(std::strtol(pid.c_str(), nullptr, 10)), nullptr, WNOHANG) == 0)
            alive = true;
        // A zombie of another parent is already dead and holds nothing but its slot.
    }
    closedir(proc);
    return alive;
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

bool becomeJudgedUser()
{
    // Failures are expected where this process has no right to change ids; the caller only
    // learns whether the user ids changed.
    setgroups(0, nullptr);
    setresgid(kJudgedGid, kJudgedGid, kJudgedGid);
    return setresuid(kJudgedUid, kJudgedUid, kJudgedUid) == 0;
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

pid_t waitRetrying(pid_t pid, int *status, int options)
{
    pid_t r;
    do
        r = waitpid(pid, status, options);
    while (r < 0 && errno == EINTR);
    return r;
}

int waitWithin(pid_t pid, int seconds, int *status)
{
    const double deadline = monotonicSeconds() + seconds;
    // A pidfd turns the child's end into an event that poll can wait for with a timeout.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    int result = 1;
    for (;;) {
        const pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) {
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
            const timespec nap{0, 10 * 1000 * 1000};
            nanosleep(&nap, nullptr);
        }
    }
    if (pidfd >= 0)
        close(pidfd);
    if (result == 1) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        waitRetrying(pid, status, 0);
    }
    return result;
}

std::string whyJudgedUserCannotRun(const char *prog)
{
    // The child reports which check failed and its errno in its exit status.
    constexpr int kProgramBit = 128;
    const int code = runAsJudgedUser([prog] {
        if (access(".", W_OK | X_OK) != 0)
            return std::min(errno, kProgramBit - 1);
        if (access(prog, X_OK) != 0)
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

void adoptOrphans()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void endJudgedUserProcesses()
{
    for (int round = 0; round < kEndRounds; ++round) {
        if (!judgedUserAlive())
            return;
        // Only a process of the judged user can send to all of them at once, from inside.
        runAsJudgedUser([] {
            kill(-1, SIGKILL);
            return 0;
        });
        if (!judgedUserAlive())
            return;
        const timespec nap{0, 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
    writeErr("processes of uid 60000 are still running after SIGKILL\n");
}

} // namespace processcontrol
