#include "rungroup.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rungroup {

namespace {

bool writeText(const std::string &path, const char *text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, text, strlen(text)) == static_cast<ssize_t>(strlen(text));
    close(fd);
    return written;
}

std::string readText(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole of a small file that stays open, read from its start: the kernel makes each read of a
// group's file anew.
std::string readOpen(int fd)
{
    std::string text;
    char chunk[512];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, chunk, sizeof chunk, at);
        if (got <= 0)
            return text;
        text.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
}

int openGroupFile(const std::string &path, int flags)
{
    return open(path.c_str(), flags | O_CLOEXEC);
}

bool exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The number after "key " at the start of a line of a flat keyed file; 0 when there is none.
unsigned long long keyedValue(const std::string &text, const char *key)
{
    std::istringstream lines(text);
    std::string name;
    unsigned long long value = 0;
    while (lines >> name >> value) {
        if (name == key)
            return value;
    }
    return 0;
}

// Whether a blank-separated list of names holds name.
bool listHolds(const std::string &list, const char *name)
{
    std::istringstream words(list);
    for (std::string word; words >> word;) {
        if (word == name)
            return true;
    }
    return false;
}

void nap()
{
    const timespec pause{0, 1000 * 1000};
    nanosleep(&pause, nullptr);
}

// Where this process's groups live: the cgroup2 directory it is in, and the one of the cgroup v1
// memory hierarchy.
struct OwnGroups {
    std::string unifiedMount;
    std::string unified;
    std::string memoryV1;
};

// The directory of a group path under a mount of a hierarchy whose root is mountRoot.
std::string underMount(const std::string &point, const std::string &mountRoot, std::string path)
{
    if (mountRoot != "/" && path.rfind(mountRoot, 0) == 0)
        path = path.substr(mountRoot.size());
    return point + (path == "/" ? "" : path);
}

OwnGroups findOwnGroups()
{
    std::string unifiedPoint, unifiedRoot, memoryPoint, memoryRoot;
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            continue;
        std::istringstream head(line.substr(0, dash));
        std::istringstream tail(line.substr(dash + 3));
        std::string id, parent, device, root, point, type, source, options;
        head >> id >> parent >> device >> root >> point;
        tail >> type >> source >> options;
        if (type == "cgroup2" && unifiedPoint.empty()) {
            unifiedPoint = point;
            unifiedRoot = root;
        } else if (type == "cgroup" && memoryPoint.empty()) {
            std::replace(options.begin(), options.end(), ',', ' ');
            if (listHolds(options, "memory")) {
                memoryPoint = point;
                memoryRoot = root;
            }
        }
    }
    OwnGroups own;
    std::ifstream groups("/proc/self/cgroup");
    while (std::getline(groups, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        std::replace(controllers.begin(), controllers.end(), ',', ' ');
        if (line.rfind("0::", 0) == 0 && !unifiedPoint.empty()) {
            own.unifiedMount = unifiedPoint;
            own.unified = underMount(unifiedPoint, unifiedRoot, path);
        }
        else if (listHolds(controllers, "memory") && !memoryPoint.empty())
            own.memoryV1 = underMount(memoryPoint, memoryRoot, path);
    }
    return own;
}

// Whether a group can be made in dir and has the file `needed`; the probe is removed again.
bool groupsCanBeMadeIn(const std::string &dir, const char *needed)
{
    const std::string probe = dir + "/quarvel-probe-" + std::to_string(getpid());
    if (mkdir(probe.c_str(), 0755) != 0)
        return false;
    const bool usable = access((probe + "/cgroup.procs").c_str(), W_OK) == 0
                        && access((probe + "/" + needed).c_str(), W_OK | R_OK) == 0;
    rmdir(probe.c_str());
    return usable;
}

// The places where runs make their groups, found once.
struct Places {
    std::string cpu;      // cgroup2, for CPU time and killing
    bool cpuHasMemory = false;
    std::string memoryV1; // the v1 memory hierarchy, where cgroup2 has no memory controller
};

const Places &places()
{
    static const Places found = [] {
        Places p;
        const OwnGroups own = findOwnGroups();
        if (!own.unified.empty()) {
            // Groups with memory control can only be made below a group that hands the memory
            // controller down; the nearest such group above this process is used.
            for (std::string dir = own.unified;;) {
                if (listHolds(readText(dir + "/cgroup.subtree_control"), "memory")
                    && groupsCanBeMadeIn(dir, "memory.max")) {
                    p.cpu = dir;
                    p.cpuHasMemory = true;
                    break;
                }
                if (dir.size() <= own.unifiedMount.size())
                    break;
                dir = dir.substr(0, dir.rfind('/'));
            }
            if (p.cpu.empty() && groupsCanBeMadeIn(own.unified, "cpu.stat"))
                p.cpu = own.unified;
        }
        if (!p.cpuHasMemory && !own.memoryV1.empty()
            && groupsCanBeMadeIn(own.memoryV1, "memory.limit_in_bytes"))
            p.memoryV1 = own.memoryV1;
        return p;
    }();
    return found;
}

