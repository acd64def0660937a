/*
 * Test helpers for FTP client tests: copying file trees, probing loopback ports, running pyftpdlib
 * as a child process, capturing a stdio stream in memory, and a scripted fake FTP server.
 * FakeFtpServer binds its control listener on construction. serve() stores the behaviour, listings
 * and files, then starts a thread that accepts one control connection and answers commands until
 * QUIT, a closed connection or the command limit. finish() joins that thread and returns the
 * received lines, so serve must come before finish. A passive data listener serves at most one
 * LIST or RETR and is then closed.
 */
#include "ftpservers.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Each poll waits up to ten seconds, which bounds how long a test can hang on a peer that stops
// talking.
constexpr int kServerWaitMs = 10000;

sockaddr_in loopback(quint16 port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// A listening socket on 127.0.0.1 and its port.
int listenOn(quint16 &port)
{
    // SOCK_CLOEXEC keeps the socket from being inherited by programs started with exec, such as
    // the Python server.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the kernel choose; getsockname then reads the chosen port back into addr.
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Retries on EINTR; returns false on timeout or poll error, so callers treat a silent peer like a
// closed one.
bool readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, kServerWaitMs);
    while (n < 0 && errno == EINTR);
    return n > 0;
}

int acceptOne(int listener)
{
    if (!readable(listener))
        return -1;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // Replies go out at once, as a server's would, not held back for the client's delayed ACK.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Loops because send can write only part of the text; an error or zero stops it quietly.
// MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process.
void sendText(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += n;
    }
}

// One command line without its CR LF; false when the client went away.
bool readCommand(int fd, std::string &line)
{
    line.clear();
    char c;
    for (;;) {
        // Reads one byte at a time, so bytes after the LF stay in the socket for the next command.
        if (!readable(fd) || ::recv(fd, &c, 1, 0) != 1)
            return false;
        if (c == '\n')
            break;
        line += c;
    }
    // A bare LF also ends a line; a CR just before it is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

// Maps paths relative to root to file contents; hidden files are included and files that cannot be
// opened are left out.
QMap<QString, QByteArray> readTree(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// Creates missing parent directories; stops with false at the first failure, leaving files written
// so far in place.
bool writeTree(const QString &root, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = root + "/" + it.key();
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)
            || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

// Mode 0755, so a server running as another user can enter and read the directory.
void openToServer(const QString &dir)
{
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// The port is free only as the socket closes; another process can take it before use, and start()
// tries up to three ports.
quint16 freePort()
{
    quint16 port = 0;
    const int fd = listenOn(port);
    ::close(fd);
    return port;
}

// A completed connect means something is listening on that loopback port.
bool acceptsConnections(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Asks the server to stop, kills it if it has not finished within five seconds, then waits again.
PyFtpServer::~PyFtpServer()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
}

// Up to three attempts, each on a new port. An attempt succeeds once the port accepts a
// connection; if ten seconds pass or the process exits, it is killed and the next attempt starts.
bool PyFtpServer::start(const QString &root, const QString &user, const QString &password)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        listenPort = freePort();
        QStringList args{"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(listenPort), "-d", root,
                         "-u", user, "-P", password};
        QString program = "/usr/bin/python3";
        // As root, the server is started through setpriv under a fixed unprivileged uid and gid,
        // with supplementary groups cleared.
        if (::geteuid() == 0) {
            args = QStringList{"--reuid=60000", "--regid=2000", "--clear-groups", program} + args;
            program = "setpriv";
        }
        // Output and errors both go to server.log, which errors() reads.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(logDir.filePath("server.log"));
        process.start(program, args);
        // A server that cannot be started at all ends the attempts at once.
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && process.state() == QProcess::Running) {
            if (acceptsConnections(listenPort))
                return true;
            QThread::msleep(50);
        }
        process.kill();
        process.waitForFinished(5000);
    }
    return false;
}

QString PyFtpServer::errors()
{
    QFile log(logDir.filePath("server.log"));
    log.open(QIODevice::ReadOnly);
    // Only the last 4000 bytes of the log.
    return QString::fromLocal8Bit(log.readAll().right(4000));
}

// open_memstream grows buffer as data is written; buffer and size are up to date after a flush or
// close.
OutputCapture::OutputCapture() : file(::open_memstream(&buffer, &size)) {}

OutputCapture::~OutputCapture()
{
    std::fclose(file);
    std::free(buffer);
}

QString OutputCapture::text()
{
    // The flush brings buffer and size up to date with everything written so far.
    std::fflush(file);
    return QString::fromLatin1(buffer, static_cast<int>(size));
}

std::string dirLine(const std::string &name)
{
    // A Unix ls -l style line, as the LIST replies use.
    return "drwxr-xr-x   2 judge    judge        4096 Mar 01 09:30 " + name + "\r\n";
}

std::string fileLine(const std::string &name, size_t size)
{
    return "-rw-r--r--   1 judge    judge    " + std::to_string(size) + " Mar 01 09:30 " + name + "\r\n";
}

FakeFtpServer::FakeFtpServer()
{
    listener = listenOn(listenPort);
}

FakeFtpServer::~FakeFtpServer()
{
    finish();
    ::close(listener);
}

