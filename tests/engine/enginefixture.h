#ifndef QUARVEL_TESTS_ENGINE_ENGINEFIXTURE_H
#define QUARVEL_TESTS_ENGINE_ENGINEFIXTURE_H

// A contest home in a temporary directory for the engine tests, with the real checker programs in
// its filter directory, and helpers to build tasks, test data, programs and players' files.

#include "taskinfo.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Whether this test runs where judged programs really switch to uid 60000 (as root, as CI does).
bool judgedIdsReallyChange();

// Processes whose real, effective or saved uid is 60000 still alive, or left as zombies of this
// process.
int judgedUserProcesses();
// Zombies whose parent is this process.
int zombieChildren();

QByteArray readAll(const QString &path);
// A result file's text with every point line's time (after its format has been checked) as T.
QByteArray withoutTimes(const QByteArray &record);
bool writeAll(const QString &path, const QByteArray &bytes, bool executable = false);

// Compiles a C program from source text with gcc into path; true on success.
bool compileC(const QByteArray &source, const QString &path);

class ContestHome
{
public:
    // Makes the tree, puts the real checkers into filter/ and enters tmp/ as the current directory
    // (left again, to the previous one, by the destructor).
    ContestHome();
    ~ContestHome();
    ContestHome(const ContestHome &) = delete;
    ContestHome &operator=(const ContestHome &) = delete;

    bool isValid() const { return valid; }
    QString home() const;
    QString workDir() const;

    // A task of this home, with the default compile commands.
    CTaskInfo task(const QString &name, _com_type type, const QString &plug, int samples,
                   float limit = 1.0f, int memMB = 32) const;
    void addTest(const QString &task, int i, const QByteArray &input, const QByteArray &answer) const;
    void putPlayerFile(int day, const QString &id, const QString &task, const QString &file,
                       const QByteArray &bytes) const;
    // A checker of the test's own in filter/ (a shell script).
    void putFilter(const QString &name, const QByteArray &script) const;

private:
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray previousDir;
    bool valid = false;
};

// Collects what is written to descriptor 2 (also by child processes) while it lives.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    // Ends the capture and returns what was written.
    QByteArray finish();

private:
    int saved = -1;
    QTemporaryDir dir;
    QByteArray captured;
};

#endif
