#ifndef QUARVEL_TESTS_UI_TESTWINDOW_H
#define QUARVEL_TESTS_UI_TESTWINDOW_H

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QByteArray>
#include <QTest>

#include <memory>

// The main window with its form, open contest, region map and page state in reach of the tests.
class TestWindow : public MainWindow
{
public:
    using MainWindow::setupInfo;
    using MainWindow::tmap;
    using MainWindow::ui;

    using MainWindow::curItem;
    using MainWindow::curTask;
};

// The window that the rows of one data-driven test share when they only read the form: made on the
// function's first row, dropped by the test's init() as soon as another function starts. So every
// function still begins with a window as setupUi builds it, and no two windows ever live at once (a
// window's end deletes the statistics the open one holds).
class RowsWindow
{
public:
    TestWindow &get()
    {
        if (!window) {
            window = std::make_unique<TestWindow>();
            function = QTest::currentTestFunction();
        }
        return *window;
    }

    // For init(): keeps the window only for the rows of the function that made it.
    void dropUnlessStillItsFunction()
    {
        if (window && function != QTest::currentTestFunction())
            window.reset();
    }

private:
    std::unique_ptr<TestWindow> window;
    QByteArray function;
};

#endif
