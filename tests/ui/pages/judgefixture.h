#ifndef QUARVEL_TESTS_UI_PAGES_JUDGEFIXTURE_H
#define QUARVEL_TESTS_UI_PAGES_JUDGEFIXTURE_H

// Real judging from the evaluation page: a contest home that the judged user can reach, with the
// real checker programs, and the operator's gestures that start a run and wait for its end.

#include "evalfixture.h"

#include "judgingrun.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace judgefixture {

// A directory below the temporary folder that the judged user (uid 60000) can reach.
inline QString reachableDir(const QTemporaryDir &scratch, const QString &name)
{
    chmod(QFile::encodeName(scratch.path()).constData(), 0755);
    const QString dir = scratch.filePath(name);
    QDir().mkpath(dir);
    chmod(QFile::encodeName(dir).constData(), 0755);
    return dir;
}

// Makes the contest tree in home and copies the built checker programs into its filter folder.
inline bool installTree(const QString &home)
{
    if (!contestpaths::makeTree(home))
        return false;
    QDirIterator checkers(QStringLiteral(QUARVEL_FILTER_DIR), QDir::Files);
    bool any = false;
    while (checkers.hasNext()) {
        const QString from = checkers.next();
        const QString to = contestpaths::filterDir(home) + '/' + checkers.fileName();
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return false;
        any = true;
    }
    return any;
}

// A C program for task that reads two numbers from <task>.in and writes expr of a and b to
// <task>.out; a null expr loops for ever.
inline QByteArray program(const QByteArray &task, const char *expr)
{
    if (!expr)
        return "int main(void){volatile long x=0;for(;;)++x;return 0;}\n";
    return "#include <stdio.h>\nint main(void){long a=0,b=0;FILE*in=fopen(\"" + task + ".in\",\"r\");FILE*out=fopen(\"" +
           task + ".out\",\"w\");if(!in||!out||fscanf(in,\"%ld %ld\",&a,&b)!=2)return 1;fprintf(out,\"%ld\\n\"," +
           expr + ");return 0;}\n";
}

inline void putTest(const QString &home, const QString &task, int i, const QByteArray &input, const QByteArray &answer)
{
    QVERIFY(pagefixture::writeFile(contestpaths::testInput(home, task, i), input));
    QVERIFY(pagefixture::writeFile(contestpaths::testAnswer(home, task, i), answer));
}

inline void putSource(const QString &home, int day, const QString &id, const QString &task, const QByteArray &text)
{
    const QString dir = contestpaths::playerTaskDir(home, day, id, task);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(pagefixture::writeFile(dir + '/' + task + ".c", text));
}

// Answers the task choice of a run with entry (0 for all tasks) and records what it offered.
inline ModalDriver::Handler chooseTasks(int entry, QStringList *offered = nullptr)
{
    return [entry, offered](QWidget *dialog) {
        auto *list = dialog->findChild<QComboBox *>(QStringLiteral("selectCB"));
        if (offered && list) {
            *offered << dialog->windowTitle() << dialog->findChild<QLabel *>(QStringLiteral("textL"))->text();
            for (int i = 0; i < list->count(); ++i)
                *offered << list->itemText(i);
        }
        if (list)
            list->setCurrentIndex(entry);
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okPB")))
            ok->click();
    };
}

// Waits for the run to end; judging a few players takes seconds.
inline bool waitForRunEnd()
{
    QElapsedTimer timer;
    timer.start();
    while (judgingRunActive() && timer.elapsed() < 120000)
        QTest::qWait(20);
    return !judgingRunActive();
}

// The record headers of a player's result file, in order.
inline QStringList recordHeaders(const QString &home, int day, const QString &id)
{
    QStringList headers;
    for (const QByteArray &line : pagefixture::readFile(contestpaths::resultFile(home, day, id)).split('\n'))
        if (line.startsWith('{'))
            headers << QString::fromLatin1(line);
    return headers;
}

} // namespace judgefixture

#endif
