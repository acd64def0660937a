#ifndef QUARVEL_UI_MAINWINDOW_H
#define QUARVEL_UI_MAINWINDOW_H

#include <QIcon>
#include <QMainWindow>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

class CDayInfo;
class CSetupInfo;
class CTaskInfo;
class PlayerInfo;
class QPoint;
class QCloseEvent;
class QTreeWidgetItem;
class Ui_MainWindow;

// The program's one window: the welcome page, then the main page with the three workspace tabs for
// the open contest. The page operations are members, spread over one source file per page; all of
// them are virtual, and they reach the widgets through the form's members.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    // Asks for confirmation; nothing is saved on closing.
    void closeEvent(QCloseEvent *event) override;

    // Fills tmap from the region table, each code in lower and in upper case.
    virtual void init_tmap();

    // Evaluation page (pages/evalwindow.cpp).
    // Wires the page once per window and rebuilds the player table for the open contest.
    virtual void evalwndowUi();
    // Rebuilds the task columns for curDay.
    virtual void fillManageTBHeader();
    // Appends one row; the table's sorting must be off.
    virtual void addPlayerToManageTB(QString id, QString name);
    // Replaces the rows by one per player, unticked or ticked as 全选 says, with sorting paused.
    void fillManageTBRows(const QList<PlayerInfo> &players);
    // The score cells of every row, from mystat.
    virtual void fillScoreToManageTB();
    // The score cells of row r, for the task columns 5 to columns - 1.
    virtual void fillScoreToManageTB(QString id, int r, int columns);
    // Re-reads one player's results into mystat.
    virtual void updateMystat(QString id, QString name);
    // Binds mystat to the open contest and reads every listed player.
    virtual void getResultToMystat();

    // Statistics page (pages/statwindow.cpp).
    // Wires the page once per window; it fills nothing, the page fills itself on entering its tab.
    virtual void statwindowUi();
    // The four fillers of the refresh, in this order.
    virtual void fillPlayersinfoTB();
    virtual void fillTeamTB();
    virtual void fillTaskStat();
    virtual void fillLevelStat();

    // Task configuration page (pages/managewindow.cpp).
    // Resets the checker part of the task form: sub-choices empty and hidden, frames hidden.
    virtual void hideFilter();
    // Fills the task form from curTask without storing anything back.
    virtual void fillTaskInfo();
    // One row per task of day.
    virtual void fillDayTB(CDayInfo *day);
    // Shows curTask's checker name as method, sub-choice, precision or custom name.
    virtual void showfilter();
    // One cell per test point of curTask; unless keep, also the total and the equal-marks mode.
    virtual void fillspTB(bool keep);
    // Wires the page once per window and rebuilds the tree for the open contest.
    virtual void managewindowUi();

    // Wires the welcome page's buttons and the file and help menus; runs once, from the constructor.
    virtual void welcomewindowUi();

    Ui_MainWindow *ui;
    CSetupInfo *setupInfo; // the open contest, null while none is open
    QMap<QString, QString> tmap; // region code to region name

    // Task configuration page state. curTask points into its day's task array, so it is looked up
    // again through curTaskItem whenever days or tasks are added or deleted.
    CTaskInfo *curTask = nullptr;           // the task shown in the task form
    QTreeWidgetItem *curItem = nullptr;     // the tree item last clicked or whose menu was opened
    QTreeWidgetItem *curTaskItem = nullptr; // the tree item of the shown task
    bool isResponse = true;                 // false while the page writes into the form itself
    bool managePageWired = false;

    // Evaluation page state.
    CDayInfo *curDay = nullptr; // the day shown; null while the day chooser names none
    QVector<QIcon> statusIcons;  // the run status pictures, made on first use and shared by the cells
    bool evalPageWired = false;
    bool statPageWired = false;

private slots:
    // Shows the main page for the newly installed contest and has the pages set themselves up.
    virtual void translateToMainPage();

    // Evaluation page: the player table, player management, downloads and the program viewer.
    virtual void tabChangedToEvalSlot(int index);
    virtual void evaldayChangedSlot(const QString &text);
    virtual void selectAllPlayerSlot();
    virtual void addPlayerSlot();
    virtual void deletePlayerSlot();
    // Runs the download dialog over the window; it fetches players' folders into the contest.
    virtual void downDirSlot();
    virtual void importPlayerSlot();
    virtual void exportPlayerSlot();
    virtual void findPlayerSlot();
    virtual void showAllPlayerSlot();
    virtual void playerClickedSlot(int r, int c);
    // Shows the programs of row r's player; column 0 (name and tick) opens nothing.
    virtual void showPlayerProgramSlot(int r, int c);
    // Judging runs and their progress.
    virtual void evalSelectPlayersSlot();
    virtual void evalOneTaskCompleteSlot(QString id, int r, int taskidx, bool success);
    virtual void startEvalPlayerSlot(int r);
    virtual void endEvalPlayerSlot(int r, bool ok);

    // Statistics page: the refresh on entering tab 2, the score bands, the region table, the task
    // statistics and the award levels; the exports and printing.
    virtual void tabChangedToStatSlot(int index);
    virtual void exportResultSlot();
    virtual void rangeAddSlot();
    virtual void rangeDelSlot();
    virtual void printfinalSlot();
    virtual void printselectedSlot();
    virtual void teamstatPBSlot();
    virtual void printTeamPBSlot();
    virtual void exportTeamPBSlot();
    virtual void statTaskCBChangeSlot(const QString &text);
    virtual void gradeStatPBSlot();

    // Task configuration page: the tree and its menu.
    virtual void showMenuOnProLVSlot(const QPoint &pos);
    virtual void addDaySlot();
    virtual void addTaskSlot();
    virtual void deleteSlot();
    virtual void changeInfoWSSlot(QTreeWidgetItem *item);
    // The task form; each stores into curTask at once.
    virtual void tasknameChangedSlot(const QString &text);
    virtual void submitChangedSlot(const QString &text);
    virtual void tscChangedSlot(const QString &text);
    virtual void testpointnumchangedSlot(const QString &text);
    virtual void spTBchangedSlot(int row, int col);
    virtual void timelimitChangedSlot(const QString &text);
    virtual void memlimitChangedSlot(const QString &text);
    // The checker choice.
    virtual void methodChangedSlot(const QString &text);
    virtual void stringCBChangedSlot(const QString &text);
    virtual void numCBChangedSlot(const QString &text);
    virtual void preciseChangeSlot(const QString &text);
    virtual void selectMethodSlot();
    // The languages and their compile options.
    virtual void scCBClicked(bool checked);
    virtual void scLEChanged(const QString &text);
    virtual void scplusCBClicked(bool checked);
    virtual void scplusLEChanged(const QString &text);
    virtual void spasCBClicked(bool checked);
    virtual void spasLEChanged(const QString &text);

    virtual void newGameSlot();
    virtual void openGameSlot();
    virtual void saveGameSlot();
    virtual void anotherSaveSlot();
    virtual void aboutSlot();
    // Makes the contest directory tree in the open contest's home and copies the checker programs.
    virtual void adddir();
};

#endif
