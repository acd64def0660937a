#ifndef QUARVEL_UI_JUDGINGRUN_H
#define QUARVEL_UI_JUDGINGRUN_H

class QWidget;

// Whether a judging run is active. Its worker reads the open contest's days and tasks without locks,
// so the contest must neither be replaced nor freed (by New or by closing the window) meanwhile.
bool judgingRunActive();

// Tells the operator that the action has to wait for the end of the judging run.
void refuseDuringJudgingRun(QWidget *parent);

#endif
