#include "sandbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    StepHold,
    StepJoin,
};

// The namespaces a sandbox holds, in the order runs join them: the mount namespace last, as it
// moves the root and the current directory. Each run gets an IPC namespace of its own, which is
// cheap to make: message queues and SysV objects of one run never reach the next.
const char *const kNamespaceFiles[] = {"net", "mnt"};
constexpr int kNamespaceCount = 2;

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

Plan::~Plan()
{
    release();
}

void Plan::release()
{
    const auto closeFd = [](int &fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    };
    for (int &fd : namespaceFds)
        closeFd(fd);
    for (int &fd : privateFds)
        closeFd(fd);
}

int Plan::make(bool namespaces, const std::vector<std::string> &dirs)
{
    release();
    std::error_code ec;
    workDir = std::filesystem::current_path(ec).string();
    const std::size_t slash = workDir.rfind('/');
    home = slash == 0 || slash == std::string::npos ? std::string() : workDir.substr(0, slash);
    for (int n = 0; n < kPrivateDirCount; ++n) {
        sources[n] = n < static_cast<int>(dirs.size()) ? dirs[n] : std::string();
        // The hidden home and the working directory are put back at their paths after the
        // private directories are in place: below one of them, their path is made in it.
        const std::string below = std::string(kPrivateDirs[n]) + '/';
        way[n].clear();
        if (workDir.compare(0, below.size(), below) == 0)
            way[n] = workDir.substr(below.size(), workDir.find('/', below.size()) - below.size());
    }
    scratch.assign(std::max(workDir.size(), home.size()) + 1, '\0');
    if (!namespaces) {
        errno = ENOSYS;
        return StepNamespaces;
    }
    // The child that builds the sandbox reports its step, errno and the descriptors of its private
    // directories on `ready`, then stays until the judge holds the namespaces and those
    // directories, and closes `hold`.
    int ready[2] = {-1, -1};
    int hold[2] = {-1, -1};
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0) {
        const int fds[] = {ready[0], ready[1]};
        closeAll(fds, 2);
        return StepHold;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(hold[1]);
        int what[2 + kPrivateDirCount];
        what[0] = build(what + 2);
        what[1] = errno;
        if (write(ready[1], what, sizeof what) == static_cast<ssize_t>(sizeof what) && what[0] == StepNone) {
            char byte;
            while (read(hold[0], &byte, 1) < 0 && errno == EINTR) {
            }
        }
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    int what[2 + kPrivateDirCount] = {StepHold, pid < 0 ? errno : EPIPE};
    ssize_t got = -1;
    if (pid > 0) {
        do
            got = read(ready[0], what, sizeof what);
        while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(sizeof what))
            what[0] = StepHold, what[1] = EPIPE;
    }
    if (what[0] == StepNone) {
        for (int n = 0; n < kNamespaceCount && what[0] == StepNone; ++n) {
            const std::string path = "/proc/" + std::to_string(pid) + "/ns/" + kNamespaceFiles[n];
            namespaceFds[n] = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (namespaceFds[n] < 0)
                what[0] = StepHold, what[1] = errno;
        }
        // The judge empties the runs' private directories through these after every run.
        for (int n = 0; n < kPrivateDirCount && what[0] == StepNone; ++n) {
            if (what[2 + n] < 0)
                continue;
            const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(what[2 + n]);
            privateFds[n] = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (privateFds[n] < 0)
                what[0] = StepHold, what[1] = errno;
        }
    }
    close(ready[0]);
    close(hold[1]);
    if (pid > 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (what[0] != StepNone)
        release();
    errno = what[1];
    return what[0];
}

int Plan::enter() const
{
    for (int fd : namespaceFds) {
        if (fd < 0) {
            errno = ENOSYS;
            return StepNamespaces;
        }
        if (setns(fd, 0) != 0)
            return StepJoin;
    }
    if (unshare(CLONE_NEWIPC) != 0)
        return StepNamespaces;
    return chdir(workDir.c_str()) == 0 ? StepNone : StepEnterWorkDir;
}

int Plan::build(int *privateDirFds) const
{
    std::fill(privateDirFds, privateDirFds + kPrivateDirCount, -1);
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
        privateDirFds[n] = made ? open(dir, O_RDONLY | O_DIRECTORY) : -1;
        if (privateDirFds[n] < 0) {
            closeAll(kept, 1 + kPrivateDirCount);
            return StepPrivateDirs;
        }
    }
    closeAll(kept + 1, kPrivateDirCount);
    // Not the machine's queues, and no place where one run could leave a queue for the next:
    // those of an IPC namespace that no run uses, read-only (each run's own are reached by
    // mq_open, which needs no mount).
    if (isDirectory(kMessageQueues)
        && mount("mqueue", kMessageQueues, "mqueue", MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_RDONLY, nullptr) != 0) {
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
    case StepHold: return "holding the namespaces";
    case StepJoin: return "joining the namespaces";
    default: return "starting";
    }
}

} // namespace sandbox
