#ifndef QUARVEL_TESTS_FTP_FTPSERVERS_H
#define QUARVEL_TESTS_FTP_FTPSERVERS_H

// The servers the FTP tests talk to on 127.0.0.1: a real one (pyftpdlib, a process of its own) and a
// small scripted one on a thread of the test, for replies the real server never gives.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Every regular file below root, by its path relative to root, with its bytes.
QMap<QString, QByteArray> readTree(const QString &root);
// Writes the files (relative path, bytes) below root, making their directories.
bool writeTree(const QString &root, const QMap<QString, QByteArray> &files);

// Lets the server, which may run as another user, reach the tree at dir (mode 0755).
void openToServer(const QString &dir);

// A free TCP port on 127.0.0.1 at the time of asking.
quint16 freePort();
// Whether something accepts connections on 127.0.0.1:port.
bool acceptsConnections(quint16 port);

// pyftpdlib serving root read-only to one user. Started as uid 60000 when the test runs as root, so
// that directory permissions hold for it.
class PyFtpServer
{
public:
    ~PyFtpServer();
    bool start(const QString &root, const QString &user, const QString &password);
    quint16 port() const { return listenPort; }
    QString errors();

private:
    QProcess process;
    QTemporaryDir logDir; // the server's log goes to a file: an unread pipe would stall it
    quint16 listenPort = 0;
};

// The diagnostics the client writes, caught in memory.
class OutputCapture
{
public:
    OutputCapture();
    ~OutputCapture();
    FILE *stream() const { return file; }
    QString text();

private:
    char *buffer = nullptr;
    size_t size = 0;
    FILE *file = nullptr;
};

// A listing line of the long form, as servers send them.
std::string dirLine(const std::string &name);
std::string fileLine(const std::string &name, size_t size = 0);

// One control connection served from a tree held in memory: CWD, PWD, PASV, LIST, RETR and QUIT.
// The behaviour fields bend it into what the client must survive.
class FakeFtpServer
{
public:
    struct Behaviour
    {
        std::string greeting = "220 fake server ready\r\n";
        std::string loginReply = "230 Logged in\r\n";
        std::string pasvAddress = "127,0,0,1";
        int closeAfterCommands = -1; // the control connection closes after that many commands
        bool silent = false;         // sends nothing at all and waits for the client to go
        bool stallListing = false;   // accepts the data connection of a listing and sends nothing
        bool refuseAbsoluteCwd = false;
        std::string selfContaining;  // a directory name that every directory contains, endlessly
    };

    FakeFtpServer();
    ~FakeFtpServer();
    quint16 port() const { return listenPort; }

    // Serves one session on its own thread with the listings (by server path) and files (by path).
    void serve(Behaviour behaviour, std::map<std::string, std::string> listings,
               std::map<std::string, std::string> files);
    // Waits for the session to end; the commands it received, CR LF removed.
    std::vector<std::string> finish();

private:
    void session();
    std::string resolve(const std::string &path) const;

    int listener = -1;
    quint16 listenPort = 0;
    std::thread worker;
    Behaviour how;
    std::map<std::string, std::string> dirs;
    std::map<std::string, std::string> data;
    std::string cwd = "/";
    std::vector<std::string> received;
};

#endif
