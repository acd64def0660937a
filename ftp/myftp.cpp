/*
 * A small FTP client that copies a remote directory tree into the current directory. The dialog's
 * setters store the settings as Latin-1 bytes cut to fixed bounds. getDir then opens the control
 * connection, reads the greeting, logs in and selects binary type, after which GetDir walks the
 * tree recursively. Each listing and each file uses a fresh passive data connection that is closed
 * after that one use. Replies accumulate in reply; a failure of either connection calls breakDown,
 * which sets broken and closes both sockets. From then on SendCommand and ReadReply refuse, so
 * every caller unwinds. Progress and errors go through print.
 */
#include "myftp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

std::string latin1(const QString &s, int limit)
{
    return s.left(limit).toLatin1().toStdString();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A port text that is wholly an integer (decimal, 0x hexadecimal or 0 octal): its low 16 bits.
bool parsePortNumber(const std::string &text, unsigned &portOut)
{
    // An optional sign comes first. "0x15" is hexadecimal 21, "021" is octal 17, and a lone "0"
    // stays decimal. Text that is only a sign or a bare "0x" is rejected, so the caller looks it
    // up as a service name instead.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned base = 10;
    if (text.size() - i > 1 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (text.size() - i > 1 && text[i] == '0') {
        base = 8;
        ++i;
    }
    if (i >= text.size())
        return false;
    unsigned value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        if (digit >= base)
            return false;
        // Masking at every step keeps the value from overflowing, and the result is the full
        // number modulo 65536: "70000" gives 4464.
        value = (value * base + digit) & 0xffffu;
    }
    // A negative number wraps around: "-1" gives 65535.
    portOut = negative ? (0x10000u - value) & 0xffffu : value;
    return true;
}

// Waits until fd is ready for events; false on a time-out or an error.
bool waitFor(int fd, short events, int timeoutMs)
{
    // A signal restarts the wait with the full time-out again.
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        // A write that returns 0 counts as failure, so the loop cannot spin without making
        // progress.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The words of a long listing line split at runs of blanks; the name is the rest of the line from the
// ninth word on, so that names with blanks keep them.
bool listingEntry(const std::string &line, std::string &type, std::string &entryName)
{
    // Leading blanks are skipped. Lines with fewer than nine words, such as a "total" line, return
    // false. For "-rw-r--r-- 1 u g 5 m d t a b" the type is "-rw-r--r--" and the name is "a b".
    size_t pos = 0;
    for (int word = 0; word < 9; ++word) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size())
            return false;
        const size_t start = pos;
        if (word == 8) {
            entryName = line.substr(start);
            return true;
        }
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            ++pos;
        if (word == 0)
            type = line.substr(start, pos - start);
    }
    return false;
}

// A remote name may become a local one only when it stays inside the current directory.
bool safeLocalName(const std::string &n)
{
    // Rejects the empty name, ".", "..", and any name with a slash, so an entry can only be
    // created directly inside the current directory.
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos;
}

// A directory given by the operator may have several levels, but none that leads upwards.
bool safeLocalPath(const std::string &path)
{
    // Every slash-separated component is compared with "..", so "a/../b" fails while "..x" passes.
    // A leading slash only adds an empty component, so the joined local path stays under the
    // parent.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// The control port defaults to the FTP service's usual number.
GetByFTP::GetByFTP() : port("21") {}

bool GetByFTP::currentDirectory(std::string &path)
{
    // The buffer doubles while getcwd reports ERANGE; any other error fails.
    std::vector<char> buffer(1024);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            path = buffer.data();
            return true;
        }
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

GetByFTP::~GetByFTP()
{
    closeData();
    closeControl();
}

void GetByFTP::setServer(const QString &s)
{
    server = latin1(s, MaxServer);
}

void GetByFTP::setPort(const QString &s)
{
    port = latin1(s, MaxPort);
}

void GetByFTP::setName(const QString &s)
{
    name = latin1(s, MaxName);
}

void GetByFTP::setPass(const QString &s)
{
    pass = latin1(s, MaxPass);
}

void GetByFTP::setDir(const QString &s)
{
    dir = latin1(s, MaxDir);
}

// Flushes after every message so progress shows at once.
void GetByFTP::print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fflush(out);
}

