// Times the judging of one task of 200 test points against a plain shell loop doing the same work
// per test point (copy the input, run the program with its files, run the same checker), and how
// far past a 1 s limit a CPU-bound program is stopped, and what the sandbox of a judged program
// costs per test point. Linked with -Wl,--wrap=syncfs so that the share of the engine's flushes of
// the contest's file systems can be measured too.
//
// usage: engine_bench <filter dir> <runs>

#include "contestpaths.h"
#include "processcontrol.h"
#include "singleeval.h"
#include "taskinfo.h"
#include "workarea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPoints = 200;
bool syncing = true;

const char kProgram[] = R"(#include <stdio.h>
int main(void)
{
    long a, b;
    FILE *in = fopen("sum.in", "r");
    if (!in || fscanf(in, "%ld %ld", &a, &b) != 2)
        return 1;
    fclose(in);
    FILE *out = fopen("sum.out", "w");
    fprintf(out, "%ld\n", a + b);
    fclose(out);
    return 0;
}
)";

const char kLoop[] = "int main(void) { for (volatile unsigned long n = 0;; ++n) ; }\n";

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool compile(const char *source, const QString &name)
{
    return write(name + ".c", source)
           && QProcess::execute("gcc", {"-O2", "-o", name, name + ".c"}) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeEngine(CTaskInfo *task, const QString &home)
{
    FILE *f = std::fopen(QFile::encodeName(home + "/result/bench.result").constData(), "w");
    QElapsedTimer clock;
    clock.start();
    int total = 0;
    TaskTest(task, f, &total);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::fclose(f);
    if (total != 10 * kPoints) {
        std::printf("engine total %d, expected %d; the points that were not right:\n", total, 10 * kPoints);
        QFile result(home + "/result/bench.result");
        result.open(QIODevice::ReadOnly);
        for (const QByteArray &line : result.readAll().split('\n')) {
            if (line.startsWith("101 0") || line.startsWith('-'))
                std::printf("  %s\n", line.constData());
        }
    }
    return seconds;
}

double timeShellLoop()
{
    const QString loop = QStringLiteral(
                             "i=1; while [ $i -le %1 ]; do cp ../evaldata/sum$i.in sum.in; ./sum; "
                             "./plenwick sum.in sum.out ../evaldata/sum$i.ans; i=$((i+1)); done")
                             .arg(kPoints);
    QElapsedTimer clock;
    clock.start();
    QProcess::execute("/bin/sh", {"-c", loop});
    return clock.nsecsElapsed() / 1e9;
}

const char *const kTrue[] = {"/bin/true", nullptr};

void execTrue(char *const *env)
{
    execve(kTrue[0], const_cast<char *const *>(kTrue), env);
}

enum class Start { Sealed, Fork, Spawn };

// Seconds per start and end of a program that does nothing: in a run of the judge's (session,
// sandbox where the judge is root, accounting, ending every process) in the enclosure that the
// test points of a task share, by a plain fork and exec, or by posix_spawn.
double timeRuns(Start how, int count)
{
    processcontrol::Enclosure shared(0);
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < count; ++n) {
        if (how == Start::Sealed) {
            processcontrol::Run run(&shared);
            run.start(processcontrol::Bounds{}, [] {}, execTrue);
            processcontrol::waitEnded(run.pid(), 10);
            run.userSeconds();
            run.end();
        } else {
            pid_t pid = -1;
            if (how == Start::Spawn) {
                posix_spawn(&pid, kTrue[0], nullptr, nullptr, const_cast<char *const *>(kTrue), environ);
            } else if ((pid = fork()) == 0) {
                execTrue(environ);
                _exit(127);
            }
            waitpid(pid, nullptr, 0);
        }
    }
    return clock.nsecsElapsed() / 1e9 / count;
}

// Seconds to make and take down the enclosure of one task, with one run in it.
double timeEnclosure(int count)
{
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < count; ++n) {
        processcontrol::Enclosure shared(0);
        processcontrol::Run run(&shared);
        run.start(processcontrol::Bounds{}, [] {}, execTrue);
        processcontrol::waitEnded(run.pid(), 10);
        run.end();
    }
    return clock.nsecsElapsed() / 1e9 / count;
}

} // namespace

