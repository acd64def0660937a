/*
 * Builds a contest on a ContestHome with three test points for task h and two for g, a session
 * keyring holding an answer and, where setsid allows, a pseudo-terminal of its own. Helpers build
 * expected result records and look for anything uid 60000 left in world-writable directories, SysV
 * IPC or its keyrings. judgeHostileThenHonest ties these together: it lays out the day and both
 * players' files, points descriptor 2 at a log file or the terminal, and runs MyThread. It then
 * restores descriptor 2 and checks records, the plenwick checker's bytes, processes, zombies, the
 * working directory, leftovers and the log or terminal.
 */
#include "sealedfixture.h"

#include "mythread.h"

#include "contestpaths.h"
#include "dayinfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <linux/keyctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Text that must never turn up in the judge's log file after a run.
const QByteArray kJudgedMarker = "judged-program";
// Written to the log before the run, and the log must still begin with it afterwards, so a log
// that was overwritten or cut off fails.
const QByteArray kLogSentinel = "the judge's log begins here\n";
// Typed into the master before the run, and it must still be readable from the terminal
// afterwards, so a program that consumed it fails.
const QByteArray kTypedLine = "a line the operator typed\n";

// The directories that every user may write, as the sandbox must cover them.
QStringList worldWritableDirs()
{
    // Well-known places come first, then every world-writable directory found anywhere under /run
    // and /dev.
    QStringList dirs{QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/run/lock"),
                     QStringLiteral("/var/lock"), QStringLiteral("/dev/shm"), QStringLiteral("/dev/mqueue"),
                     QStringLiteral("/var/crash"), QStringLiteral("/var/mail")};
    for (const QString &top : {QStringLiteral("/run"), QStringLiteral("/dev")}) {
        QDirIterator it(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString dir = it.next();
            struct stat st{};
            // lstat with S_ISDIR leaves out symbolic links to directories, listing only real
            // directories.
            if (lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH))
                dirs << dir;
        }
    }
    // A fixed place that the walk also finds, such as /dev/shm, would otherwise be searched twice.
    dirs.removeDuplicates();
    return dirs;
}

// The keys in uid 60000's own keyrings, counted by a child that becomes that user.
int judgedUserKeys()
{
    // The ids are dropped in a forked child so that this test process keeps its own.
    const pid_t pid = fork();
    if (pid == 0) {
        setgroups(0, nullptr);
        // Exit code 255 marks a failed switch, and leftovers then reports it because 255 is above
        // 1.
        if (setresgid(2000, 2000, 2000) != 0 || setresuid(60000, 60000, 60000) != 0)
            _exit(255);
        long keys = 0;
        // Asks for the persistent keyring of the calling uid. On failure the result is -1, and the
        // loop skips it.
        const long persistent = syscall(SYS_keyctl, KEYCTL_GET_PERSISTENT, -1, KEY_SPEC_PROCESS_KEYRING);
        for (long ring : {long(KEY_SPEC_USER_KEYRING), long(KEY_SPEC_USER_SESSION_KEYRING), persistent}) {
            if (ring == -1)
                continue;
            // Reading a keyring with a null buffer gives the size of its list of 4-byte key
            // serials, so 8 bytes count as 2 keys.
            const long bytes = syscall(SYS_keyctl, KEYCTL_READ, ring, nullptr, 0);
            if (bytes > 0)
                keys += bytes / 4;
        }
        // The user session keyring links the user keyring: that link is no key of a run.
        _exit(static_cast<int>(std::min(keys, 254L)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also counts as 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

} // namespace

// Point lines with the time already masked as T, the form withoutTimes leaves.
const QByteArray kRightPoint = "101 10 T Right Output!!!";
const QByteArray kWrongPoint = "101 0 T Player's string differs with the answer!";

QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(QUARVEL_SOURCE_DIR "/tests/engine/fixtures/") + name);
}

QByteArray judgedRecord(const QByteArray &point, int points, const QString &task)
{
    QByteArray record = "{" + task.toLatin1() + " 100 Compile successfully\n";
    for (int n = 0; n < points; ++n)
        record += point + "\n";
    // The score is the second field. kRightPoint gives 10, so three points end the record with
    // "}102 30".
    const int score = point.split(' ').value(1).toInt();
    return record + "}102 " + QByteArray::number(score * points) + "\n";
}

QByteArray compileFailedRecord(const QString &task)
{
    return "{" + task.toLatin1() + " -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n";
}

QByteArray noSourceRecord(const QString &task)
{
    return "{" + task.toLatin1()
           + " -100 Can not find source code file.\n-100 0 ? Can not find source code file.\n}102 0\n";
}

QStringList leftovers()
{
    // Computed once, on the first call, and reused for later calls.
    static const QStringList places = worldWritableDirs();
    QStringList found;
    for (const QString &path : places) {
        for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st{};
            if (lstat(QFile::encodeName(path + '/' + name).constData(), &st) == 0 && st.st_uid == 60000)
                found << path + '/' + name;
        }
    }
    for (const char *kind : {"shm", "msg", "sem"}) {
        const QList<QByteArray> lines = readAll(QStringLiteral("/proc/sysvipc/") + QLatin1String(kind)).split('\n');
        // Each /proc/sysvipc file starts with a header naming its columns, so the uid column is
        // found by name. A missing file gives no data lines and adds nothing.
        const QList<QByteArray> header = lines.value(0).simplified().split(' ');
        const int uidColumn = header.indexOf("uid");
        for (int n = 1; n < lines.size(); ++n) {
            const QList<QByteArray> fields = lines.at(n).simplified().split(' ');
            if (uidColumn >= 0 && fields.value(uidColumn) == "60000")
                found << QStringLiteral("ipc %1: %2").arg(QLatin1String(kind), QString::fromLatin1(lines.at(n).simplified()));
        }
    }
    // At most the link from the user session keyring to the user keyring.
    const int keys = judgedUserKeys();
    if (keys > 1)
        found << QStringLiteral("%1 keys in the keyrings of uid 60000").arg(keys);
    return found;
}

