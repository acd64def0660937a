#ifndef QUARVEL_STATS_FILEISSUEDLG_H
#define QUARVEL_STATS_FILEISSUEDLG_H

#include <QDialog>
#include <QString>

class Ui_CFileIssueDlg;

// The progress of a printing job that runs on the GUI thread inside its caller: the caller makes the
// dialog modal, shows it, updates it after each item, sets "Done..." and calls wait().
class CFileIssueDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CFileIssueDlg(QWidget *parent);
    ~CFileIssueDlg() override;

    // Shows the dialog modally until the user presses OK or closes it.
    void wait();

public slots:
    virtual void setProgress(int pro);
    virtual void setProgressRange(int from, int to);
    virtual void setProgressText(QString text);
    virtual void okSlot();

protected:
    // Until wait() runs, OK, the close button and Escape leave the dialog as it is: a hidden modal
    // dialog would give the other windows back to the user while the job still runs.
    void reject() override;

private:
    Ui_CFileIssueDlg *ui;
    bool waiting = false;
};

#endif
