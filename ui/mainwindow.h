#ifndef QUARVEL_UI_MAINWINDOW_H
#define QUARVEL_UI_MAINWINDOW_H

#include <QMainWindow>
#include <QMap>
#include <QString>

class CSetupInfo;
class QCloseEvent;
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
    // Wires the welcome page's buttons and the file and help menus; runs once, from the constructor.
    virtual void welcomewindowUi();

    Ui_MainWindow *ui;
    CSetupInfo *setupInfo; // the open contest, null while none is open
    QMap<QString, QString> tmap; // region code to region name

private slots:
    // Shows the main page for the newly installed contest and has the pages set themselves up.
    virtual void translateToMainPage();

    virtual void newGameSlot();
    virtual void openGameSlot();
    virtual void saveGameSlot();
    virtual void anotherSaveSlot();
    virtual void aboutSlot();
    // Makes the contest directory tree in the open contest's home and copies the checker programs.
    virtual void adddir();
};

#endif