// Any earlier session must already be joined by finish(): assigning to a joinable std::thread
// terminates the program.
void FakeFtpServer::serve(Behaviour behaviour, std::map<std::string, std::string> listings,
                          std::map<std::string, std::string> files)
{
    how = std::move(behaviour);
    dirs = std::move(listings);
    data = std::move(files);
    cwd = "/";
    received.clear();
    worker = std::thread([this] { session(); });
}

std::vector<std::string> FakeFtpServer::finish()
{
    // Joining first makes the returned command list complete.
    if (worker.joinable())
        worker.join();
    return received;
}

// With cwd /pub, "a.txt" becomes /pub/a.txt; at / it becomes /a.txt; absolute paths stay as given.
std::string FakeFtpServer::resolve(const std::string &path) const
{
    if (!path.empty() && path[0] == '/')
        return path;
    return cwd == "/" ? "/" + path : cwd + "/" + path;
}

void FakeFtpServer::session()
{
    // One control connection per serve; if none arrives within the wait, the thread just ends.
    const int ctrl = acceptOne(listener);
    if (ctrl < 0)
        return;
    std::string line;
    if (how.silent) {
        // Nothing is sent; the client's going away (or a long wait) ends the session.
        char c;
        while (readable(ctrl) && ::recv(ctrl, &c, 1, 0) == 1) {
        }
        ::close(ctrl);
        return;
    }
    sendText(ctrl, how.greeting);
    int dataListener = -1;
    // With selfContaining "x", every path starting with "/x", such as /x/x/x, counts as a
    // directory, so nested CWDs never run out.
    auto isDir = [this](const std::string &path) {
        if (dirs.count(path))
            return true;
        const std::string loop = "/" + how.selfContaining;
        return !how.selfContaining.empty() && path.compare(0, loop.size(), loop) == 0;
    };
    // A limit of 0 reads nothing. A positive n answers n commands and closes after reading command
    // n + 1. A negative limit means no limit.
    while (how.closeAfterCommands != 0 && readCommand(ctrl, line)) {
        received.push_back(line);
        if (how.closeAfterCommands >= 0 && static_cast<int>(received.size()) > how.closeAfterCommands)
            break;
        const size_t blank = line.find(' ');
        const std::string verb = line.substr(0, blank);
        const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (verb == "USER") {
            sendText(ctrl, "331 Password required\r\n");
        } else if (verb == "PASS") {
            sendText(ctrl, how.loginReply);
        } else if (verb == "TYPE") {
            sendText(ctrl, arg == "I" ? "200 Type set to I\r\n" : "504 Type not supported\r\n");
        } else if (verb == "CWD") {
            const std::string target = resolve(arg);
            // With refuseAbsoluteCwd set, only relative arguments can change the directory.
            if (isDir(target) && !(how.refuseAbsoluteCwd && !arg.empty() && arg[0] == '/')) {
                cwd = target;
                sendText(ctrl, "250 Directory changed\r\n");
            } else {
                sendText(ctrl, "550 No such directory\r\n");
            }
        } else if (verb == "PWD") {
            sendText(ctrl, "257 \"" + cwd + "\" is the current directory\r\n");
        } else if (verb == "PASV") {
            if (dataListener >= 0)
                ::close(dataListener);
            quint16 dataPort = 0;
            dataListener = listenOn(dataPort);
            // The port is split into high and low bytes: port 50000 gives 195,80, since 195 * 256
            // + 80 = 50000.
            sendText(ctrl, "227 Entering Passive Mode (" + how.pasvAddress + "," + std::to_string(dataPort / 256)
                               + "," + std::to_string(dataPort % 256) + ")\r\n");
        } else if (verb == "LIST" || verb == "RETR") {
            const std::string path = resolve(arg);
            const bool list = verb == "LIST";
            // LIST succeeds whenever PASV came first; RETR also needs the resolved path in data.
            if (dataListener < 0 || (!list && !data.count(path))) {
                sendText(ctrl, "550 Not found\r\n");
            } else {
                const int conn = acceptOne(dataListener);
                sendText(ctrl, "150 Opening data connection\r\n");
                // stallListing sends nothing and waits until the client closes the connection or
                // the wait ends.
                if (list && how.stallListing) {
                    char c;
                    while (readable(conn) && ::recv(conn, &c, 1, 0) == 1) {
                    }
                } else if (list) {
                    // LIST ignores its argument and lists cwd; operator[] makes an unknown cwd an
                    // empty listing.
                    sendText(conn, how.selfContaining.empty() ? dirs[cwd] : dirLine(how.selfContaining));
                } else {
                    sendText(conn, data[path]);
                }
                ::close(conn);
                sendText(ctrl, "226 Transfer complete\r\n");
            }
            // Each data listener serves a single LIST or RETR, so the next transfer needs a new
            // PASV.
            if (dataListener >= 0)
                ::close(dataListener);
            dataListener = -1;
        } else if (verb == "QUIT") {
            sendText(ctrl, "221 Goodbye\r\n");
            break;
        } else {
            sendText(ctrl, "502 Command not implemented\r\n");
        }
    }
    if (dataListener >= 0)
        ::close(dataListener);
    ::close(ctrl);
}
