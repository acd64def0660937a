#ifndef QUARVEL_FTP_MYFTP_H
#define QUARVEL_FTP_MYFTP_H

#include <QString>

#include <cstdio>
#include <string>

struct sockaddr_in;

// Downloads one directory tree from an FTP server into the current directory: a control connection
// with USER/PASS, then CWD, PWD and LIST per directory and RETR per file, each listing and file over
// a passive data connection of its own. IPv4 only, blocking calls with a time-out of inactivity.
// Progress and problems go as lines to the output (standard output unless set); the password never
// appears there.
class GetByFTP
{
public:
    // Byte limits of the parameters, of a command line (CR LF included), a reply line (line feed
    // included), a whole reply, a path (local or from PWD), a passive reply's address, and a listing.
    static constexpr int MaxServer = 99;
    static constexpr int MaxPort = 19;
    static constexpr int MaxName = 49;
    static constexpr int MaxPass = 99;
    static constexpr int MaxDir = 511;
    static constexpr int MaxCommand = 99;
    static constexpr int MaxLine = 199;
    static constexpr int MaxReply = 4095;
    static constexpr int MaxPath = 511;
    static constexpr int MaxPasvAddress = 31;
    static constexpr int MaxListing = 16 << 20;
    static constexpr int DefaultTimeoutMs = 30000;

    GetByFTP();
    GetByFTP(const GetByFTP &) = delete;
    GetByFTP &operator=(const GetByFTP &) = delete;
    ~GetByFTP();

    // Each stores the Latin-1 form of the text ("?" for other characters), cut to its limit.
    void setServer(const QString &s);
    void setPort(const QString &s);
    void setName(const QString &s);
    void setPass(const QString &s);
    void setDir(const QString &s);

    const std::string &getServer() const { return server; }
    const std::string &getPort() const { return port; }
    const std::string &getName() const { return name; }
    const std::string &getDirName() const { return dir; }

    // Where the diagnostic lines go; the caller keeps the stream.
    void setOutput(FILE *stream) { out = stream; }
    // How long connecting, or waiting for any reply or data, may take before the session gives up.
    void setTimeout(int milliseconds) { timeoutMs = milliseconds; }

    // One whole session: connect, log in, download dir into the current directory, quit. True when
    // the remote directory could be entered and its local counterpart made or entered, and the
    // session did not break down; entries that could not be fetched leave it true.
    bool getDir();

    // The process's current directory at any length; false when it cannot be read.
    static bool currentDirectory(std::string &path);

    // The text of the last reply read.
    const std::string &getReply() const { return reply; }

    // Fills an IPv4 address from a host text (dotted address or host name) and a port text (decimal,
    // 0x hexadecimal, 0 octal, or a TCP service name); false, with its line, when either is unknown.
    bool SetAddress(const std::string &host, const std::string &portText, sockaddr_in *addr);
    // The address and port of a 227 reply, as the texts h1.h2.h3.h4 and p1*256+p2.
    bool ParsePasvReply(const std::string &text, std::string &addressOut, std::string &portOut);

private:
    // A connected TCP socket to addr, or -1.
    int ConnectAddress(const sockaddr_in &addr);
    int ConnectServer(const std::string &host, const std::string &portText);
    // One line, its line feed included, without reading past it: its length, 0 when the peer closed,
    // -1 on an error, a time-out, or a line not ended within max bytes.
    int ReadLine(int fd, std::string &line, size_t max);
    bool ReadReply(int fd);
    static bool CheckCode(const std::string &text, const char *code);
    bool SendCommand(const char *verb, const std::string &argument);
    bool CreateControlLink(const std::string &host, const std::string &portText);
    bool Login(const std::string &user, const std::string &password);
    // TYPE I, so that files arrive unchanged.
    bool BinaryType();
    bool Pasv();
    bool OpenDataLink();
    bool Cd(const std::string &directory);
    bool Pwd(bool verbose, std::string &outPath);
    bool List(bool verbose, std::string &listing);
    bool ReadData(int fd, std::string &listing);
    void Get(const std::string &fileName);
    bool GetDir(const std::string &remote);
    void sessionQuit();

    void closeData();
    void closeControl();
    // A breakdown ends the session: no further command is sent.
    void breakDown(const char *why);
    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));

    std::string reply;
    bool multiLine = false;
    int ctrlSock = -1;
    int dataSock = -1;
    bool broken = false;
    std::string server;
    std::string port;
    std::string name;
    std::string pass;
    std::string dir;
    FILE *out = stdout;
    int timeoutMs = DefaultTimeoutMs;
};

#endif