bool GetByFTP::SetAddress(const std::string &host, const std::string &portText, sockaddr_in *addr)
{
    std::memset(addr, 0, sizeof *addr);
    addr->sin_family = AF_INET;
    // A dotted IPv4 address is used as it is. Anything else is resolved, and the first IPv4 result
    // is taken; an empty host fails.
    if (::inet_pton(AF_INET, host.c_str(), &addr->sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
            print("unknown host: %s\n", host.c_str());
            return false;
        }
        addr->sin_addr = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    unsigned number = 0;
    // A numeric port is tried first; otherwise the text is looked up as a TCP service name.
    if (parsePortNumber(portText, number)) {
        addr->sin_port = htons(static_cast<uint16_t>(number));
        return true;
    }
    servent entry{};
    servent *result = nullptr;
    std::vector<char> buffer(4096);
    if (portText.empty()
        || ::getservbyname_r(portText.c_str(), "tcp", &entry, buffer.data(), buffer.size(), &result) != 0
        || !result) {
        print("unknown service: %s\n", portText.c_str());
        return false;
    }
    addr->sin_port = static_cast<in_port_t>(result->s_port); // already in network order
    return true;
}

int GetByFTP::ConnectAddress(const sockaddr_in &addr)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        print("In function ConnectServer:socket call failed.\n");
        return -1;
    }
    // Connected without blocking so that an unanswered connection attempt ends after the time-out.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    // EINTR is treated like EINPROGRESS: the connection goes on in the background, and the poll
    // and SO_ERROR decide. error starts as ETIMEDOUT, so a failed wait leaves rc below zero.
    int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    if (rc < 0 && (errno == EINPROGRESS || errno == EINTR)) {
        int error = ETIMEDOUT;
        socklen_t len = sizeof error;
        if (waitFor(fd, POLLOUT, timeoutMs) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0
            && error == 0)
            rc = 0;
    }
    if (rc < 0) {
        print("In function ConnectServer:connect call failed.\n");
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, flags);
    // The original flags (blocking) are restored; the readers get their time-outs from waitFor
    // instead.
    return fd;
}

int GetByFTP::ConnectServer(const std::string &host, const std::string &portText)
{
    sockaddr_in addr;
    if (!SetAddress(host, portText, &addr))
        return -1;
    return ConnectAddress(addr);
}

// Returns the line's length including its line feed, 0 when the peer closed, and -1 on a time-out,
// an error, or max bytes without a line feed. A peek that sees "220 hi\r\n230" takes only the 8
// bytes through the feed, so "230" stays for the next reply.
int GetByFTP::ReadLine(int fd, std::string &line, size_t max)
{
    line.clear();
    char buffer[256];
    for (;;) {
        if (!waitFor(fd, POLLIN, timeoutMs))
            return -1;
        const size_t want = std::min(sizeof buffer, max - line.size());
        // Looked at first and then taken up to the line feed: what follows belongs to the next reply.
        const ssize_t seen = ::recv(fd, buffer, want, MSG_PEEK);
        if (seen < 0 && errno == EINTR)
            continue;
        if (seen < 0)
            return -1;
        if (seen == 0)
            return 0;
        const void *feed = std::memchr(buffer, '\n', seen);
        const size_t take = feed ? static_cast<const char *>(feed) - buffer + 1 : seen;
        ssize_t got;
        do
            got = ::recv(fd, buffer, take, 0);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return -1;
        line.append(buffer, got);
        // When recv hands over fewer bytes than peeked, the line feed is still in the socket and
        // the loop goes on.
        if (feed && static_cast<size_t>(got) == take)
            return static_cast<int>(line.size());
        if (line.size() >= max)
            return -1;
    }
}

// Concatenates reply lines into reply. A line "NNN-" opens a multi-line reply, and any coded line
// "NNN " ends it. A line without a code ends the reply unless a multi-line reply is open. For
// "230-Welcome", "text", "230 ok" all three lines are kept and the result is true.
bool GetByFTP::ReadReply(int fd)
{
    reply.clear();
    multiLine = false;
    if (broken)
        return false;
    std::string line;
    for (;;) {
        const int n = ReadLine(fd, line, MaxLine);
        if (n == 0) {
            breakDown("the server closed the connection");
            return false;
        }
        if (n < 0) {
            breakDown("no complete reply line from the server");
            return false;
        }
        if (reply.size() + line.size() > static_cast<size_t>(MaxReply)) {
            breakDown("reply longer than 4095 bytes");
            return false;
        }
        reply += line;
        const bool coded = line.size() >= 4 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]);
        if (coded && line[3] == '-') {
            multiLine = true;
        } else if (coded && line[3] == ' ') {
            multiLine = false;
            return true;
        } else if (!multiLine) {
            return true;
        }
    }
}

bool GetByFTP::CheckCode(const std::string &text, const char *code)
{
    // Compares only the first three characters; a shorter text never matches.
    return text.compare(0, 3, code, 3) == 0;
}

