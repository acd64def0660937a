// Times the steps of the window on a whole contest of 2 days of 3 tasks of 20 test points, with the
// result files of every player and nothing judged, for 1000, 5000 and 20000 players: real widgets of
// the main window, shown under the offscreen platform, text cells sorted by the locale's collation.
// A step counts until its events are handled and the window is painted again. In each process every
// step is the best of Rounds rounds, each with a window of its own; each figure printed is the median
// of Processes processes, and the figures for 20000 players are set against their target.

#include "benchutil.h"

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"
#include "stats/regiontable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int Rounds = 3;
constexpr int Processes = 3;
constexpr int Sizes[] = {1000, 5000, 20000};
constexpr double TargetMs = 1000.0; // at 20000 players

// The steps in the order they run; the ones with a target are those the operator waits for.
struct Step
{
    const char *name;
    bool targeted;
};
const Step Steps[] = {
    {"open the contest", true},
    {"evaluation tab entered", false},
    {"evaluation tab, day 1 chosen", true},
    {"evaluation tab entered again", true},
    {"statistics tab entered", true},
    {"statistics task chosen", true},
};
constexpr int StepCount = int(sizeof Steps / sizeof *Steps);

class BenchWindow : public MainWindow
{
public:
    using MainWindow::setupInfo;
    using MainWindow::ui;
};

QString contestHome(const QString &root, int players)
{
    return QString("%1/contest%2").arg(root).arg(players);
}

// Ids of every region in turn ("GD-00017"), and names of two or three common characters.
QStringList playerIds(int players)
{
    const QVector<RegionEntry> &regions = regionTable();
    QStringList ids;
    for (int p = 0; p < players; ++p)
        ids << QString("%1-%2").arg(regions.at(p % regions.size()).code).arg(p, 5, 10, QChar('0'));
    return ids;
}

QString playerName(int p)
{
    static const QString family = QString::fromUtf8("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    static const QString given = QString::fromUtf8("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    QString name = family.at(p % family.size());
    name += given.at(p / family.size() % given.size());
    if (p % 3)
        name += given.at(p / 7 % given.size());
    return name;
}

// The contest files of every size under root, written through the model as a saved contest.
bool writeContests(const QString &root)
{
    for (int players : Sizes) {
        const QString home = contestHome(root, players);
        CSetupInfo setup;
        setup.setHome(home);
        setup.setContestName(QString::fromUtf8("基准赛"));
        bench::addContestDays(setup);
        const QStringList ids = playerIds(players);
        CPlayerInfo registry;
        for (int p = 0; p < players; ++p)
            registry.addPlayerInfo(ids.at(p), playerName(p));
        setup.setPlayerInfo(&registry);
        if (!QDir().mkpath(home) || !contestpaths::makeTree(home) || !setup.saveSetupInfo(home) || !bench::writeResults(home, ids))
            return false;
    }
    return true;
}

// Lets the window handle what the step left (deferred layouts and resizes) and paints it.
void settle(QWidget &window)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
}

template <typename F>
double timed(QWidget &window, F step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    settle(window);
    return timer.nsecsElapsed() / 1e6;
}

// One round on a new window: the steps of Steps, in order, each one's time in ms.
std::vector<double> round(const QString &home)
{
    std::vector<double> ms;
    auto *w = new BenchWindow;
    w->show();
    settle(*w);
    Ui_MainWindow &ui = *w->ui;
    ms.push_back(timed(*w, [&] {
        // What Open does once its file dialog is answered.
        w->setupInfo = new CSetupInfo(contestpaths::setupFile(home));
        QMetaObject::invokeMethod(w, "translateToMainPage");
    }));
    ms.push_back(timed(*w, [&] { ui.tabWidget->setCurrentIndex(1); }));
    ms.push_back(timed(*w, [&] { ui.evaldaySB->setValue(1); }));
    ui.tabWidget->setCurrentIndex(0);
    settle(*w);
    ms.push_back(timed(*w, [&] { ui.tabWidget->setCurrentIndex(1); }));
    ms.push_back(timed(*w, [&] { ui.tabWidget->setCurrentIndex(2); }));
    ui.statWS->setCurrentWidget(ui.taskpage);
    settle(*w);
    ms.push_back(timed(*w, [&] { ui.stattaskCB->setCurrentIndex(1); }));
    delete w;
    return ms;
}

// The child: the best of Rounds rounds of each step, one line per size: the size, then the figures.
int measure(const QString &root, const QList<int> &sizes)
{
    for (int players : sizes) {
        std::vector<double> best(StepCount, 1e300);
        for (int r = 0; r < Rounds; ++r) {
            const std::vector<double> ms = round(contestHome(root, players));
            for (int s = 0; s < StepCount; ++s)
                best[s] = std::min(best[s], ms[s]);
        }
        std::printf("%d", players);
        for (double ms : best)
            std::printf(" %.3f", ms);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // For profiling one step or size alone: --write DIR keeps the contests in DIR, and --child DIR
    // [players...] measures there.
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == "--write")
        return writeContests(args.at(2)) ? 0 : 1;
    if (args.size() >= 3 && args.at(1) == "--child") {
        QList<int> sizes;
        for (const QString &size : args.mid(3))
            sizes << size.toInt();
        return measure(args.at(2), sizes.isEmpty() ? QList<int>(std::begin(Sizes), std::end(Sizes)) : sizes);
    }

    QTemporaryDir root;
    if (!root.isValid() || !writeContests(root.path())) {
        std::fprintf(stderr, "cannot write the contests\n");
        return 1;
    }
    // Qt takes the collation from the environment (LC_ALL=zh_CN.UTF-8 in bench/pages).
    const char *collation = std::setlocale(LC_COLLATE, nullptr);
    std::printf("platform %s, collation %s; each figure the median of %d processes, each the best of %d rounds\n",
                qPrintable(QApplication::platformName()), collation ? collation : "?", Processes, Rounds);

    // figures[size][step]: one value per process
    std::map<int, std::vector<std::vector<double>>> figures;
    for (int process = 0; process < Processes; ++process) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--child", root.path()});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "a measuring process failed\n");
            return 1;
        }
        QTextStream lines(child.readAllStandardOutput());
        for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
            const QStringList fields = line.split(' ');
            std::vector<std::vector<double>> &steps = figures[fields.at(0).toInt()];
            steps.resize(StepCount);
            for (int s = 0; s < StepCount && s + 1 < fields.size(); ++s)
                steps[s].push_back(fields.at(s + 1).toDouble());
        }
    }

    std::printf("%-30s", "ms");
    for (int players : Sizes)
        std::printf(" %9d", players);
    std::printf(" %11s %11s   %s\n", "1k->5k", "5k->20k", "target at 20000");
    bool met = true;
    for (int s = 0; s < StepCount; ++s) {
        std::printf("%-30s", Steps[s].name);
        double ms[3];
        for (int k = 0; k < 3; ++k)
            std::printf(" %9.1f", ms[k] = median(figures[Sizes[k]][s]));
        std::printf(" %11.2f %11.2f", ms[1] / ms[0], ms[2] / ms[1]);
        if (Steps[s].targeted) {
            const bool ok = ms[2] < TargetMs;
            met = met && ok;
            std::printf("   under %.0f ms: %s", TargetMs, ok ? "met" : "missed");
        }
        std::printf("\n");
    }
    std::printf("growth for 5 times the players (1k->5k) and 4 times (5k->20k); linear: 5.00 and 4.00\n");
    return met ? 0 : 1;
}
