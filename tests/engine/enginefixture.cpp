/*
 * Sets up what the engine tests share: reading and writing files, compiling C with gcc, scanning
 * /proc for uid 60000 processes and for this process's zombies, and masking the time of point
 * lines in result records. ContestHome builds a contest tree in a temporary directory, copies the
 * listed checkers into its filter directory and changes into its working directory. Its destructor
 * changes back. StderrCapture points descriptor 2 at a file in its constructor, and finish or the
 * destructor puts it back.
 */
#include "enginefixture.h"

#include "contestpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The constructor copies these from QUARVEL_FILTER_DIR and stops at the first failed copy, which
// leaves the home invalid.
const char *const kCheckers[] = {"plenwick", "tarsomel", "quillard", "bostrand",
                                 "fendrake", "gorvalle", "mirrowen", "hestrune"};

} // namespace

bool judgedIdsReallyChange()
{
    // Only an effective uid of 0 can take on the judged uid, so anywhere else the ids never
    // change.
    return geteuid() == 0;
}

int judgedUserProcesses()
{
    int count = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString pid = it.next();
        bool numeric = false;
        // Entries whose name is not a number are not processes and are skipped.
        QFileInfo(pid).fileName().toInt(&numeric);
        if (!numeric)
            continue;
        // Real, effective or saved uid: a set-user-id program keeps only the real one.
        bool judged = false;
        for (const QByteArray &line : readAll(pid + QStringLiteral("/status")).split('\n')) {
            if (line.startsWith("Uid:")) {
                const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
                // The Uid line lists real, effective, saved and filesystem uids, and only the
                // first three are compared.
                judged = ids.value(0) == "60000" || ids.value(1) == "60000" || ids.value(2) == "60000";
            }
        }
        if (!judged)
            continue;
        const QByteArray stat = readAll(pid + QStringLiteral("/stat"));
        // The command name in parentheses may hold spaces or ')', so fields are found from the
        // last ')'. For "123 (a b) S 1", close is 8, the state 'S' is at 10 and the parent pid "1"
        // starts at 12.
        const int close = stat.lastIndexOf(')');
        if (close < 0 || close + 2 >= stat.size())
            continue;
        const char state = stat.at(close + 2);
        const int ppid = stat.mid(close + 4).split(' ').value(0).toInt();
        // A live process counts whatever its parent, while a zombie or dead one counts only if
        // this process is its unreaping parent.
        if ((state != 'Z' && state != 'X') || ppid == getpid())
            ++count;
    }
    return count;
}

int zombieChildren()
{
    int count = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QByteArray stat = readAll(it.next() + QStringLiteral("/stat"));
        const int close = stat.lastIndexOf(')');
        // Unlike the check above, this one needs a byte at close+4 so that the parent pid can be
        // read.
        if (close < 0 || close + 4 >= stat.size())
            continue;
        if (stat.at(close + 2) == 'Z' && stat.mid(close + 4).split(' ').value(0).toInt() == getpid())
            ++count;
    }
    return count;
}

QByteArray withoutTimes(const QByteArray &record)
{
    // At each line start it matches two integers and a time with three decimals, so "101 10 1.234
    // Right" becomes "101 10 T Right". A line of any other shape is left as it is, so a malformed
    // time still fails a comparison.
    static const QRegularExpression time(QStringLiteral("^(-?\\d+ -?\\d+ )\\d+\\.\\d{3} "),
                                         QRegularExpression::MultilineOption);
    return QString::fromLatin1(record).replace(time, QStringLiteral("\\1T ")).toLatin1();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes, bool executable)
{
    // Removing the file first means a new file is created rather than an existing one truncated.
    QFile::remove(path);
    QFile file(path);
    // A short write counts as failure, and the file may be left partly written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // The execute bits are added for owner, group and others only after the data is written and
    // closed.
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                            | QFileDevice::ExeOther);
    return true;
}

