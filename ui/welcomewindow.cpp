// The welcome page and the contest file actions of the file and help menus.

#include "mainwindow.h"

#include "judgingrun.h"
#include "newgamedlg.h"
#include "startup.h"
#include "ui_mainwindow.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"
#include "stats/mystat.h"
#include "stats/teamstat.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Copies every regular file of from (no subdirectories, no names beginning with a dot) into to,
// replacing files of the same name and keeping the permission bits, so that programs stay
// executable. Failures are passed over.
void copyRegularFiles(const QString &from, const QString &to)
{
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const QString target = QDir(to).filePath(file.fileName());
        QFile::remove(target);
        if (QFile::copy(file.filePath(), target))
            QFile::setPermissions(target, file.permissions());
    }
}

} // namespace

void MainWindow::welcomewindowUi()
{
    connect(ui->newGameAct, &QAction::triggered, this, &MainWindow::newGameSlot);
    connect(ui->newGamePB, &QPushButton::clicked, this, &MainWindow::newGameSlot);
    connect(ui->openGameAct, &QAction::triggered, this, &MainWindow::openGameSlot);
    connect(ui->openGamePB, &QPushButton::clicked, this, &MainWindow::openGameSlot);
    connect(ui->saveGameAct, &QAction::triggered, this, &MainWindow::saveGameSlot);
    connect(ui->anotherSaveAct, &QAction::triggered, this, &MainWindow::anotherSaveSlot);
    connect(ui->aboutAct, &QAction::triggered, this, &MainWindow::aboutSlot);
    connect(ui->exitAct, &QAction::triggered, this, &QWidget::close);
    connect(ui->exitPB, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::newGameSlot()
{
    if (judgingRunActive()) {
        refuseDuringJudgingRun(this);
        return;
    }
    NewGameDlg dialog(this);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // A relative path counts from the current directory as it is now; a judging run moves the current
    // directory later, so the home is kept absolute. It is not cleaned: "missing/../home" must fail
    // as the system resolves it, and the home must name the directory that was made.
    const QString home = QDir::current().absoluteFilePath(dialog.getHomePath());
    if (!QFileInfo(home).isDir() && !QDir().mkdir(home)) {
        QMessageBox::warning(this, tr("Error!"), tr("Can not make the directory you specific!"), QMessageBox::Ok);
        return;
    }

    if (setupInfo) {
        setupInfo->saveSetupInfo();
        // Nothing may point into the contest once it is freed; the pages refill from the new one.
        delete mystat;
        mystat = nullptr;
        delete teamstat;
        teamstat = nullptr;
        curTask = nullptr;
        curItem = nullptr;
        curTaskItem = nullptr;
        delete setupInfo;
        setupInfo = nullptr;
    }

    setupInfo = new CSetupInfo;
    setupInfo->setHome(home);
    setupInfo->setContestName(dialog.getContestName());
    setupInfo->saveSetupInfo();
    adddir();
    translateToMainPage();
}

void MainWindow::openGameSlot()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Choose a file"), dialogStartDir(),
                                                      tr("Setup File ( *.cfg)"));
    if (file.isEmpty())
        return;
    if (setupInfo) {
        // There is no way to close a contest: it is saved, and opening another waits for a restart.
        setupInfo->saveSetupInfo();
        QMessageBox::warning(this, tr("Error"), tr("请关闭当前比赛!"), QMessageBox::Ok);
        return;
    }
    setupInfo = new CSetupInfo(file);
    translateToMainPage();
}

void MainWindow::saveGameSlot()
{
    if (setupInfo)
        setupInfo->saveSetupInfo();
}

void MainWindow::anotherSaveSlot()
{
    if (!setupInfo)
        return;
    // The days' home moves, and the worker forms its paths from it.
    if (judgingRunActive()) {
        refuseDuringJudgingRun(this);
        return;
    }
    setupInfo->saveSetupInfo();
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Choose a directory"), dialogStartDir(),
                                                          QFileDialog::ShowDirsOnly);
    // Cancelled: the contest stays in its home rather than moving to the root directory.
    if (dir.isEmpty())
        return;
    setupInfo->saveSetupInfo(dir);
}

void MainWindow::aboutSlot()
{
    QMessageBox::about(this, tr("关于"),
                       tr("考试评测系统 Zentrik\n单机版\n\n"
                          "程序设计竞赛的评测系统：编译并评测选手程序，统计成绩，打印成绩单。"));
}

void MainWindow::adddir()
{
    if (!setupInfo)
        return;
    const QString home = setupInfo->getHome();
    contestpaths::makeTree(home);
    copyRegularFiles(g_directory + QStringLiteral("filter"), contestpaths::filterDir(home));
}
