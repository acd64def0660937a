#ifndef QUARVEL_MODEL_USERDIRS_H
#define QUARVEL_MODEL_USERDIRS_H

#include <QString>

// Login name of the real user id, read before main; empty when the user database has no entry.
extern QString username;

// Where the file dialogs start: "/home/" and the login name, or the home directory when the login
// name is unknown.
QString dialogStartDir();

#endif
