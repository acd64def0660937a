/*
 * Builds a file system of bounded size for a judging run and mounts it over the current working
 * directory. make() picks a disk-backed directory with room, makes a private directory there,
 * grows an image file to kBytes and formats it with mkfs.ext4 in a child process. It then attaches
 * the image to a loop device, mounts it, lays out work and run directories, bind-mounts work over
 * the working directory and enters it. Each step records its progress in a member, so unmake() can
 * undo as much as was reached, in reverse order. The pointer that current() returns is set only
 * after make() succeeds, and is cleared again by the destructor.
 */
#include "workarea.h"

#include "processcontrol.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/loop.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pc = processcontrol;

namespace workarea {

namespace {

// Set only by a constructor whose make() succeeded, and cleared only by the destructor of that
// same object.
std::atomic<const WorkArea *> active{nullptr};

// Places for the area's image: disk-backed, never a file system in memory.
const char *const kImagePlaces[] = {"/var/tmp", "/tmp"};
// The two usual install paths of mkfs.ext4, tried in order; the first one that is executable is
// used.
const char *const kMakers[] = {"/usr/sbin/mkfs.ext4", "/sbin/mkfs.ext4"};
// Bound passed to waitWithin for the formatting child; running past it counts as a failed format.
constexpr int kMakerSeconds = 30;
// Attempts at a free loop device, which another process may take first.
constexpr int kLoopAttempts = 8;
// The names of the runs' private directories in the area, in the order of sandbox::kPrivateDirs.
const char *const kRunDirNames[] = {"tmp", "var-tmp", "shm"};

// Must be called before anything else can change errno, because the message takes strerror(errno)
// as it is at that moment.
std::string why(const char *what)
{
    return std::string(what) + ": " + strerror(errno);
}

// A disk-backed directory with room for the whole image; empty when there is none.
std::string imagePlace()
{
    // A place whose statfs fails, or that lives in memory (tmpfs or ramfs), is skipped. Free room
    // is f_bavail times f_bsize, computed in 64 bits: 300000 blocks of 4096 bytes give 1228800000,
    // which is at least kBytes (1073741824), so that place is accepted.
    for (const char *place : kImagePlaces) {
        struct statfs fs{};
        if (statfs(place, &fs) != 0 || fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC)
            continue;
        if (static_cast<unsigned long long>(fs.f_bavail) * fs.f_bsize >= kBytes)
            return place;
    }
    return {};
}

// Formats the image: ext4 without a journal (nothing in it outlives the judging run), with a
// bounded number of files and no blocks kept back for root, the judge included.
std::string format(const std::string &image)
{
    const char *maker = nullptr;
    for (const char *candidate : kMakers) {
        if (access(candidate, X_OK) == 0) {
            maker = candidate;
            break;
        }
    }
    if (!maker)
        return "mkfs.ext4 not found (package e2fsprogs)";
    const std::string files = std::to_string(kFiles);
    // -F formats a plain file without asking, -N caps the inode count at kFiles, -m 0 reserves no
    // blocks, and ^resize_inode leaves no room for growing the file system.
    const char *const argv[] = {maker, "-q", "-F", "-O", "^has_journal,^resize_inode", "-E",
                                "lazy_itable_init=1,nodiscard,root_owner=0:0", "-m", "0", "-N",
                                files.c_str(), "-b", "4096", image.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Standard input, output and error of mkfs go to /dev/null, so nothing it prints reaches the
    // judge's own streams.
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", O_RDWR, 0);
    const pid_t pid = pc::spawnInOwnGroup(argv, pc::kRunEnvironment, &quiet);
    posix_spawn_file_actions_destroy(&quiet);
    if (pid < 0)
        return why("mkfs.ext4 cannot be started");
    int status = 0;
    // A time-out, a death by signal and a non-zero exit status all count as failure.
    if (pc::waitWithin(pid, kMakerSeconds, &status) != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "mkfs.ext4 failed on " + image;
    return {};
}

// Attaches the image to a free loop device that lets go of it once it is unmounted; the device's
// path, or empty with errno set.
std::string attach(int image, int *device)
{
    // The control device hands out the numbers of free loop devices.
    const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
        return {};
    std::string path;
    // Another process can configure the number returned by LOOP_CTL_GET_FREE before this one does.
    // EBUSY therefore means ask again, up to kLoopAttempts times, while any other error ends the
    // search.
    for (int attempt = 0; attempt < kLoopAttempts && path.empty(); ++attempt) {
        const int number = ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0)
            break;
        const std::string candidate = "/dev/loop" + std::to_string(number);
        const int fd = open(candidate.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            break;
        loop_config config{};
        config.fd = static_cast<unsigned>(image);
        // With LO_FLAGS_DIRECT_IO the device reads and writes the image without the backing file's
        // page cache.
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR | LO_FLAGS_DIRECT_IO;
        if (ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
            path = candidate;
            *device = fd;
        } else {
            // errno is saved across close() so that the caller's message reports the
            // LOOP_CONFIGURE error, not the close.
            const int saved = errno;
            close(fd);
            errno = saved;
            if (errno != EBUSY)
                break;
        }
    }
    // errno is saved again so that a failure inside the loop survives the close of the control
    // device.
    const int saved = errno;
    close(control);
    errno = saved;
    return path;
}

bool makeDir(const std::string &path, mode_t mode)
{
    // chmod after mkdir because the umask can strip bits from mkdir's mode, such as the write bits
    // in 01777.
    return mkdir(path.c_str(), mode) == 0 && chmod(path.c_str(), mode) == 0;
}

} // namespace

WorkArea::WorkArea()
{
    if (!pc::judgedIdsChange())
        return;
    // Without boundedDisk the area is not made, and the reason is reported only once.
    if (!pc::pieces().boundedDisk) {
        pc::sayOnce("the working directory is not bounded in size here: disk bounding is switched off\n");
        return;
    }
    const std::string problem = make();
    if (!problem.empty()) {
        // Undoes whatever part of make() was reached; the members tell unmake() how far it got.
        unmake();
        pc::sayOnce("the working directory is not bounded in size here: " + problem + "\n");
        return;
    }
    active = this;
}

WorkArea::~WorkArea()
{
    if (active == this)
        active = nullptr;
    unmake();
}

std::string WorkArea::make()
{
    std::error_code ec;
    // The working directory is kept both as an absolute path (for the bind mount) and as an O_PATH
    // descriptor. The descriptor still reaches the directory underneath once the area hides it, so
    // unmake() can return there.
    workDir = std::filesystem::current_path(ec).string();
    below = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (ec || below < 0)
        return why("the working directory cannot be kept");
    const std::string place = imagePlace();
    if (place.empty())
        return "no disk-backed place with " + std::to_string(kBytes >> 20) + " MiB free in /var/tmp or /tmp";
    // mkdtemp makes a directory with a unique name, mode 0700, for the image and the mount point.
    std::string pattern = place + "/quarvel-area-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return why(("a directory cannot be made in " + place).c_str());
    dir = pattern;
    const std::string image = dir + "/image";
    const int imageFd = open(image.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (imageFd < 0 || ftruncate(imageFd, static_cast<off_t>(kBytes)) != 0) {
        const std::string problem = why("the image cannot be made");
        if (imageFd >= 0)
            close(imageFd);
        unlink(image.c_str());
        return problem;
    }
    std::string problem = format(image);
    int device = -1;
    // attach() is tried only when formatting succeeded. Its empty result is turned into a message
    // while errno still holds its cause.
    const std::string devicePath = problem.empty() ? attach(imageFd, &device) : std::string();
    if (problem.empty() && devicePath.empty())
        problem = why("no loop device");
    close(imageFd);
    // The loop device holds the image now; its blocks go back to the disk with the device.
    unlink(image.c_str());
    if (!problem.empty())
        return problem;
    const std::string point = dir + "/fs";
    // nosuid and nodev keep set-id bits and device files in the area from taking effect.
    const bool mountedHere = mkdir(point.c_str(), 0700) == 0
                             && mount(devicePath.c_str(), point.c_str(), "ext4", MS_NOSUID | MS_NODEV | MS_NOATIME, "") == 0;
    problem = mountedHere ? std::string() : why(("mounting " + devicePath).c_str());
    // The device descriptor is closed only after the mount attempt. With autoclear, closing the
    // last reference before a mount would let the device go.
    close(device);
    if (!mountedHere)
        return problem;
    mountPoint = point;
    if (!makeDir(mountPoint + "/work", 0755) || !makeDir(mountPoint + "/run", 0700))
        return why("the area cannot be laid out");
    for (const char *name : kRunDirNames) {
        runDirs.push_back(mountPoint + "/run/" + name);
        if (!makeDir(runDirs.back(), 01777))
            return why("the area cannot be laid out");
    }
    // The bind mount covers workDir, but the process's current directory still points at the
    // directory underneath, so chdir is needed to enter the area.
    if (mount((mountPoint + "/work").c_str(), workDir.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return why(("mounting over " + workDir).c_str());
    // Set before chdir, so that unmake() undoes the bind mount even when entering the area fails.
    overWorkDir = true;
    if (chdir(workDir.c_str()) != 0)
        return why("entering the area");
    return {};
}

void WorkArea::unmake()
{
    // Leave the area before unmounting it: a current directory inside it would keep it busy. Fall
    // back to the root when the kept directory cannot be entered.
    if (below >= 0 && fchdir(below) != 0)
        chdir("/");
    // When the plain unmount fails (still busy), a lazy detach takes the mount out of the tree
    // anyway.
    if (overWorkDir && umount2(workDir.c_str(), 0) != 0)
        umount2(workDir.c_str(), MNT_DETACH);
    overWorkDir = false;
    if (!mountPoint.empty() && umount2(mountPoint.c_str(), 0) != 0)
        umount2(mountPoint.c_str(), MNT_DETACH);
    if (!mountPoint.empty())
        rmdir(mountPoint.c_str());
    mountPoint.clear();
    runDirs.clear();
    // Removes the judge's private directory with what is left in it; the image was already
    // unlinked in make().
    if (!dir.empty())
        pc::removeTree(dir.c_str());
    dir.clear();
    if (below >= 0)
        close(below);
    below = -1;
}

// Each run directory is emptied but kept, so the next sealed run can use it again.
void WorkArea::emptyPrivateDirs() const
{
    for (const std::string &runDir : runDirs)
        pc::emptyDirectory(runDir.c_str());
}

const WorkArea *current()
{
    return active;
}

} // namespace workarea
