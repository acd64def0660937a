/*
 * Runs the dialog that asks for a new contest's name and home directory. Each edit of either field
 * reruns the shared OK rule, and the folder button fills the path field from a directory chooser.
 * Callers read both values after exec(); the texts come back exactly as they stand.
 */
#include "newgamedlg.h"

#include "okbutton.h"
#include "startup.h"
#include "ui_newgamedlg.h"

#include <QFileDialog>

NewGameDlg::NewGameDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui_NewGameDlg)
{
    ui->setupUi(this);
    connect(ui->nameLE, &QLineEdit::textChanged, this, &NewGameDlg::textChangedSlot);
    connect(ui->pathLE, &QLineEdit::textChanged, this, &NewGameDlg::textChangedSlot);
    connect(ui->openPathPB, &QPushButton::clicked, this, &NewGameDlg::openPathSlot);
    connect(ui->okPB, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel only closes the dialog, so exec() never returns Accepted that way and the caller
    // creates nothing.
    connect(ui->cancelPB, &QPushButton::clicked, this, &QDialog::close);
}

NewGameDlg::~NewGameDlg()
{
    delete ui;
}

QString NewGameDlg::getContestName()
{
    return ui->nameLE->text();
}

QString NewGameDlg::getHomePath()
{
    return ui->pathLE->text();
}

void NewGameDlg::openPathSlot()
{
    // A cancelled chooser gives an empty text, which empties the field and so disables OK.
    ui->pathLE->setText(QFileDialog::getExistingDirectory(this, tr("Choose a directory"), dialogStartDir(),
                                                          QFileDialog::ShowDirsOnly));
}

void NewGameDlg::textChangedSlot()
{
    updateOkButton(ui->okPB, ui->nameLE, ui->pathLE);
}
