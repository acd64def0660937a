#ifndef QUARVEL_UI_ADDPLAYERDIALOG_H
#define QUARVEL_UI_ADDPLAYERDIALOG_H

#include <QDialog>
#include <QString>

class Ui_AddPlayerDialog;

// Asks for a new player's name and id; OK is offered once both are filled in.
class AddPlayerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddPlayerDialog(QWidget *parent);
    ~AddPlayerDialog() override;

    virtual QString getPlayerName();
    virtual QString getPalyerId();

private slots:
    virtual void textChangedSlot();

private:
    Ui_AddPlayerDialog *ui;
};

#endif
