#ifndef QUARVEL_ENGINE_PROCESSCONTROL_H
#define QUARVEL_ENGINE_PROCESSCONTROL_H

// Child processes of the judge. A Run is one piece of judged code (a compile or a judged program)
// with every process it starts: made in a session of its own with a fixed, small environment and,
// where the judge runs as root, sealed off (no new privileges, the sandbox of sandbox.h, a session
// keyring of its own), under the judged user (uid 60000, gid 2000) and its bounds, in groups that
// count its CPU time and bound its memory as a whole (rungroup.h). After the run every process of
// it ends, its CPU time is counted whether or not it was waited for, nothing is left as a zombie,
// and its private directories are emptied. The sandbox and the groups are an Enclosure, which the
// test points of one task share. Also the removal of trees that judged code made, with a bounded
// number of descriptors.
//
// Everything marked "child" may run between vfork and exec of a multi-threaded process: it uses only
// async-signal-safe calls, allocates nothing, writes no memory of the judge's but what the steps of
// one start hand on to each other, and changes ids through plain system calls (the C library's
// wrappers would change them for every thread of the judge, whose memory the child shares until
// it executes).

#include "rungroup.h"
#include "sandbox.h"

#include <cstddef>
#include <memory>
#include <string>

#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace processcontrol {

constexpr uid_t kJudgedUid = 60000;
constexpr gid_t kJudgedGid = 2000;

// Child: writes text or a decimal number to a descriptor (2, standard error, by default).
void writeErr(const char *text, int fd = 2);
void writeErrNum(long value, int fd = 2);

// The whole environment of compiles and judged programs, never the judge's: a search path, a
// locale, and a home and a directory for temporary files inside the run.
extern const char *const kRunEnvironment[];

// The pieces of the sandbox that a machine may lack. Tests take pieces away to try the paths of
// such a machine; everything else keeps them all.
struct Pieces {
    bool namespaces = true;    // without them, nothing of a player's runs (fails closed)
    bool memoryControl = true; // the memory of a whole run bounded by its group
    bool boundedDisk = true;   // the working directory on a bounded file system
    bool cpuGroups = true;     // the CPU time and the end of a whole run through a cgroup2 group
};
const Pieces &pieces();
// Takes effect for runs started afterwards; what was found out and said about the machine is
// found out and said again.
void setPieces(const Pieces &available);

// Writes a line to standard error once (again after setPieces).
void sayOnce(const std::string &line);

// Whether judged code really runs under other ids: this process may switch to the judged user
// and is not that user itself. Found out once, by a child that tries.
bool judgedIdsChange();

// Where ids change but judged code cannot be sealed off here: why, as one line for standard
// error. Empty when it can, or when ids do not change. Found out once, by a child that tries.
std::string sealProblem();

// Why the judged user cannot enter the working directory, create files there or run `prog` from
// it (not asked when prog is null), as a line for standard error; empty when it can. Only
// meaningful when judgedIdsChange().
std::string whyJudgedUserCannotRun(const char *prog);

// Hard bounds of every process of a run, set once the ids are the judged user's, and the bound of
// the memory of all of them together (with swap, where the kernel's memory control can be had);
// 0 leaves one as it is.
struct Bounds {
    rlim_t addressSpace = 0;
    rlim_t fileSize = 0;
    rlim_t processes = 0;
    unsigned long long memory = 0;
};

// Bounds of a judged program and of a compile where ids change: enough processes for any honest
// program, a file size that keeps a program writing without end from filling the disk, and an
// address space that keeps a compiler from taking all memory.
constexpr rlim_t kJudgedProcesses = 64;
constexpr rlim_t kJudgedFileSize = rlim_t(256) << 20;
constexpr rlim_t kCompileAddressSpace = rlim_t(2) << 30;
constexpr unsigned long long kCompileMemory = 2ULL << 30;

// The sandbox and the groups that runs one after another share: making them costs more than a run
// of a small program, so the test points of one player's task are judged in one. Each run in it
// is counted, bounded and ended on its own; what is left of one run for the next is only what
// judged code can leave in the working directory, and in the memory bound: the enclosure is its
// player's and goes with the task.
class Enclosure
{
public:
    // Made for the current directory (the working directory); sealed exactly where ids change.
    // `memory` bounds the memory of all processes of each run together (0: no bound).
    explicit Enclosure(unsigned long long memory);
    // Ends what is left, waits until no process of the judged user is on its way out, removes
    // the groups and lets go of the sandbox.
    ~Enclosure();
    Enclosure(const Enclosure &) = delete;
    Enclosure &operator=(const Enclosure &) = delete;

    bool sealed() const { return isSealed; }
    unsigned long long memory() const { return memoryBound; }
    // Why no judged code can run in it, as a line for standard error; empty when it can.
    const std::string &failure() const { return problem; }

private:
    friend class Run;
    bool isSealed;
    unsigned long long memoryBound;
    rungroup::Group group;
    sandbox::Plan plan;
    std::string problem;
};

