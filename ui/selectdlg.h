#ifndef QUARVEL_UI_SELECTDLG_H
#define QUARVEL_UI_SELECTDLG_H

#include <QDialog>
#include <QString>

class Ui_SelectDlg;

// One list to choose from under a prompt. Callers put first an entry that stands for no particular
// choice, so that the index they read is -1 for it and the 0-based index of a real choice otherwise.
class SelectDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SelectDlg(QWidget *parent);
    ~SelectDlg() override;

    virtual void setTips(QString text);
    // The current list index minus one: -2 for an empty list.
    virtual int getSelectIndex();
    virtual void addItem(QString text);

private:
    Ui_SelectDlg *ui;
};

#endif
