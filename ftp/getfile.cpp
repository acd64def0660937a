/*
 * A dialog that passes the text of each edit to its FTP client as it changes. On the get button it
 * runs one download into the players directory of the contest in setupInfo. getSlot saves the
 * current directory, enters the target and runs the whole session through getDir, which writes
 * relative to the current directory. It then reports the outcome in a message box and returns to
 * the saved directory.
 */
#include "getfile.h"

#include "contestpaths.h"
#include "myftp.h"
#include "setupinfo.h"
#include "ui_getfile.h"

#include <QFile>
#include <QMessageBox>

#include <cstdio>
#include <string>

#include <unistd.h>

GetFile::GetFile(CSetupInfo *setupInfo, QWidget *parent)
    : QDialog(parent), ui(new Ui_GetFile), ftp(new GetByFTP), setupInfo(setupInfo)
{
    ui->setupUi(this);
    // The edits take no more than the client keeps (one byte per character in its Latin-1 form).
    ui->serverLE->setMaxLength(GetByFTP::MaxServer);
    ui->portLE->setMaxLength(GetByFTP::MaxPort);
    ui->nameLE->setMaxLength(GetByFTP::MaxName);
    ui->passwdLE->setMaxLength(GetByFTP::MaxPass);
    ui->dirLE->setMaxLength(GetByFTP::MaxDir);
    connect(ui->serverLE, &QLineEdit::textChanged, this, &GetFile::serverSlot);
    connect(ui->portLE, &QLineEdit::textChanged, this, &GetFile::portSlot);
    connect(ui->nameLE, &QLineEdit::textChanged, this, &GetFile::nameSlot);
    connect(ui->passwdLE, &QLineEdit::textChanged, this, &GetFile::passwdSlot);
    connect(ui->dirLE, &QLineEdit::textChanged, this, &GetFile::dirSlot);
    connect(ui->getPB, &QPushButton::clicked, this, &GetFile::getSlot);
    connect(ui->cancelPB, &QPushButton::clicked, this, &QDialog::close);
}

GetFile::~GetFile()
{
    delete ui;
    delete ftp;
}

void GetFile::serverSlot(const QString &s)
{
    if (ftp)
        ftp->setServer(s);
}

void GetFile::portSlot(const QString &s)
{
    if (ftp)
        ftp->setPort(s);
}

void GetFile::nameSlot(const QString &s)
{
    if (ftp)
        ftp->setName(s);
}

void GetFile::passwdSlot(const QString &s)
{
    if (ftp)
        ftp->setPass(s);
}

void GetFile::dirSlot(const QString &s)
{
    if (ftp)
        ftp->setDir(s);
}

void GetFile::getSlot()
{
    if (!ftp || !setupInfo)
        return;
    std::string previous;
    // The players directory in the file-name encoding, so chdir and the client's path bound see
    // the same bytes.
    const QByteArray target = QFile::encodeName(contestpaths::playersDir(setupInfo->getHome()));
    // When the current directory cannot be read or the target cannot be entered, no download
    // starts and no message box appears.
    if (!GetByFTP::currentDirectory(previous) || ::chdir(target.constData()) != 0)
        return;
    // A target beyond the client's path bound fails like any other download.
    const bool ok = target.size() <= GetByFTP::MaxPath && ftp->getDir();
    // The titles and texts are Chinese for "success", "download succeeded", "failure" and
    // "download failed, please check the settings".
    if (ok)
        QMessageBox::information(this, tr("成功"), tr("下载成功"), QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::information(this, tr("失败"), tr("下载失败,请检查配置信息"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
    // The saved directory is restored after failure as well as after success.
    if (::chdir(previous.c_str()) != 0)
        std::perror("can't return to the previous directory");
}
