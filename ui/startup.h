#ifndef QUARVEL_UI_STARTUP_H
#define QUARVEL_UI_STARTUP_H

#include "model/userdirs.h" // username and dialogStartDir, shared with the printed reports

#include <QString>

// The program's own directory, ending in "/"; its "filter" subdirectory holds the checker programs
// that every new contest receives. Set by main.
extern QString g_directory;

// The directory part of the path the program was started by: up to and including its last "/",
// empty when it has none.
QString programDirectory(const QString &startPath);
// programDirectory made absolute against the current directory, ending in "/". The judging run
// changes the current directory later, so the start path is resolved once, at start-up.
QString absoluteProgramDirectory(const QString &startPath);

#endif
