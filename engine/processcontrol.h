#ifndef QUARVEL_ENGINE_PROCESSCONTROL_H
#define QUARVEL_ENGINE_PROCESSCONTROL_H

// Child processes of the judge: creating them in process groups of their own, waiting for them
// within a real-time bound, and the judged user (uid 60000, gid 2000) that judged programs run as.
//
// Everything marked "child" may run between fork and exec of a multi-threaded process: it uses only
// async-signal-safe calls and allocates nothing.

#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace processcontrol {

constexpr uid_t kJudgedUid = 60000;
constexpr gid_t kJudgedGid = 2000;

// Child: writes text or a decimal number to descriptor 2.
void writeErr(const char *text);
void writeErrNum(long value);

// Child: drops the supplementary groups, then sets the group ids and the user ids of the judged
// user, in this order; true when the user ids are now the judged user's.
bool becomeJudgedUser();

// Whether judged programs really run under other ids: this process may switch to the judged user
// and is not that user itself. Found out once, by a child that tries.
bool judgedIdsChange();

// Forks a child that enters a process group of its own and runs `body`, which must not return
// (it ends in exec or _exit). Returns the child's pid, or -1 when fork failed.
template <typename Body>
pid_t forkInOwnGroup(Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        body();
        _exit(127);
    }
    if (pid > 0)
        setpgid(pid, pid); // whichever side comes first makes the group; the other one fails harmlessly
    return pid;
}

// Waits for the child pid, storing its wait status. When it has not ended within `seconds` of real
// time, its whole process group is killed and reaped. Returns 0 when the child ended by itself,
// 1 when it was stopped for its time, -1 when waiting failed.
int waitWithin(pid_t pid, int seconds, int *status);

// waitpid that retries when a signal interrupts it.
pid_t waitRetrying(pid_t pid, int *status, int options);

// Why the judged user cannot enter the working directory, create files there or run `prog` from
// it, as a line for standard error; empty when it can. Only meaningful when judgedIdsChange().
std::string whyJudgedUserCannotRun(const char *prog);

// Makes this process the reaper of its orphaned descendants, so that the judged user's left-over
// processes come back to it and can be reaped (an init that reaps nothing would keep them as
// zombies, which count against the judged user's process limit).
void adoptOrphans();

// Kills every process of the judged user and reaps those that were orphaned to this process; stops
// when none is left alive.
void endJudgedUserProcesses();

} // namespace processcontrol

#endif
