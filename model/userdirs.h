#ifndef QUARVEL_MODEL_USERDIRS_H
#define QUARVEL_MODEL_USERDIRS_H

#include <QString>

// Login name of the real user id, read before main; empty when the user database has no entry.
extern QString username;

// Where the file dialogs start: "/home/" and the login name where that is a directory, else the
// login's home directory from the user database (root's is not below /home), else the process's
// home directory.
QString dialogStartDir();

#endif
