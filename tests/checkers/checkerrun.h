// Running a checker program as a real process, and what the checker tests compare its outcome with.
#ifndef QUARVEL_TESTS_CHECKERRUN_H
#define QUARVEL_TESTS_CHECKERRUN_H

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

// Each run reads its score from this one fixed path after the process ends, so two runs at the
// same time would read each other's file.
const char kScoreFile[] = "/tmp/_eval.score";

struct Messages {
    const char *wrong;
    const char *right;
};

inline const QMap<QString, Messages> &messages()
{
    // Keyed by name; each entry holds the wrong-answer and right-answer lines expected for that
    // name. The texts differ in capitalization and punctuation, so each must be matched exactly.
    static const QMap<QString, Messages> table = {
        {"plenwick", {"Player's string differs with the answer!", "Right Output!!!"}},
        {"tarsomel", {"Player's output differs with the answer!", "Right output!!!"}},
        {"quillard", {"Player's number differs with the answer!", "Right output!!!"}},
        {"bostrand", {"Player's number differs with the answer!", "Right output!!!"}},
        {"fendrake", {"Player's string differs with the answer!", "Right Output!!!"}},
        {"gorvalle", {"Player's string differs with the answer!", "Right Output!!!"}},
        {"mirrowen", {"Player's string differs with the answer", "Right Output!!!"}},
        {"hestrune", {"Player's number differs with the answer!", "Right output!!!"}},
    };
    return table;
}

struct Run {
    int exitCode = -1;
    QByteArray stdErr;
    QByteArray score;  // the score file afterwards; "<none>" when there is none
};

inline QByteArray readScoreFile()
{
    QFile file(kScoreFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

inline Run runChecker(const QString &program, const QStringList &args,
                      const QProcessEnvironment &environment =
                          QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUARVEL_FILTER_DIR "/") + program, args);
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.stdErr = process.readAllStandardError();
    run.score = readScoreFile();
    return run;
}

inline QByteArray verdict(const char *message, int score)
{
    // verdict("Right output!!!", 10) gives "Right output!!!\n10\n", the form a score file is
    // compared against.
    return QByteArray(message) + '\n' + QByteArray::number(score) + '\n';
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // QVERIFY and QCOMPARE only return from this void function on failure, so the calling test
    // goes on unless it checks QTest::currentTestFailed afterwards.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

#endif
