#include "mythread.h"

#include "processcontrol.h"
#include "singleeval.h"
#include "workarea.h"

#include "contestpaths.h"
#include "dayinfo.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

QList<_evaldata> evallist;

namespace {

// The engine hands names and paths to the system as Latin-1 bytes.
fs::path fsPath(const QString &path)
{
    return fs::path(path.toLatin1().toStdString());
}

// Removes every entry of the current directory (the working directory), whatever a judged program
// made of it; links are removed, never followed.
void emptyWorkDir()
{
    processcontrol::emptyDirectory(".");
}

// Judged code (the compile above all) must be able to read the player's files whatever their modes
// were in players/: files become 0644 (executables 0755), directories 0755. Links keep theirs.
void makeReadable(const fs::path &copy)
{
    std::error_code ec;
    const auto open = [&ec](const fs::path &path) {
        const fs::file_status st = fs::symlink_status(path, ec);
        if (fs::is_directory(st))
            fs::permissions(path, fs::perms(0755), ec);
        else if (fs::is_regular_file(st))
            fs::permissions(path, (st.permissions() & fs::perms::owner_exec) != fs::perms::none ? fs::perms(0755) : fs::perms(0644), ec);
    };
    open(copy);
    if (!fs::is_directory(fs::symlink_status(copy, ec)))
        return;
    for (fs::recursive_directory_iterator it(copy, ec), end; !ec && it != end; it.increment(ec))
        open(it->path());
}

// Copies the entries of a player's task directory whose names do not begin with a dot into the
// current directory, directories with their contents; links stay links.
void copyPlayerFiles(const fs::path &from)
{
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (name.string().rfind('.', 0) == 0)
            continue;
        std::error_code ignored;
        processcontrol::removeTree(name.c_str());
        fs::copy(it->path(), name, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                 ignored);
        makeReadable(name);
    }
}

} // namespace

MyThread::MyThread(CDayInfo *day, int dayNo, int taskIdx)
    : dayInfo(day), dayNo(dayNo), taskIdx(taskIdx)
{
}

bool MyThread::gotoDir()
{
    if (!dayInfo || dayInfo->getHome().isEmpty())
        return false;
    if (chdir(fsPath(contestpaths::tmpDir(dayInfo->getHome())).c_str()) != 0)
        return false;
    emptyWorkDir();
    return true;
}

void MyThread::run()
{
    if (!gotoDir())
        return;
    // Everything the run's compiles and programs write, on a file system of bounded size.
    const workarea::WorkArea area;
    for (int n = 0; n < evallist.size(); ++n) {
        const _evaldata &entry = evallist.at(n);
        bool ok = true;
        std::fflush(stdout);
        emit startEvalPlayer(entry.row);
        evalPlayer(entry.id, entry.row, &ok);
        emit endEvalPlayer(entry.row, ok);
    }
    emptyWorkDir();
}

void MyThread::evalPlayer(QString id, int row, bool *ok)
{
    const QString home = dayInfo->getHome();
    const fs::path resultDir = fsPath(contestpaths::resultDayDir(home, dayNo, id));
    std::error_code ec;
    fs::create_directory(resultDir.parent_path(), ec); // result/day<N>
    fs::create_directory(resultDir, ec);
    // A failure to make them shows when the result file cannot be opened.
    const QByteArray resultPath = contestpaths::resultFile(home, dayNo, id).toLatin1();

    const int first = taskIdx < 0 ? 0 : taskIdx;
    const int last = taskIdx < 0 ? dayInfo->getTaskNum() - 1 : taskIdx;
    for (int k = first; k <= last; ++k) {
        // Close-on-exec: no compiler, judged program or checker may write into the results.
        FILE *file = std::fopen(resultPath.constData(), "a+e");
        if (!file) {
            std::fprintf(stderr, "can't open %s ", resultPath.constData());
            *ok = false; // nothing of the player was judged: the page must not show success
            return;
        }
        CTaskInfo *task = dayInfo->getTaskInfo(k);
        const _com_type type = task ? task->getCommitType() : INVALID;
        if (task) {
            emptyWorkDir();
            copyPlayerFiles(fsPath(contestpaths::playerTaskDir(home, dayNo, id, task->getTaskname())));
        }
        int total = 0;
        if (type == SOURCE)
            *ok = evalSourceCode(file, task, &total) && *ok;
        else if (type == ANSWERS)
            *ok = evalResultFile(file, task, &total) && *ok;
        std::fflush(stdout);
        std::fclose(file);
        // The record is complete and the file closed: the receiver re-reads it at once.
        if (type != INVALID)
            emit evalOneTaskComplete(id, row, k, true);
    }
}
