/*
 * Backs the player dialog: edits to either line edit go to one slot, which passes the OK button
 * and both edits to updateOkButton. The getters return each edit's current text.
 */
#include "addplayerdialog.h"

#include "okbutton.h"
#include "ui_addplayerdialog.h"

AddPlayerDialog::AddPlayerDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui_AddPlayerDialog)
{
    ui->setupUi(this);
    connect(ui->nameLE, &QLineEdit::textChanged, this, &AddPlayerDialog::textChangedSlot);
    connect(ui->idLE, &QLineEdit::textChanged, this, &AddPlayerDialog::textChangedSlot);
}

AddPlayerDialog::~AddPlayerDialog()
{
    delete ui;
}

QString AddPlayerDialog::getPlayerName()
{
    return ui->nameLE->text();
}

QString AddPlayerDialog::getPalyerId()
{
    return ui->idLE->text();
}

void AddPlayerDialog::textChangedSlot()
{
    updateOkButton(ui->okPB, ui->nameLE, ui->idLE);
}
