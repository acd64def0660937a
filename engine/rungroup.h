#ifndef QUARVEL_ENGINE_RUNGROUP_H
#define QUARVEL_ENGINE_RUNGROUP_H

// The kernel's control groups of one run: a cgroup2 group that counts the CPU time of all its
// processes and ends them at once, and a memory group that bounds their memory together, swap
// included. The memory controller is found where it lives at run time: in cgroup2 where it is
// enabled there, else in its own cgroup v1 hierarchy. Either may be missing; then the run has
// what can be had. Runs one after another may share the groups (the test points of one task):
// each run's figures are counted from its own start.

#include <string>

namespace rungroup {

class Group
{
public:
    Group() = default;
    // Removes what is left of the groups.
    ~Group();
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    // Makes the groups of one run. memoryBytes bounds the memory of all its processes together
    // (0: no bound); no memory group is made when useMemoryControl is false, and no cgroup2 group
    // when useCpuGroup is false.
    void make(unsigned long long memoryBytes, bool useMemoryControl, bool useCpuGroup = true);

    // Takes the counts so far, so that the figures below tell of the run that starts next only.
    void startRun();

    // Child: joins every group that was made; false when one cannot be joined. Async-signal-safe.
    bool join() const;

    // Whether a cgroup2 group counts the run's CPU time and can end all its processes.
    bool accounts() const { return !cpuGroup.empty(); }
    // Whether the run's memory is bounded as a whole.
    bool boundsMemory() const { return !memoryGroup.empty(); }

    // User CPU seconds of every process that was in the group since the run started, or -1
    // without a group.
    double userSeconds() const;
    // Sends SIGKILL to every process in the group.
    void killAll() const;
    // Whether a process is still in the group.
    bool populated() const;
    // Waits at most `ms` milliseconds for the group to become empty, woken by the kernel's notice;
    // whether it is empty.
    bool waitEmpty(int ms) const;
    // Whether the kernel ended a process of the run because the run went past its memory bound.
    bool memoryExceeded() const;

    // Removes the groups, waiting a little for the kernel to let go of them.
    void remove();

private:
    double totalSeconds() const;
    unsigned long long memoryKills() const;

    std::string cpuGroup;    // cgroup2 group, empty without one
    std::string memoryGroup; // the memory group (cgroup2 or v1), empty without one
    bool memoryIsCpuGroup = false;
    bool memoryV1 = false;
    std::string cpuProcs;    // the lists of processes that the child writes itself into
    std::string memoryProcs;
    // Files of the groups kept open, read and written once per run or more.
    int events = -1;         // the cgroup2 group's events, which the kernel marks when they change
    int cpuStat = -1;
    int killer = -1;         // cgroup.kill
    int memoryStat = -1;     // the memory group's count of kills
    double secondsBefore = 0;
    unsigned long long killsBefore = 0;
};

// Whether the memory of a whole run can be bounded here: a memory controller that groups can be
// made in (in cgroup2 only when its groups are used). Found out once.
bool memoryControlAvailable(bool withCpuGroups = true);

} // namespace rungroup

#endif
