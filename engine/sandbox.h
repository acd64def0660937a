#ifndef QUARVEL_ENGINE_SANDBOX_H
#define QUARVEL_ENGINE_SANDBOX_H

// The mounts and namespaces of sealed runs: mount, IPC and network namespaces of their own, in
// which every file system is read-only but the working directory and the runs' private /tmp,
// /var/tmp and /dev/shm, POSIX message queues are their own, and the contest home shows nothing
// but the working directory. So nothing that judged code writes outlives its runs outside the
// places the judge empties.
//
// Making the mount and network namespaces costs more than a run of a small program, so they are
// made once, by a child of the judge that ends as soon as the judge holds them, and every run that
// shares them enters them; each run gets an IPC namespace of its own.

#include <string>
#include <vector>

namespace sandbox {

// The directories that every sealed run gets private copies of, in this order.
inline constexpr const char *kPrivateDirs[] = {"/tmp", "/var/tmp", "/dev/shm"};
inline constexpr int kPrivateDirCount = 3;

class Plan
{
public:
    Plan() = default;
    // Lets go of the namespaces.
    ~Plan();
    Plan(const Plan &) = delete;
    Plan &operator=(const Plan &) = delete;

    // Makes the sandbox for the current directory (the working directory) and holds it. sources
    // holds, for each of kPrivateDirs, a directory that becomes it in the runs (shown as it is,
    // so the judge empties it after each run), or is empty, or holds empty names, for a small
    // tmpfs of the sandbox's own. Returns 0, or the failing step with errno set; without
    // namespaces it cannot be made at all.
    int make(bool namespaces, const std::vector<std::string> &sources);
    // Lets go of the namespaces; with the last reference the kernel takes them down.
    void release();

    // For each of kPrivateDirs: the directory that runs see there, open, or -1 where the machine
    // has no such directory; and the entry in it that leads to the working directory in the
    // sandbox (a contest home below /tmp, say), or empty. That entry is the judge's and must stay
    // while the sandbox is held: removing it would take the working directory out of it.
    int privateDir(int n) const { return privateFds[n]; }
    const std::string &wayIn(int n) const { return way[n]; }

    // Child: enters the sandbox made before and its working directory; 0, or the failing step
    // (errno kept). Async-signal-safe and allocates nothing.
    int enter() const;

private:
    // Child: makes the namespaces and their mounts, leaving the private directories open.
    int build(int *privateDirFds) const;

    std::string workDir; // the working directory, absolute
    std::string home;    // the directory above it, hidden
    std::string sources[kPrivateDirCount];
    std::string way[kPrivateDirCount];
    std::string scratch; // room for building paths in the child
    int namespaceFds[2] = {-1, -1}; // network, mount
    int privateFds[kPrivateDirCount] = {-1, -1, -1};
};

// The text of a step that enter() returned, for the judge's diagnostics.
const char *stepText(int step);

} // namespace sandbox

#endif
