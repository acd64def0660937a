#ifndef QUARVEL_UI_VIEWRESULTDIALOG_H
#define QUARVEL_UI_VIEWRESULTDIALOG_H

#include <QDialog>
#include <QMap>
#include <QString>

class CDayInfo;
class Ui_ViewResultDialog;

// Shows the sources one player handed in, task by task over all days of the contest; another id can
// be typed in. It only reads the players' folders. Edits in the text view are never stored.
class ViewResultDialog : public QDialog
{
    Q_OBJECT

public:
    // days is the contest's day array of dayNum days; the dialog keeps it, without owning it, for its
    // whole life. It has no parent: the caller places and runs it.
    ViewResultDialog(QString playerId, CDayInfo *days, int dayNum);
    ~ViewResultDialog() override;

    // Lists every task of every day in order; a name used on two days is listed twice.
    virtual void fillTaskCB();

private slots:
    // Reads the sources of player pid for every task and shows the current task's.
    virtual void idChangedSlot(const QString &pid);
    virtual void taskChangedSlot(const QString &taskname);

private:
    Ui_ViewResultDialog *ui;
    CDayInfo *days;
    int dayNum;
    QMap<QString, QString> programs; // task name to its source, or the not-found text
};

#endif