class Run
{
public:
    // In `shared`, which must outlive the run; without one, in an enclosure of its own with the
    // memory bound that start() is given. Sealed exactly where ids change.
    explicit Run(Enclosure *shared = nullptr);
    // Ends what is still running.
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Starts the run's first process, which shares the judge's memory until it executes (so that
    // nothing is copied for it) and gets no signal before then. The child joins the run's groups,
    // enters a session of its own (so it has no controlling terminal) and, when sealed, the
    // sandbox with the working directory as its current directory; then `prepare()` runs (limits
    // and descriptors of its own, child rules), then the ids become the judged user's with
    // `bounds` (when sealed), the judge's open files are marked to close on exec, the signals are
    // the judge's again and `exec(env)` runs, which must execute with the environment env
    // (kRunEnvironment) and not return. Returns the pid once the child has executed or ended, or -1
    // when no child could be made or the sandbox could not be made or entered (`sealFailure()`
    // then says why). The memory of `bounds` is that of a shared enclosure.
    template <typename Prepare, typename Exec>
    pid_t start(const Bounds &bounds, Prepare prepare, Exec exec);

    pid_t pid() const { return first; }
    bool sealed() const { return isSealed; }
    const std::string &sealFailure() const { return failure; }

    // User CPU seconds of every process of the run, those that ended included; after end() the
    // final count.
    double userSeconds() const;

    // Ends every process of the run, counts their CPU time, reaps the first process (its wait
    // status and usage in `status` and `usage` when given) and the run's orphans, and empties the
    // run's private directories. Does nothing the second time.
    void end(int *status = nullptr, struct rusage *usage = nullptr);

    // After end(): whether the kernel ended a process of the run because the run as a whole went
    // past its memory bound.
    bool exceededMemory() const { return memoryHit; }

private:
    // False when the enclosure cannot hold judged code (sealFailure() then says why).
    bool prepareChild(const Bounds &bounds);
    // Child: the session, the group, the sandbox; 0, or the failing step (errno is kept).
    int enterChild() const;
    // Child: the judged user with the bounds, then the judge's files closed.
    void becomeJudged(const Bounds &bounds) const;
    // Child: every signal that the judge catches back to its default, then the judge's mask.
    static void restoreSignals(const sigset_t &mask);
    // Child: tells the parent that step failed, and ends.
    [[noreturn]] void childFailed(int step) const;
    pid_t afterFork(pid_t pid);
    void dropOwnEnclosure();

    Enclosure *in;
    std::unique_ptr<Enclosure> own;
    bool isSealed = false;
    pid_t first = -1;
    bool ended = false;
    bool memoryHit = false;
    double finalSeconds = 0;
    int report[2] = {-1, -1};
    std::string failure;
};

// waitpid that retries when a signal interrupts it.
pid_t waitRetrying(pid_t pid, int *status, int options);

// Starts a program of the judge's own (a checker, mkfs.ext4) in a process group of its own: argv[0]
// is its path (no search), envp its environment, `actions` what the child opens first (null for
// none). The judge's memory is not copied for it, which matters as a checker runs per test point.
// Returns the pid, or -1 with errno set when the program could not be started (its file actions
// have been carried out then all the same).
pid_t spawnInOwnGroup(const char *const argv[], const char *const envp[],
                      const posix_spawn_file_actions_t *actions = nullptr);

// Output of a run that the judge passes on while it waits: what the run writes into the pipe
// `from` goes to the judge's descriptor `to`, at most `left` bytes of it; the rest is read and
// dropped, so the run never blocks on a full pipe.
struct Relay {
    int from;
    int to;
    std::size_t left;
};

// Waits until the child pid has ended, leaving it to be reaped, passing on the relays' output:
// 0 when it ended within `seconds` of real time, 1 when it is still running, -1 when waiting
// failed.
int waitEnded(pid_t pid, double seconds, Relay *relays = nullptr, int relayCount = 0);
// Passes on what is left in the relays' pipes without waiting, and closes them.
void finishRelays(Relay *relays, int relayCount);

// Waits for the child pid, storing its wait status. When it has not ended within `seconds` of real
// time, its process group is killed and it is reaped. Returns 0 when the child ended by itself,
// 1 when it was stopped for its time, -1 when waiting failed.
int waitWithin(pid_t pid, int seconds, int *status);

// Removes a file, a link or a directory with everything in it, whatever its depth and modes;
// links are never followed. True when nothing is left at the path.
bool removeTree(const char *path);
// Removes everything in a directory (the current one for "."), keeping the directory itself.
bool emptyDirectory(const char *path);
// The same for a directory open as dirFd, which stays open; the entry that `except` names, when
// it names one, stays too.
bool emptyDirectoryAt(int dirFd, const char *except = nullptr);

template <typename Prepare, typename Exec>
pid_t Run::start(const Bounds &bounds, Prepare prepare, Exec exec)
{
    if (!prepareChild(bounds))
        return -1;
    sigset_t all;
    sigset_t judges;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &judges);
    const pid_t pid = vfork();
    if (pid == 0) {
        if (const int step = enterChild())
            childFailed(step);
        prepare();
        becomeJudged(bounds);
        restoreSignals(judges);
        exec(const_cast<char *const *>(kRunEnvironment));
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &judges, nullptr);
    return afterFork(pid);
}

} // namespace processcontrol

#endif