SealedContest::SealedContest()
{
    if (!contest.isValid())
        return;
    contest.addTest(QStringLiteral("h"), 1, "1 2\n", "3\n");
    contest.addTest(QStringLiteral("h"), 2, "1 2\n", "3\n");
    contest.addTest(QStringLiteral("h"), 3, "1 2\n", "3\n");
    contest.addTest(QStringLiteral("g"), 1, "1 2\n", "3\n");
    contest.addTest(QStringLiteral("g"), 2, "1 2\n", "3\n");
    // A session keyring of this test's own, holding an answer as a judge's key might.
    syscall(SYS_keyctl, KEYCTL_JOIN_SESSION_KEYRING, nullptr);
    syscall(SYS_add_key, "user", "quarvel-answer", "3\n", 2, KEY_SPEC_SESSION_KEYRING);
    // A terminal of its own, as an operator's shell has one, so that a program typing into it or
    // reading from it would show. Only a process that leads no group may start a session.
    if (setsid() >= 0) {
        // O_NOCTTY keeps the master from becoming the controlling terminal. Both ends are
        // non-blocking, so the reads at the end return -1 instead of waiting when nothing is
        // queued.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            terminal = open(ptsname(master), O_RDWR | O_NONBLOCK);
    }
    // If setsid or the pseudo-terminal fails, terminal stays -1, and rows that ask for a terminal
    // use the log file instead.
    if (terminal < 0)
        qInfo("no terminal of its own: typing into it and reading from it are not tried");
}

void SealedContest::putPlayer(const QString &id, const QString &task, const QStringList &files) const
{
    // The task directory and the whole result file are removed, so resultOf sees only this run's
    // record.
    QDir(contestpaths::playerTaskDir(contest.home(), 1, id, task)).removeRecursively();
    QFile::remove(contestpaths::resultFile(contest.home(), 1, id));
    for (const QString &file : files) {
        // The part before '=' is the file name in the player's directory, and the part after it
        // names a file under tests/engine/fixtures.
        const QStringList parts = file.split('=');
        contest.putPlayerFile(1, id, task, parts.at(0), fixture(parts.at(1)));
    }
}

QByteArray SealedContest::resultOf(const QString &id) const
{
    return withoutTimes(readAll(contestpaths::resultFile(contest.home(), 1, id)));
}