bool GetByFTP::SendCommand(const char *verb, const std::string &argument)
{
    if (broken)
        return false;
    std::string line = verb;
    if (!argument.empty())
        line += ' ' + argument;
    line += "\r\n";
    // Only the verb is named: the argument may be the password.
    if (argument.find_first_of("\r\n") != std::string::npos) {
        print("%s argument holds a line break\n", verb);
        return false;
    }
    // The bound includes the terminating CRLF.
    if (line.size() > static_cast<size_t>(MaxCommand)) {
        print("%s command longer than %d bytes\n", verb, MaxCommand);
        return false;
    }
    const char *data = line.data();
    size_t left = line.size();
    while (left > 0) {
        // MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE, which would end the
        // process.
        const ssize_t n = ::send(ctrlSock, data, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            breakDown("the command could not be sent");
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

bool GetByFTP::CreateControlLink(const std::string &host, const std::string &portText)
{
    ctrlSock = ConnectServer(host, portText);
    if (ctrlSock < 0) {
        print("can't connect to %s:%s\n", host.c_str(), portText.c_str());
        return false;
    }
    // The greeting only has to arrive; its code is not checked.
    return ReadReply(ctrlSock); // the greeting, whatever its code
}

bool GetByFTP::Login(const std::string &user, const std::string &password)
{
    // USER must be answered with 331. A server that accepts the user at once with 230 is refused
    // here.
    if (!SendCommand("USER", user) || !ReadReply(ctrlSock) || !CheckCode(reply, "331")) {
        if (!broken)
            print("In function Login:User name error\n");
        return false;
    }
    if (!SendCommand("PASS", password) || !ReadReply(ctrlSock) || !CheckCode(reply, "230")) {
        if (!broken)
            print("In function Login:Password error\n");
        return false;
    }
    return true;
}

bool GetByFTP::BinaryType()
{
    // Files are copied byte for byte: the protocol's default type (ASCII) lets the server rewrite line
    // ends, which would corrupt every binary file.
    if (!SendCommand("TYPE", "I") || !ReadReply(ctrlSock))
        return false;
    if (!CheckCode(reply, "200")) {
        print("binary transfer type refused: %s", reply.c_str());
        return false;
    }
    return true;
}

bool GetByFTP::Pasv()
{
    if (!SendCommand("PASV", std::string()) || !ReadReply(ctrlSock))
        return false;
    if (!CheckCode(reply, "227")) {
        print("int Pasv() replytext: %s\n", reply.c_str());
        return false;
    }
    return true;
}

bool GetByFTP::ParsePasvReply(const std::string &text, std::string &addressOut, std::string &portOut)
{
    const size_t open = text.find('(');
    unsigned values[6];
    bool ok = CheckCode(text, "227") && open != std::string::npos;
    size_t pos = open + 1;
    for (int i = 0; ok && i < 6; ++i) {
        if (i > 0 && (pos >= text.size() || text[pos++] != ','))
            ok = false;
        unsigned value = 0;
        size_t digits = 0;
        while (ok && pos < text.size() && isDigit(text[pos]) && digits < 3) {
            value = value * 10 + (text[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || value > 255)
            ok = false;
        values[i] = value;
    }
    if (!ok) {
        print("enter passive mode error!\n");
        return false;
    }
    addressOut = std::to_string(values[0]) + '.' + std::to_string(values[1]) + '.'
                 + std::to_string(values[2]) + '.' + std::to_string(values[3]);
    portOut = std::to_string(values[4] * 256 + values[5]);
    return addressOut.size() <= static_cast<size_t>(MaxPasvAddress);
}

bool GetByFTP::OpenDataLink()
{
    std::string address, dataPort;
    if (!Pasv() || !ParsePasvReply(reply, address, dataPort))
        return false;
    // The data connection goes to the server of the control connection whatever the reply names, so
    // that a server cannot turn the client against another host or service.
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    if (::getpeername(ctrlSock, reinterpret_cast<sockaddr *>(&peer), &len) != 0)
        return false;
    char peerText[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
    if (address != peerText)
        print("passive address %s replaced by the server's address %s\n", address.c_str(), peerText);
    // The port was built from two bytes, so it is at most 65535 and fits in 16 bits.
    peer.sin_port = htons(static_cast<uint16_t>(std::stoul(dataPort)));
    dataSock = ConnectAddress(peer);
    return dataSock >= 0;
}

bool GetByFTP::Cd(const std::string &directory)
{
    if (!SendCommand("CWD", directory) || !ReadReply(ctrlSock)) {
        if (!broken)
            print("can't change to dir %s\n", directory.c_str());
        return false;
    }
    print("%s", reply.c_str());
    // Any 2xx reply counts as a successful change of directory.
    if (reply.empty() || reply[0] != '2') {
        print("can't change to dir %s\n", directory.c_str());
        return false;
    }
    return true;
}

bool GetByFTP::Pwd(bool verbose, std::string &outPath)
{
    if (!SendCommand("PWD", std::string()) || !ReadReply(ctrlSock))
        return false;
    if (verbose)
        print("%s", reply.c_str());
    // The path is the text between the first two double quotes, as in 257 "/pub" → /pub.
    const size_t first = reply.find('"');
    const size_t second = first == std::string::npos ? first : reply.find('"', first + 1);
    if (CheckCode(reply, "421") || second == std::string::npos
        || second - first - 1 > static_cast<size_t>(MaxPath)) {
        print("pwd failed\n");
        return false;
    }
    outPath = reply.substr(first + 1, second - first - 1);
    return true;
}

bool GetByFTP::List(bool verbose, std::string &listing)
{
    listing.clear();
    if (!OpenDataLink()) {
        closeData();
        return false;
    }
    // The data connection has to be set up before the command. The preliminary reply (125 or 150)
    // comes first, then the data to its end, then the completion reply, which is read only after
    // the data socket is closed.
    if (!SendCommand("LIST ", std::string()) || !ReadReply(ctrlSock)) {
        closeData();
        return false;
    }
    print(" %s", reply.c_str());
    if (!CheckCode(reply, "125") && !CheckCode(reply, "150")) {
        closeData();
        return false;
    }
    const bool read = ReadData(dataSock, listing);
    closeData();
    if (!read)
        return false;
    if (verbose)
        print("Read Data\n %s", listing.c_str());
    if (!ReadReply(ctrlSock))
        return false;
    print(" %s", reply.c_str());
    return true;
}

// Gathers the listing as whole lines. Lines longer than MaxLine are left out with a message, and
// the total number of bytes received is bounded by MaxListing.
bool GetByFTP::ReadData(int fd, std::string &listing)
{
    std::vector<char> buffer(64 * 1024);
    std::string line;
    bool skipping = false;
    // A line stays in line until its line feed arrives, even across recv calls. Once it grows past
    // MaxLine, skipping discards the rest of it up to its end.
    auto keep = [&](const char *data, size_t size, bool ended) {
        if (!skipping)
            line.append(data, size);
        if (line.size() > static_cast<size_t>(MaxLine)) {
            // An over-long line is left out; the entries after it still count.
            skipping = true;
            line.clear();
        }
        if (ended) {
            if (skipping)
                print("listing line longer than %d bytes skipped\n", MaxLine);
            else
                listing += line;
            skipping = false;
            line.clear();
        }
    };
    size_t received = 0;
    for (;;) {
        if (!waitFor(fd, POLLIN, timeoutMs)) {
            breakDown("no listing data from the server");
            return false;
        }
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            breakDown("the listing could not be read");
            return false;
        }
        if (n == 0)
            break;
        received += n;
        if (received > static_cast<size_t>(MaxListing)) {
            breakDown("listing longer than 16 MiB");
            return false;
        }
        const char *p = buffer.data();
        const char *end = p + n;
        while (p < end) {
            const char *feed = static_cast<const char *>(std::memchr(p, '\n', end - p));
            const char *stop = feed ? feed + 1 : end;
            keep(p, stop - p, feed != nullptr);
            p = stop;
        }
    }
    // A last line without its line feed still gets one, so the caller's split sees it.
    if (!line.empty() || skipping)
        keep("\n", 1, true); // a last line without its line feed
    return true;
}

void GetByFTP::Get(const std::string &fileName)
{
    if (!OpenDataLink()) {
        closeData();
        if (!broken)
            print("No such file :%s\n", fileName.c_str());
        return;
    }
    if (!SendCommand("RETR", fileName) || !ReadReply(ctrlSock)) {
        closeData();
        if (!broken)
            print("No such file :%s\n", fileName.c_str());
        return;
    }
    print("%s", reply.c_str());
    // Both preliminary replies are the protocol's: 125 when the data connection is already open.
    if (!CheckCode(reply, "150") && !CheckCode(reply, "125")) {
        print("No such file :%s\n", fileName.c_str());
        closeData();
        return;
    }
    // O_TRUNC replaces an existing local file. O_NOFOLLOW refuses to write through a symbolic link
    // at that name.
    int file = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0)
        print("can't create local file %s: %s\n", fileName.c_str(), std::strerror(errno));
    // When the local file cannot be written, the transfer is still read to its end so that its
    // completion reply is not taken for the answer to the next command.
    std::vector<char> buffer(256 * 1024);
    // The loop reads until the server closes the data connection; a time-out or read error ends
    // the session.
    for (;;) {
        if (!waitFor(dataSock, POLLIN, timeoutMs)) {
            breakDown("no file data from the server");
            break;
        }
        const ssize_t n = ::recv(dataSock, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            breakDown("the file data could not be read");
            break;
        }
        if (n == 0)
            break;
        // After a local write failure the file is closed, but the loop keeps draining the data.
        if (file >= 0 && !writeAll(file, buffer.data(), n)) {
            print("can't write local file %s: %s\n", fileName.c_str(), std::strerror(errno));
            ::close(file);
            file = -1;
        }
    }
    if (file >= 0)
        ::close(file);
    closeData();
    // The completion reply is read only after the data connection is closed.
    if (ReadReply(ctrlSock))
        print("%s", reply.c_str());
}

// Enters remote on the server, then makes or enters parent/remote locally, then asks PWD for the
// absolute server path. After each subdirectory, both sides return to this level: locally with
// chdir(local), on the server with CWD serverPath. Entries whose type starts with 'd' recurse; all
// others, links included, are fetched with Get. A subdirectory that fails without ending the
// session is passed over.
bool GetByFTP::GetDir(const std::string &remote)
{
    std::string parent;
    if (!currentDirectory(parent))
        parent.clear();
    if (!Cd(remote)) {
        print("get dir %s info failed\n", remote.c_str());
        return false;
    }
    const std::string local = parent + '/' + remote;
    // The local directory is made only when entering it fails, and then it must be entered.
    if (parent.empty() || local.size() > static_cast<size_t>(MaxPath) || !safeLocalPath(remote)
        || (::chdir(local.c_str()) != 0 && (::mkdir(local.c_str(), 0777) != 0 || ::chdir(local.c_str()) != 0))) {
        print("can't changed dir to %s\n", local.c_str());
        return false;
    }
    std::string serverPath;
    if (!Pwd(true, serverPath))
        return false;
    print("\nserver path:%s\nlocal path: %s\n", serverPath.c_str(), local.c_str());
    std::string listing;
    // A listing that fails while the session still stands leaves this level empty and counts as
    // success.
    if (!List(true, listing))
        return !broken;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        std::string line = listing.substr(start, end - start);
        start = end + 1;
        // Carriage returns are dropped, so CRLF listings split like LF ones.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        std::string type, entry;
        if (!listingEntry(line, type, entry) || !safeLocalName(entry))
            continue;
        // type is never empty here, since listingEntry found the first word before the name.
        if (type[0] == 'd') {
            print("DIR: %s \n", entry.c_str());
            GetDir(entry);
            if (broken)
                return false;
            // The rest of this level must land here: when this level cannot be entered again, on
            // either side, its walk ends.
            if (::chdir(local.c_str()) != 0) {
                print("can't changed dir to %s\n", local.c_str());
                return false;
            }
            if (!Cd(serverPath))
                return false;
        } else {
            print("FILE: %s \n", entry.c_str());
            Get(entry);
            if (broken)
                return false;
        }
    }
    return true;
}

void GetByFTP::sessionQuit()
{
    if (SendCommand("QUIT", std::string()))
        ReadReply(ctrlSock);
    closeControl();
}

bool GetByFTP::getDir()
{
    // Reset at the start of each session, so the dialog can download again after a broken one.
    broken = false;
    multiLine = false;
    reply.clear();
    print("connecting to %s:%s as user %s\n", server.c_str(), port.c_str(), name.c_str());
    if (!CreateControlLink(server, port)) {
        closeControl();
        return false;
    }
    if (!Login(name, pass)) {
        if (!broken)
            print("login refused for user %s\n", name.c_str());
        closeControl();
        return false;
    }
    if (!BinaryType()) {
        closeControl();
        return false;
    }
    const bool ok = GetDir(dir);
    // QUIT is sent only while the control connection still stands.
    if (!broken)
        sessionQuit();
    closeData();
    closeControl();
    return ok && !broken;
}

void GetByFTP::closeData()
{
    if (dataSock >= 0)
        ::close(dataSock);
    dataSock = -1;
}

void GetByFTP::closeControl()
{
    if (ctrlSock >= 0)
        ::close(ctrlSock);
    ctrlSock = -1;
}

void GetByFTP::breakDown(const char *why)
{
    // Only the first cause is reported; later calls just close whatever is still open.
    if (!broken)
        print("session ended: %s\n", why);
    broken = true;
    closeData();
    closeControl();
}
