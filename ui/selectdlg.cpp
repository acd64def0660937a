/*
 * Wraps a generated form of one prompt label and one combo box; the index read back is the combo's
 * index shifted down by one.
 */
#include "selectdlg.h"

#include "ui_selectdlg.h"

SelectDlg::SelectDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui_SelectDlg)
{
    ui->setupUi(this);
}

SelectDlg::~SelectDlg()
{
    delete ui;
}

void SelectDlg::setTips(QString text)
{
    ui->textL->setText(text);
}

int SelectDlg::getSelectIndex()
{
    return ui->selectCB->currentIndex() - 1;
}

void SelectDlg::addItem(QString text)
{
    ui->selectCB->addItem(text);
}