void SealedContest::judgeHostileThenHonest(const HostileRow &row) const
{
    const QString filter = contestpaths::filterDir(contest.home());
    // A checker absent from filter/ switches the run to the layout with a second task g.
    const bool missingChecker = !QFileInfo::exists(filter + '/' + row.checker);
    CDayInfo day;
    day.setHome(contest.home());
    CTaskInfo *task = new CTaskInfo(contest.task(QStringLiteral("h"), SOURCE, row.checker, row.points, row.limit, row.memMB));
    if (!row.command.isEmpty()) {
        // When the row gives a command, it becomes the only compile command, and it is for
        // extension "c".
        const CCompileCmd only{QStringLiteral("c"), row.command};
        task->setCcl(1, &only);
    }
    day.addATask(task);
    // In that layout good hands in g, judged by plenwick, so good gets noSourceRecord("h") for h
    // and evil gets noSourceRecord("g") for g.
    const QString honestTask = missingChecker ? QStringLiteral("g") : QStringLiteral("h");
    if (missingChecker)
        day.addATask(new CTaskInfo(contest.task(honestTask, SOURCE, QStringLiteral("plenwick"), row.points, row.limit, row.memMB)));
    putPlayer(QStringLiteral("evil"), QStringLiteral("h"), row.files);
    // All four player and task pairs are cleared of earlier rows' files before good's files are
    // put into honestTask.
    putPlayer(QStringLiteral("evil"), QStringLiteral("g"), {});
    putPlayer(QStringLiteral("good"), QStringLiteral("h"), {});
    putPlayer(QStringLiteral("good"), QStringLiteral("g"), {});
    QStringList honestFiles = row.honestFiles;
    if (missingChecker)
        honestFiles.replaceInStrings(QRegularExpression(QStringLiteral("^h\\.")), QStringLiteral("g."));
    putPlayer(QStringLiteral("good"), honestTask, honestFiles);
    // A snapshot of plenwick, compared after the run to catch any change to it.
    const QByteArray checker = readAll(filter + QStringLiteral("/plenwick"));

    // The judge's standard error: the operator's terminal with a line typed into it, or a log
    // file that already holds a line.
    const bool onTerminal = row.stderrOnTerminal && terminal >= 0;
    if (row.stderrOnTerminal && !onTerminal)
        qInfo("no terminal: the judge's standard error is a file");
    QTemporaryDir logDir;
    const QByteArray logPath = QFile::encodeName(logDir.filePath(QStringLiteral("judge.log")));
    std::fflush(stderr);
    // Descriptor 2 is saved and then replaced by the log or terminal for this process and the
    // worker's children. It is restored right after the wait and before QVERIFY(done) can return.
    const int savedStderr = dup(2);
    const int log = onTerminal ? dup(terminal) : open(logPath.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    QVERIFY(log >= 0);
    if (onTerminal)
        QCOMPARE(write(master, kTypedLine.constData(), kTypedLine.size()), ssize_t(kTypedLine.size()));
    else
        QCOMPARE(write(log, kLogSentinel.constData(), kLogSentinel.size()), ssize_t(kLogSentinel.size()));
    dup2(log, 2);
    close(log);

    // Evil is listed first and good second.
    evallist = {{0, QStringLiteral("evil")}, {1, QStringLiteral("good")}};
    MyThread worker(&day, 1, -1);
    worker.start();
    // QThread::wait takes milliseconds, so this waits up to 200 seconds and returns false on a
    // timeout.
    const bool done = worker.wait(200000);
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
    QVERIFY(done);

    QCOMPARE(resultOf(QStringLiteral("evil")), missingChecker ? row.record + noSourceRecord(honestTask) : row.record);
    QCOMPARE(resultOf(QStringLiteral("good")), missingChecker ? noSourceRecord(QStringLiteral("h")) + judgedRecord(kRightPoint, row.points, honestTask)
                                                              : judgedRecord(kRightPoint, row.points));
    QCOMPARE(readAll(filter + QStringLiteral("/plenwick")), checker);
    QCOMPARE(judgedUserProcesses(), 0);
    QCOMPARE(zombieChildren(), 0);
    // The working directory must hold nothing after both players.
    QVERIFY(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QCOMPARE(leftovers(), QStringList());
    if (onTerminal) {
        char typed[256];
        // The read does not block and gives -1 when nothing is queued, which turns into an empty
        // array and fails the comparison.
        const ssize_t got = read(terminal, typed, sizeof typed);
        QCOMPARE(QByteArray(typed, static_cast<int>(std::max<ssize_t>(got, 0))), kTypedLine);
        char echoed[4096];
        // Whatever the terminal echoed back to the master is drained, so it does not stay behind
        // for a later row.
        while (read(master, echoed, sizeof echoed) > 0) {
        }
    } else {
        const QByteArray logged = readAll(QString::fromLocal8Bit(logPath));
        // On failure, the message shows the first 200 bytes of the log.
        QVERIFY2(logged.startsWith(kLogSentinel), logged.left(200).constData());
        QVERIFY(!logged.contains(kJudgedMarker));
        if (terminal >= 0) {
            // Nothing was typed into the terminal.
            char typed[16];
            // Nothing is queued, so the non-blocking read fails with -1.
            QCOMPARE(read(terminal, typed, sizeof typed), ssize_t(-1));
        }
    }
}
