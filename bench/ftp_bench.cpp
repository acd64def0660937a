// Downloads a tree of 200 files totalling 200 MB from a loopback FTP server (pyftpdlib) with the
// client, timed against curl fetching the same files from the same server in one run. Both copies
// are checked against the served tree. Prints the medians and their ratio.
//
// usage: ftp_bench <runs>

#include "ftpservers.h"
#include "myftp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 20 players × 2 tasks × 5 files gives 200 files of 1 MiB each (1 << 20 = 1048576 bytes). The
// total, 209715200 bytes, still fits in an int, so the printed size `>> 20` comes out as 200.
constexpr int kPlayers = 20;
constexpr int kTasks = 2;
constexpr int kFiles = 5;
constexpr int kFileSize = 1 << 20;
// The same credentials are given to the server, to the client and to curl's config file.
const char kUser[] = "bench";
const char kPassword[] = "bench-pass";

// Takes a copy and sorts it, then returns the element at size/2: the upper middle one when the
// count is even, so 4 values give the third smallest. Each vector needs at least one value, which
// holds because runs is clamped to at least 1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Digest of every file below root, by relative path, so that copies compare cheaply.
QMap<QString, QByteArray> digests(const QString &root)
{
    // Keys are the relative paths from readTree and values are SHA-1 hashes of the contents.
    // Comparing two such maps fails on a missing file, an extra file or any changed byte.
    QMap<QString, QByteArray> result;
    const QMap<QString, QByteArray> files = readTree(root);
    for (auto it = files.begin(); it != files.end(); ++it)
        result.insert(it.key(), QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1));
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A missing argument gives 5 runs; a non-numeric one makes atoi return 0, which is clamped to
    // 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir root;
    openToServer(root.path());
    QMap<QString, QByteArray> tree;
    QStringList paths;
    // A 32-bit linear congruential generator, wrapping through unsigned overflow, with a fixed
    // seed, so every run serves identical bytes. Each byte is taken from the top 8 bits, which
    // vary more than the low bits of such a generator.
    quint32 x = 12345;
    for (int p = 0; p < kPlayers; ++p) {
        for (int t = 0; t < kTasks; ++t) {
            for (int f = 0; f < kFiles; ++f) {
                QByteArray bytes(kFileSize, '\0');
                for (int i = 0; i < kFileSize; ++i) {
                    x = x * 1664525u + 1013904223u;
                    bytes[i] = static_cast<char>(x >> 24);
                }
                // For example, p = 7, t = 1, f = 3 gives "day1/gd-007/task1/file3.bin". Every path
                // lies under day1, the directory both clients fetch.
                const QString path = QString("day1/gd-%1/task%2/file%3.bin").arg(p, 3, 10, QChar('0')).arg(t).arg(f);
                tree.insert(path, bytes);
                paths << path;
            }
        }
    }
    if (!writeTree(root.path(), tree)) {
        std::printf("cannot write the served tree\n");
        return 1;
    }
    QMap<QString, QByteArray> expected;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        expected.insert(it.key(), QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1));
    // The expected digests are kept; the 200 MB of contents are released before any timing starts.
    tree.clear();

    PyFtpServer server;
    if (!server.start(root.path(), kUser, kPassword)) {
        std::printf("the FTP server did not start: %s\n", qPrintable(server.errors()));
        return 1;
    }
    // The client's output is sent here so that its messages neither cost console time nor mix with
    // the figures.
    FILE *devnull = std::fopen("/dev/null", "w");
    std::vector<double> client, curl;
    for (int run = 0; run < runs; ++run) {
        {
            QTemporaryDir target;
            const QString start = QDir::currentPath();
            // The client writes into the current directory, so the working directory is moved to
            // the fresh target. It is restored before the check, so nothing outside the target is
            // touched.
            QDir::setCurrent(target.path());
            GetByFTP ftp;
            ftp.setOutput(devnull);
            ftp.setServer("127.0.0.1");
            ftp.setPort(QString::number(server.port()));
            ftp.setName(kUser);
            ftp.setPass(kPassword);
            ftp.setDir("day1");
            QElapsedTimer clock;
            clock.start();
            const bool ok = ftp.getDir();
            // Only getDir is timed; the digest check after it is not.
            client.push_back(clock.nsecsElapsed() / 1e9);
            QDir::setCurrent(start);
            if (!ok || digests(target.path()) != expected) {
                std::printf("the client's copy differs from the served tree\n");
                return 1;
            }
        }
        {
            QTemporaryDir target;
            // The config is written inside the target, so it is removed right after the timing.
            // Otherwise it would count as an extra file and the digests would differ.
            // "create-dirs" lets curl make the gd-NNN/taskN directories.
            QFile config(target.path() + "/curl.cfg");
            config.open(QIODevice::WriteOnly);
            config.write(QString("user = \"%1:%2\"\nsilent\nshow-error\ncreate-dirs\n").arg(kUser, kPassword).toUtf8());
            for (const QString &path : paths)
                config.write(QString("url = \"ftp://127.0.0.1:%1/%2\"\noutput = \"%3/%2\"\n")
                                 .arg(server.port())
                                 .arg(path, target.path())
                                 .toUtf8());
            config.close();
            QElapsedTimer clock;
            clock.start();
            // execute blocks until curl exits. It returns curl's exit code, or a negative value if
            // curl cannot be started or crashes.
            const int rc = QProcess::execute("curl", {"--config", config.fileName()});
            curl.push_back(clock.nsecsElapsed() / 1e9);
            QFile::remove(config.fileName());
            if (rc != 0 || digests(target.path()) != expected) {
                std::printf("curl's copy differs from the served tree (exit code %d)\n", rc);
                return 1;
            }
        }
        std::printf("run %d: client %.3f s, curl %.3f s\n", run + 1, client.back(), curl.back());
    }
    std::fclose(devnull);
    const double c = median(client), k = median(curl);
    std::printf("%d files, %d MB: client %.3f s, curl %.3f s (medians of %d runs)\n", kPlayers * kTasks * kFiles,
                kPlayers * kTasks * kFiles * kFileSize >> 20, c, k, runs);
    // Above 1 means the client is slower than curl on the same server and files.
    std::printf("ratio client / curl: %.2f (target at most 1.5)\n", c / k);
    return 0;
}
