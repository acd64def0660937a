#ifndef QUARVEL_UI_NEWGAMEDLG_H
#define QUARVEL_UI_NEWGAMEDLG_H

#include <QDialog>
#include <QString>

class Ui_NewGameDlg;

// Asks for a new contest's name and the directory that becomes its home.
class NewGameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit NewGameDlg(QWidget *parent);
    ~NewGameDlg() override;

    virtual QString getContestName();
    // The directory as typed, untrimmed.
    virtual QString getHomePath();

private slots:
    virtual void openPathSlot();
    virtual void textChangedSlot();

private:
    Ui_NewGameDlg *ui;
};

#endif
