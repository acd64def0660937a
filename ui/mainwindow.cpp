#include "mainwindow.h"

#include "centre.h"
#include "judgingrun.h"
#include "pages/statcells.h"
#include "ui_mainwindow.h"

#include "engine/mythread.h"

#include "model/setupinfo.h"
#include "stats/mystat.h"
#include "stats/regiontable.h"
#include "stats/teamstat.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

void refuseDuringJudgingRun(QWidget *parent)
{
    QMessageBox::warning(parent, MainWindow::tr("Error"), MainWindow::tr("正在评测，请等待评测结束!"),
                         QMessageBox::Ok);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui_MainWindow), setupInfo(nullptr)
{
    // The pictures are compiled into the static library, which the linker would otherwise drop.
    Q_INIT_RESOURCE(images);

    ui->setupUi(this);
    // The form adds the player table's columns in front of the sort indicator, which moves with
    // them; the table starts sorted by names, descending.
    ui->manageTB->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    collateStatTables(ui);

    // Only the screen's size counts, not where it lies on the virtual desktop.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    move(centredTopLeft(QPoint(0, 0), screen, size()));

    setWindowIcon(QIcon(QStringLiteral(":/icon.ico")));
    welcomewindowUi();
}

MainWindow::~MainWindow()
{
    // Closing is refused during a run; a window destroyed all the same must not free the contest
    // under its worker.
    if (t) {
        t->wait();
        delete t;
        t = nullptr;
    }
    // The widgets outlive this part of the window; one of them may still report (an open cell
    // editor commits its text as the window goes), and no slot of the window may run then.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete mystat;
    mystat = nullptr;
    delete teamstat;
    teamstat = nullptr;
    delete ui;
    delete setupInfo;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (judgingRunActive()) {
        refuseDuringJudgingRun(this);
        event->ignore();
        return;
    }
    const QMessageBox::StandardButton answer =
        QMessageBox::information(this, tr("Close Window"), tr("确定关闭?"), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No);
    if (answer == QMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}

void MainWindow::init_tmap()
{
    for (const RegionEntry &region : regionTable()) {
        tmap[region.code.toLower()] = region.name;
        tmap[region.code.toUpper()] = region.name;
    }
}

void MainWindow::translateToMainPage()
{
    init_tmap();
    setWindowTitle(tr("单机版"));
    ui->stackedWidget->setCurrentIndex(0);
    // The workspace pages set themselves up for the new contest, in this order: task configuration,
    // evaluation, statistics. Each wires its widgets only the first time.
    managewindowUi();
    evalwndowUi();
    statwindowUi();
}