bool compileC(const QByteArray &source, const QString &path)
{
    // The source lies beside the output as path.c and is removed whether or not gcc succeeds.
    const QString src = path + QStringLiteral(".c");
    if (!writeAll(src, source))
        return false;
    const int rc = QProcess::execute(QStringLiteral("gcc"),
                                     {QStringLiteral("-O1"), QStringLiteral("-o"), path, src});
    QFile::remove(src);
    // QProcess::execute gives -2 when gcc cannot start and -1 on a crash, so only exit code 0
    // counts as success.
    return rc == 0;
}

ContestHome::ContestHome() : dir(new QTemporaryDir)
{
    if (!dir->isValid())
        return;
    // The judged user must be able to reach the working directory below the temporary folder.
    chmod(QFile::encodeName(dir->path()).constData(), 0755);
    // On any failure from here on, valid stays false and the current directory is left unchanged.
    if (!contestpaths::makeTree(home()))
        return;
    for (const char *checker : kCheckers) {
        const QString name = QString::fromLatin1(checker);
        if (!QFile::copy(QStringLiteral(QUARVEL_FILTER_DIR "/") + name,
                         contestpaths::filterDir(home()) + '/' + name))
            return;
    }
    char *cwd = getcwd(nullptr, 0);
    // Kept so the destructor can return here. It is set only after every earlier step succeeded,
    // so a home that failed earlier never changes directory.
    previousDir = cwd;
    free(cwd);
    valid = chdir(QFile::encodeName(workDir()).constData()) == 0;
}

ContestHome::~ContestHome()
{
    // An empty previousDir means the constructor stopped before reaching the chdir.
    if (!previousDir.isEmpty() && chdir(previousDir.constData()) != 0)
        qWarning("cannot go back to %s", previousDir.constData());
}

QString ContestHome::home() const
{
    return dir->path();
}

QString ContestHome::workDir() const
{
    return contestpaths::tmpDir(home());
}

CTaskInfo ContestHome::task(const QString &name, _com_type type, const QString &plug, int samples,
                            float limit, int memMB) const
{
    CTaskInfo t;
    t.setHome(home());
    t.setTaskname(name);
    t.setCommitType(type);
    t.setPlugname(plug);
    t.setSamplenum(samples);
    t.setTimelimit(limit);
    t.setMemlimit(memMB);
    return t;
}

// Write failures are ignored here, so a test sees them only through the judged result.
void ContestHome::addTest(const QString &task, int i, const QByteArray &input,
                          const QByteArray &answer) const
{
    writeAll(contestpaths::testInput(home(), task, i), input);
    writeAll(contestpaths::testAnswer(home(), task, i), answer);
}

void ContestHome::putPlayerFile(int day, const QString &id, const QString &task,
                                const QString &file, const QByteArray &bytes) const
{
    const QString dir = contestpaths::playerTaskDir(home(), day, id, task);
    const QString path = dir + '/' + file;
    // The file name may contain subdirectories, which are created first.
    QDir().mkpath(QFileInfo(path).path());
    writeAll(path, bytes);
}

void ContestHome::putFilter(const QString &name, const QByteArray &script) const
{
    writeAll(contestpaths::filterDir(home()) + '/' + name, script, true);
}

StderrCapture::StderrCapture()
{
    // Flushing first keeps text written before the capture out of the capture file.
    std::fflush(stderr);
    const int fd = open(QFile::encodeName(dir.filePath(QStringLiteral("stderr"))).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // If the file cannot be opened, saved stays -1, nothing is redirected and finish returns an
    // empty array.
    if (fd < 0)
        return;
    // The original descriptor 2 is kept in saved. Descriptor 2 then becomes the file for this
    // process and the children it starts, and the extra descriptor is closed.
    saved = dup(2);
    dup2(fd, 2);
    close(fd);
}

StderrCapture::~StderrCapture()
{
    finish();
}

QByteArray StderrCapture::finish()
{
    // Only the first call restores descriptor 2 and reads the file. Later calls, the destructor's
    // included, return the same bytes.
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
        captured = readAll(dir.filePath(QStringLiteral("stderr")));
    }
    return captured;
}
