#ifndef QUARVEL_ENGINE_SANDBOX_H
#define QUARVEL_ENGINE_SANDBOX_H

// The mounts and namespaces of a sealed run. The judge lays out a Plan before the fork; the child
// follows it: mount, IPC and network namespaces of its own, in which every file system is
// read-only but the working directory and the run's private /tmp, /var/tmp and /dev/shm, POSIX
// message queues are the run's own, and the contest home shows nothing but the working directory.
// So nothing that judged code writes outlives the run outside the places the judge empties.

#include <string>
#include <vector>

namespace sandbox {

// The directories that every sealed run gets private copies of, in this order.
inline constexpr const char *kPrivateDirs[] = {"/tmp", "/var/tmp", "/dev/shm"};
inline constexpr int kPrivateDirCount = 3;

class Plan
{
public:
    // Lays out the sandbox for the current directory (the working directory). sources holds,
    // for each of kPrivateDirs, a directory that becomes it in the run (shown as it is, so the
    // judge empties it after the run), or is empty, or holds empty names, for a small tmpfs of the
    // run's own. Without namespaces the child cannot enter a sandbox at all.
    void prepare(bool namespaces, const std::vector<std::string> &sources);

    // Child: enters the sandbox and its working directory; 0, or the failing step (errno kept).
    // Async-signal-safe and allocates nothing.
    int enter() const;

private:
    bool useNamespaces = true;
    std::string workDir; // the working directory, absolute
    std::string home;    // the directory above it, hidden
    std::string sources[kPrivateDirCount];
    std::string scratch; // room for building paths in the child
};

// The text of a step that enter() returned, for the judge's diagnostics.
const char *stepText(int step);

} // namespace sandbox

#endif