extern "C" int __real_syncfs(int fd);
extern "C" int __wrap_syncfs(int fd)
{
    return syncing ? __real_syncfs(fd) : 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <filter dir> <runs>\n", argv[0]);
        return 2;
    }
    const QString filterDir = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, atoi(argv[2]));

    QTemporaryDir dir;
    const QString home = dir.path();
    chmod(QFile::encodeName(home).constData(), 0755); // the judged user must reach tmp/
    if (!contestpaths::makeTree(home)
        || !QFile::copy(filterDir + "/plenwick", contestpaths::filterDir(home) + "/plenwick")) {
        std::fprintf(stderr, "cannot make the contest in %s\n", qPrintable(home));
        return 1;
    }
    for (int i = 1; i <= kPoints; ++i) {
        write(contestpaths::testInput(home, "sum", i), QByteArray::number(i) + " " + QByteArray::number(i + 1) + "\n");
        write(contestpaths::testAnswer(home, "sum", i), QByteArray::number(2 * i + 1) + "\n");
    }
    if (chdir(QFile::encodeName(contestpaths::tmpDir(home)).constData()) != 0) {
        std::fprintf(stderr, "cannot enter the working directory\n");
        return 1;
    }
    // The bounded file system that a judging run of the worker works in.
    const workarea::WorkArea area;
    if (!compile(kProgram, "sum") || !compile(kLoop, "loop")) {
        std::fprintf(stderr, "cannot build the programs\n");
        return 1;
    }
    QFile::copy(contestpaths::filterDir(home) + "/plenwick", "plenwick");

    CTaskInfo task;
    task.setHome(home);
    task.setTaskname("sum");
    task.setPlugname("plenwick");
    task.setSamplenum(kPoints);
    task.setTimelimit(1.0f);
    task.setMemlimit(32);

    // The engine's diagnostics on standard error (four memory-limit lines per run) are not wanted here.
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    close(devNull);

    // Measured side by side, run after run, so that the machine's load hits all three alike.
    std::vector<double> engine, engineNoSync, loop;
    for (int run = 0; run < runs; ++run) {
        syncing = true;
        engine.push_back(timeEngine(&task, home));
        syncing = false;
        engineNoSync.push_back(timeEngine(&task, home));
        syncing = true;
        loop.push_back(timeShellLoop());
    }
    const double e = median(engine), n = median(engineNoSync), l = median(loop);
    std::printf("judging %d test points (median of %d runs, %s):\n", kPoints, runs,
                geteuid() == 0 ? "judged as uid 60000" : "judged under the judge's own ids");
    std::printf("  engine             %8.3f s\n", e);
    std::printf("  engine, no sync    %8.3f s   (the flushes take %.0f%% of the engine's time)\n", n,
                100.0 * (e - n) / e);
    std::printf("  shell loop         %8.3f s\n", l);
    std::printf("  ratio engine / loop            %.2f   (target: at most 1.5)\n", e / l);
    std::printf("  ratio engine without sync / loop %.2f\n", n / l);

    std::vector<double> sealedRuns, plainRuns, spawnRuns, enclosures;
    for (int run = 0; run < runs; ++run) {
        sealedRuns.push_back(timeRuns(Start::Sealed, 50));
        plainRuns.push_back(timeRuns(Start::Fork, 50));
        spawnRuns.push_back(timeRuns(Start::Spawn, 50));
        enclosures.push_back(timeEnclosure(10));
    }
    const double sealedRun = median(sealedRuns), plainRun = median(plainRuns), spawnRun = median(spawnRuns);
    std::printf("one program started and ended (median of %d x 50):\n", runs);
    std::printf("  in a run of the judge's %8.2f ms   (%s)\n", sealedRun * 1e3,
                processcontrol::judgedIdsChange() ? "sealed off" : "not sealed: ids do not change");
    std::printf("  plain fork and exec     %8.2f ms\n", plainRun * 1e3);
    std::printf("  plain posix_spawn       %8.2f ms   (copies no memory, as the judge's runs)\n", spawnRun * 1e3);
    std::printf("  sandbox cost per test point %.2f ms   (%.1f%% of the engine's time per point; target: at most 2 ms)\n",
                (sealedRun - plainRun) * 1e3, 100.0 * (sealedRun - plainRun) / (e / kPoints));
    std::printf("  sandbox cost over posix_spawn %.2f ms\n", (sealedRun - spawnRun) * 1e3);
    std::printf("  the sandbox of a task, made and taken down with one run in it: %.2f ms (median of %d x 10)\n",
                median(enclosures) * 1e3, runs);

    std::vector<double> recorded;
    for (int run = 0; run < 3; ++run) {
        float time = 0;
        QByteArray msg;
        int score = 0;
        runUnderCtrl("loop", 1.0f, 32, &time, &msg, &score);
        recorded.push_back(time);
    }
    std::printf("CPU-bound program, limit 1 s: recorded time %.3f s (median of 3; target: at most 1.6 s)\n",
                median(recorded));
    return 0;
}
