#include "sandbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sandbox {

namespace {

// A private directory of the run's own where the judge has no directory for it; the mount that
// hides the contest home (only the working directory is put back into it).
const char kPrivateDirOptions[] = "size=64m,nr_inodes=16384,mode=1777";
const char kHiddenHomeOptions[] = "size=64k,nr_inodes=64,mode=0755";
const char kMessageQueues[] = "/dev/mqueue";

enum Step {
    StepNone,
    StepNamespaces,
    StepPrivateMounts,
    StepKeepDirs,
    StepReadOnly,
    StepPrivateDirs,
    StepMessageQueues,
    StepHideHome,
    StepRestoreWorkDir,
    StepEnterWorkDir,
};

bool isDirectory(const char *path)
{
    struct stat st{};
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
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

// Child: closes the descriptors that are still open, keeping errno.
void closeAll(const int *fds, int count)
{
    const int saved = errno;
    for (int n = 0; n < count; ++n) {
        if (fds[n] >= 0)
            close(fds[n]);
    }
    errno = saved;
}

} // namespace

void Plan::prepare(bool namespaces, const std::vector<std::string> &dirs)
{
    useNamespaces = namespaces;
    std::error_code ec;
    workDir = std::filesystem::current_path(ec).string();
    const std::size_t slash = workDir.rfind('/');
    home = slash == 0 || slash == std::string::npos ? std::string() : workDir.substr(0, slash);
    for (int n = 0; n < kPrivateDirCount; ++n)
        sources[n] = n < static_cast<int>(dirs.size()) ? dirs[n] : std::string();
    scratch.assign(std::max(workDir.size(), home.size()) + 1, '\0');
}

int Plan::enter() const
{
    if (!useNamespaces) {
        errno = ENOSYS;
        return StepNamespaces;
    }
    if (unshare(CLONE_NEWNS | CLONE_NEWIPC | CLONE_NEWNET) != 0)
        return StepNamespaces;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return StepPrivateMounts;
    // Handles on the working directory (which the mounts below may hide: a home below /tmp) and on
    // the private directories, taken before everything is made read-only.
    int kept[1 + kPrivateDirCount];
    std::fill(kept, kept + 1 + kPrivateDirCount, -1);
    kept[0] = open_tree(AT_FDCWD, ".", OPEN_TREE_CLONE | AT_RECURSIVE | OPEN_TREE_CLOEXEC);
    if (kept[0] < 0)
        return StepKeepDirs;
    for (int n = 0; n < kPrivateDirCount; ++n) {
        if (sources[n].empty())
            continue;
        kept[1 + n] = open_tree(AT_FDCWD, sources[n].c_str(), OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC);
        if (kept[1 + n] < 0) {
            closeAll(kept, 1 + kPrivateDirCount);
            return StepKeepDirs;
        }
    }
    // Nothing judged code can write outlives the run: every file system read-only, and set-user-id
    // programs without effect. Device nodes (/dev/null) stay writable on a read-only mount.
    mount_attr readOnly{};
    readOnly.attr_set = MOUNT_ATTR_RDONLY | MOUNT_ATTR_NOSUID;
    if (mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &readOnly, sizeof readOnly) != 0) {
        closeAll(kept, 1 + kPrivateDirCount);
        return StepReadOnly;
    }
    for (int n = 0; n < kPrivateDirCount; ++n) {
        const char *dir = kPrivateDirs[n];
        if (!isDirectory(dir))
            continue;
        const bool made = kept[1 + n] >= 0
                              ? move_mount(kept[1 + n], "", AT_FDCWD, dir, MOVE_MOUNT_F_EMPTY_PATH) == 0
                              : mount("tmpfs", dir, "tmpfs", MS_NOSUID | MS_NODEV, kPrivateDirOptions) == 0;
        if (!made) {
            closeAll(kept, 1 + kPrivateDirCount);
            return StepPrivateDirs;
        }
    }
    closeAll(kept + 1, kPrivateDirCount);
    // The queues of the run's own IPC namespace, not the machine's.
    if (isDirectory(kMessageQueues)
        && mount("mqueue", kMessageQueues, "mqueue", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
        closeAll(kept, 1);
        return StepMessageQueues;
    }
    char *path = const_cast<char *>(scratch.data());
    if (!home.empty()) {
        memcpy(path, home.c_str(), home.size() + 1);
        if (!makePath(path)
            || mount("tmpfs", home.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kHiddenHomeOptions) != 0) {
            closeAll(kept, 1);
            return StepHideHome;
        }
    }
    memcpy(path, workDir.c_str(), workDir.size() + 1);
    if (!makePath(path) || move_mount(kept[0], "", AT_FDCWD, workDir.c_str(), MOVE_MOUNT_F_EMPTY_PATH) != 0) {
        closeAll(kept, 1);
        return StepRestoreWorkDir;
    }
    close(kept[0]);
    if (chdir(workDir.c_str()) != 0)
        return StepEnterWorkDir;
    return StepNone;
}

const char *stepText(int step)
{
    switch (step) {
    case StepNamespaces: return "mount, IPC and network namespaces";
    case StepPrivateMounts: return "private mounts";
    case StepKeepDirs: return "keeping the working directory and the private directories";
    case StepReadOnly: return "read-only file systems";
    case StepPrivateDirs: return "private /tmp, /var/tmp and /dev/shm";
    case StepMessageQueues: return "message queues of its own";
    case StepHideHome: return "hiding the contest home";
    case StepRestoreWorkDir: return "putting the working directory back";
    case StepEnterWorkDir: return "entering the working directory";
    default: return "starting";
    }
}

} // namespace sandbox
