#ifndef QUARVEL_ENGINE_WORKAREA_H
#define QUARVEL_ENGINE_WORKAREA_H

// A file system of bounded size and number of files for everything that compiles and judged
// programs can write during a judging run: it is mounted over the working directory for the length
// of the run, and holds the private /tmp, /var/tmp and /dev/shm of every sealed run too. It lives
// on the disk (an ext4 image on a loop device), not in memory: its pages are page cache that the
// kernel can reclaim, so an honest large output never counts as memory that a program holds.

#include <string>
#include <vector>

namespace workarea {

// Room for any honest output up to the file-size bound of a judged program, the player's files,
// the test input and what compilers leave.
inline constexpr unsigned long long kBytes = 1ULL << 30;
inline constexpr unsigned long kFiles = 32768;

class WorkArea
{
public:
    // Mounts a fresh area over the current directory (the working directory) and enters it. Only
    // where judged code runs sealed off; where the area cannot be made here (no loop devices, no
    // mkfs.ext4, no disk room), nothing changes and standard error says why, once.
    WorkArea();
    // Unmounts it; the current directory is the directory below again.
    ~WorkArea();
    WorkArea(const WorkArea &) = delete;
    WorkArea &operator=(const WorkArea &) = delete;

    bool mounted() const { return !mountPoint.empty(); }
    // The directories that become each sealed run's /tmp, /var/tmp and /dev/shm; empty when the
    // area is not mounted.
    const std::vector<std::string> &privateDirs() const { return runDirs; }
    // Empties them once no sandbox shows them.
    void emptyPrivateDirs() const;

private:
    // Makes and mounts the area; empty, or why it could not be made.
    std::string make();
    void unmake();

    std::string workDir;    // the working directory, absolute
    int below = -1;         // the working directory under the area
    std::string dir;        // the judge's own directory of the area
    std::string mountPoint; // where the area is mounted, in that directory
    bool overWorkDir = false;
    std::vector<std::string> runDirs;
};

// The area of the judging run in progress, or null.
const WorkArea *current();

} // namespace workarea

#endif
