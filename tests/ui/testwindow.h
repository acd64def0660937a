#ifndef QUARVEL_TESTS_UI_TESTWINDOW_H
#define QUARVEL_TESTS_UI_TESTWINDOW_H

#include "mainwindow.h"
#include "ui_mainwindow.h"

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

#endif
