#ifndef QUARVEL_TESTS_ENGINE_SEALEDFIXTURE_H
#define QUARVEL_TESTS_ENGINE_SEALEDFIXTURE_H

// Players judged by the real worker where judged code runs as uid 60000 (the tests run as root, as
// CI does): a contest whose task "h" has test points of input "1 2" and answer 3, a hostile
// player and an honest one after it in the same run, and what a run could leave behind anywhere
// that uid 60000 could write.

#include "enginefixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

QByteArray fixture(const QString &name);

// The record of task h compiled and judged, one line per test point (each of them `point`).
QByteArray judgedRecord(const QByteArray &point, int points = 1, const QString &task = QStringLiteral("h"));
// The point lines of a right and of a wrong answer, and the record of a failed compile.
extern const QByteArray kRightPoint;
extern const QByteArray kWrongPoint;
QByteArray compileFailedRecord(const QString &task = QStringLiteral("h"));
QByteArray noSourceRecord(const QString &task);

// Entries of uid 60000 in every directory that any user may write (those the judged user could
// reach on this machine), its SysV IPC objects, and the keys in its own keyrings.
QStringList leftovers();

// One hostile player judged before an honest one.
struct HostileRow {
    QStringList files;        // the hostile player's files of task h, as name=fixture
    QString command;          // compile command for "c" of task h, empty for the default
    float limit = 1.0f;       // time limit of task h
    int memMB = 32;           // memory limit of task h
    int points = 1;           // test points of task h
    QString checker = QStringLiteral("plenwick");
    QByteArray record;        // what the hostile player gets
    QStringList honestFiles = {QStringLiteral("h.c=sum.c")};
    bool stderrOnTerminal = false; // the judge's standard error is the operator's terminal
};

class SealedContest
{
public:
    SealedContest();
    bool isValid() const { return contest.isValid(); }
    const ContestHome &home() const { return contest; }

    // Replaces a player's files of a task, and the player's results.
    void putPlayer(const QString &id, const QString &task, const QStringList &files) const;
    QByteArray resultOf(const QString &id) const;

    // Judges the row's hostile player ("evil") and then its honest one ("good") in one run of the
    // worker. A row whose checker is not in the contest (a missing one) gets a second task "g",
    // judged with plenwick, where the honest player hands in its files instead. Compares both
    // records and everything that must hold after the run; failures are reported through QtTest.
    void judgeHostileThenHonest(const HostileRow &row) const;

private:
    ContestHome contest;
    int master = -1; // the terminal of the test's own session, where it could get one
    int terminal = -1;
};

#endif