std::string newGroupName()
{
    static std::atomic<unsigned> serial{0};
    return "/quarvel-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

bool joinGroup(const std::string &procs)
{
    if (procs.empty())
        return true;
    const int fd = open(procs.c_str(), O_WRONLY | O_CLOEXEC);
    const bool joined = fd >= 0 && write(fd, "0", 1) == 1;
    if (fd >= 0)
        close(fd);
    return joined;
}

void removeGroup(std::string *group)
{
    if (group->empty())
        return;
    for (int round = 0; rmdir(group->c_str()) != 0 && errno == EBUSY && round < 100; ++round)
        nap();
    group->clear();
}

} // namespace

Group::~Group()
{
    remove();
}

void Group::make(unsigned long long memoryBytes, bool useMemoryControl, bool useCpuGroup)
{
    const Places &at = places();
    const std::string name = newGroupName();
    const bool bounded = memoryBytes > 0 && useMemoryControl;
    const std::string bytes = std::to_string(memoryBytes);
    if (useCpuGroup && !at.cpu.empty() && mkdir((at.cpu + name).c_str(), 0755) == 0) {
        cpuGroup = at.cpu + name;
        cpuProcs = cpuGroup + "/cgroup.procs";
        events = openGroupFile(cpuGroup + "/cgroup.events", O_RDONLY);
        cpuStat = openGroupFile(cpuGroup + "/cpu.stat", O_RDONLY);
        killer = openGroupFile(cpuGroup + "/cgroup.kill", O_WRONLY);
        if (events < 0 || cpuStat < 0) {
            remove();
            return make(memoryBytes, useMemoryControl, false);
        }
        // The whole run ends when the kernel has to end one of its processes for memory.
        if (at.cpuHasMemory && bounded && writeText(cpuGroup + "/memory.max", bytes.c_str())
            && (!exists(cpuGroup + "/memory.swap.max") || writeText(cpuGroup + "/memory.swap.max", "0"))) {
            writeText(cpuGroup + "/memory.oom.group", "1");
            memoryGroup = cpuGroup;
            memoryIsCpuGroup = true;
            memoryStat = openGroupFile(memoryGroup + "/memory.events", O_RDONLY);
        }
    }
    if (!at.memoryV1.empty() && bounded && mkdir((at.memoryV1 + name).c_str(), 0755) == 0) {
        memoryGroup = at.memoryV1 + name;
        memoryV1 = true;
        // The bound of memory and swap together may not be below the bound of memory alone, so
        // memory comes first.
        const std::string withSwap = memoryGroup + "/memory.memsw.limit_in_bytes";
        if (writeText(memoryGroup + "/memory.limit_in_bytes", bytes.c_str())
            && (!exists(withSwap) || writeText(withSwap, bytes.c_str()))) {
            memoryProcs = memoryGroup + "/cgroup.procs";
            memoryStat = openGroupFile(memoryGroup + "/memory.oom_control", O_RDONLY);
        } else {
            removeGroup(&memoryGroup);
            memoryV1 = false;
        }
    }
}

void Group::startRun()
{
    secondsBefore = std::max(0.0, totalSeconds());
    killsBefore = memoryKills();
}

bool Group::join() const
{
    return joinGroup(cpuProcs) && joinGroup(memoryProcs);
}

double Group::userSeconds() const
{
    const double total = totalSeconds();
    return total < 0 ? total : std::max(0.0, total - secondsBefore);
}

double Group::totalSeconds() const
{
    if (cpuStat < 0)
        return -1;
    const std::string stat = readOpen(cpuStat);
    const std::size_t at = stat.find("user_usec ");
    if (at == std::string::npos)
        return -1;
    return std::strtoull(stat.c_str() + at + 10, nullptr, 10) / 1e6;
}

void Group::killAll() const
{
    if (cpuGroup.empty() || (killer >= 0 && pwrite(killer, "1", 1, 0) == 1))
        return;
    // Kernels before 5.14: one by one.
    std::ifstream procs(cpuGroup + "/cgroup.procs");
    for (pid_t pid; procs >> pid;)
        kill(pid, SIGKILL);
}

bool Group::populated() const
{
    // Read through the descriptor that waitEmpty polls, which takes the notice of a change.
    return events >= 0 && readOpen(events).find("populated 1") != std::string::npos;
}

bool Group::waitEmpty(int ms) const
{
    // The read takes the notice that is pending; poll then waits for the next change.
    if (!populated())
        return true;
    pollfd watched{events, POLLPRI, 0};
    poll(&watched, 1, ms);
    return !populated();
}

bool Group::memoryExceeded() const
{
    return memoryKills() > killsBefore;
}

unsigned long long Group::memoryKills() const
{
    if (memoryStat < 0)
        return 0;
    const std::string stat = readOpen(memoryStat);
    if (memoryV1)
        return keyedValue(stat, "oom_kill");
    return keyedValue(stat, "oom_kill") + keyedValue(stat, "oom_group_kill");
}

void Group::remove()
{
    for (int *fd : {&events, &cpuStat, &memoryStat, &killer}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    secondsBefore = 0;
    killsBefore = 0;
    if (memoryV1)
        removeGroup(&memoryGroup);
    removeGroup(&cpuGroup);
    memoryGroup.clear();
    cpuProcs.clear();
    memoryProcs.clear();
    memoryIsCpuGroup = memoryV1 = false;
}

bool memoryControlAvailable(bool withCpuGroups)
{
    return (withCpuGroups && places().cpuHasMemory) || !places().memoryV1.empty();
}

} // namespace rungroup
