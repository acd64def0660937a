/*
 * Implements the progress dialog: the setters write straight to the form's bar and label, and the
 * waiting flag, true only while wait() runs exec(), decides whether reject() may close it.
 */
#include "fileissuedlg.h"

#include "ui_fileissuedlg.h"

CFileIssueDlg::CFileIssueDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui_CFileIssueDlg)
{
    ui->setupUi(this);
    connect(ui->okPB, &QPushButton::clicked, this, &CFileIssueDlg::okSlot);
}

CFileIssueDlg::~CFileIssueDlg()
{
    delete ui;
}

void CFileIssueDlg::wait()
{
    waiting = true;
    exec();
    waiting = false;
}

void CFileIssueDlg::setProgress(int pro)
{
    ui->ppbProgress->setValue(pro);
}

void CFileIssueDlg::setProgressRange(int from, int to)
{
    ui->ppbProgress->setRange(from, to);
}

void CFileIssueDlg::setProgressText(QString text)
{
    ui->pProgressText->setText(text);
}

void CFileIssueDlg::okSlot()
{
    close();
}

void CFileIssueDlg::reject()
{
    if (waiting)
        QDialog::reject();
}
