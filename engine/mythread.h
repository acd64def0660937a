#ifndef QUARVEL_ENGINE_MYTHREAD_H
#define QUARVEL_ENGINE_MYTHREAD_H

// The judging worker: judges the players of evallist on one day's tasks, appending each task's
// record to the player's result file, and reports its progress by signals.

#include <QList>
#include <QString>
#include <QThread>

class CDayInfo;

// One player of a judging run.
struct _evaldata {
    int row;    // the player's row in the evaluation page's player table, sent back in every signal
    QString id; // the player id: the name of the player's directories
};

// The players of the current run, in table order; filled before the worker starts and only read by it.
extern QList<_evaldata> evallist;

class MyThread : public QThread
{
    Q_OBJECT

public:
    // taskIdx is the 0-based index of the one task to judge, or -1 for all tasks of the day;
    // dayNo counts from 1.
    MyThread(CDayInfo *day, int dayNo, int taskIdx);

    // Makes the working directory the current directory and empties it; false when the contest
    // home is empty or the directory cannot be entered.
    bool gotoDir();
    // Judges one player on the run's tasks; ok is ANDed with each judging function's result.
    void evalPlayer(QString id, int row, bool *ok);

signals:
    void startEvalPlayer(int r);
    void endEvalPlayer(int r, bool);
    void evalComplete(bool);
    void evalOneTaskComplete(QString id, int r, int taskidx, bool success);

protected:
    void run() override;

private:
    CDayInfo *dayInfo;
    int dayNo;
    int taskIdx;
};

#endif
