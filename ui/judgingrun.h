#ifndef QUARVEL_UI_JUDGINGRUN_H
#define QUARVEL_UI_JUDGINGRUN_H

class MyThread;
class QWidget;

// The worker of the active judging run, the one of the process; null while no run is active.
// Started and deleted by the evaluation page.
extern MyThread *t;

// Whether a judging run is active (t is set). Its worker reads the open contest's days and tasks without locks,
// so the contest must neither be replaced nor freed (by New or by closing the window) meanwhile.
bool judgingRunActive();

// Tells the operator that the action has to wait for the end of the judging run.
void refuseDuringJudgingRun(QWidget *parent);

#endif
