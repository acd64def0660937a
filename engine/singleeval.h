#ifndef QUARVEL_ENGINE_SINGLEEVAL_H
#define QUARVEL_ENGINE_SINGLEEVAL_H

// Judging one task of one player: finding and compiling the source, running each test point under
// the time and memory limits, calling the checker and writing the task's record of the result file.
//
// Everything here runs on the judging worker thread with the working directory (the contest's tmp)
// as the current directory and the player's files for the task already copied into it.

#include <QByteArray>

#include <atomic>
#include <cstdio>

#include <sys/resource.h>

class CTaskInfo;

// Result codes of the result file: header codes, point codes and the end-line marker.
namespace evalcode {
constexpr int CompileOk = 100;
constexpr int NoSource = -100;
constexpr int CompileFailed = -101;
constexpr int Judged = 101;
constexpr int EndMarker = 102;
constexpr int TimeOut = -103;
constexpr int NoScoreFile = -105;
constexpr int EngineError = -106;
constexpr int MemoryLimit = -108;
} // namespace evalcode

// The fixed score file that every checker writes.
inline constexpr char kScoreFile[] = "/tmp/_eval.score";

// The longest message of a test point, in bytes.
constexpr int kMessageMax = 1023;

// Real-time bounds: a compile command, a checker call, and a judged program (twice the time limit
// plus this much) that spends its time waiting rather than computing.
constexpr int kCompileSeconds = 60;
constexpr int kCheckerSeconds = 10;
constexpr float kIdleGraceSeconds = 1.0f;

// Process of the judged program of the current run (0 before the first); the SIGALRM handler stops it.
extern std::atomic<int> userprogrampid;
// Resource usage from the last wait for the judged program.
extern struct rusage ruse;
// Wait status of the last judged program or checker.
extern int exitstatus;

// callfilter's result for a checker stopped after kCheckerSeconds.
constexpr int kFilterTimedOut = -2;

// Judges a source task and writes its whole record to f; stores the task total. Returns 0 only
// when f is null.
int evalSourceCode(FILE *f, CTaskInfo *task, int *total);
// Judges an answer-file task and writes its whole record to f; returns 0 without writing when f is null.
int evalResultFile(FILE *f, CTaskInfo *task, int *total);
// Copies the checker, judges test points 1 to getSamplenum() and writes one point line each;
// stores the sum of their scores.
void TaskTest(CTaskInfo *task, FILE *f, int *total);

// Expands a compile command template: the first "%i" becomes <name>.<suffix>, the first "%o"
// becomes name. dst is left as it is when the template holds neither, and stays empty for a
// command that cannot be formed (a zero byte in it). Returns 0 when dst is null, else 1.
int GenCompCmd(QByteArray *dst, const QByteArray &name, const QByteArray &suffix,
               const QByteArray &commandTemplate);
// Runs cmd through the shell (nothing for an empty one, at most kCompileSeconds, or the bound that
// setCompileBound set); 100 when a regular file named prog can then be read, else -101. Where
// ids change the program then becomes the judge's file.
int CompileSrc(const QByteArray &prog, const QByteArray &cmd);
// Sets the real-time bound of a compile (tests shorten it); 0 or less restores kCompileSeconds.
void setCompileBound(int seconds);

// Judges test point i (from 1) of the task; returns its result code and fills score, time and msg.
int sampletest(CTaskInfo *task, int i, int *score, float *time, QByteArray *msg);
// Runs the program file prog of the working directory under the limits; returns 0, -103, -106 or
// -108 and stores the user CPU time. On 0 msg and score stay as they are.
int runUnderCtrl(const char *prog, float limit, int memMB, float *time, QByteArray *msg, int *score);

// Arms the real-time interval timer: first expiry after n seconds and 0.1 s, then every 0.5 s.
void set_ticker(int n);
// SIGALRM handler: stops the judged program so that its CPU time can be checked; past the
// real-time bound (twice the limit plus kIdleGraceSeconds) it ends the program instead.
void sig_evaluate(int);
// SIGCHLD handler: does nothing, so that children are never reaped behind the waits' backs.
void sig_child(int);

// Runs the checker filter (the path of the judge's copy) with its three arguments and its standard output on the score file;
// returns its wait status, -1 when it was not started, kFilterTimedOut when it had to be stopped.
int callfilter(const char *filter, const char *in, const char *out, const char *ans);
// Reads the score file: 0 with its first line (cut to kMessageMax bytes, or "No Score." for an
// empty file) and the number after it; -1 with "No score file." when it does not exist.
int readscorefile(QByteArray *msg, int *score);

#endif
