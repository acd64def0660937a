#ifndef QUARVEL_TESTS_UI_PAGES_PAGEFIXTURE_H
#define QUARVEL_TESTS_UI_PAGES_PAGEFIXTURE_H

// Shared by the page tests: a contest written as its files and opened in a shown main window, and
// the operator's gestures on the page: clicks on the tree, its context menu, typing into the form.

#include "../modaldriver.h"
#include "../testwindow.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"

#include <QAbstractSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace pagefixture {

// The task files of each day, in order: their text as it stands in the files.
using ContestFiles = QList<QList<QByteArray>>;

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the setup file, the day files (named "第D场--dayD") and the task files into home.
inline void writeContest(const QString &home, const ContestFiles &days)
{
    QVERIFY(writeFile(contestpaths::setupFile(home),
                      "NAME=测试赛\nDAYNUM=" + QByteArray::number(days.size()) + "\n"));
    for (int d = 0; d < days.size(); ++d) {
        QVERIFY(writeFile(contestpaths::dayFile(home, d + 1),
                          QStringLiteral("NAME=第%1场--day%1\nTASKNUM=%2\n").arg(d + 1).arg(days[d].size()).toUtf8()));
        for (int t = 0; t < days[d].size(); ++t)
            QVERIFY(writeFile(contestpaths::taskFile(home, d + 1, t + 1), days[d][t]));
    }
}

// Shows w with contest as the open contest, switched to the main page as after Open.
inline void showContest(TestWindow &w, CSetupInfo *contest)
{
    w.setupInfo = contest;
    QVERIFY(QMetaObject::invokeMethod(&w, "translateToMainPage"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Opens the contest whose files are in home.
inline void openContest(TestWindow &w, const QString &home)
{
    showContest(w, new CSetupInfo(contestpaths::setupFile(home)));
}

inline QTreeWidgetItem *treeItem(TestWindow &w, int day, int task = -1)
{
    QTreeWidgetItem *dayItem = w.ui->proLV->topLevelItem(day);
    return task < 0 || !dayItem ? dayItem : dayItem->child(task);
}

inline QStringList treeTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int d = 0; d < tree->topLevelItemCount(); ++d) {
        texts << tree->topLevelItem(d)->text(0);
        for (int t = 0; t < tree->topLevelItem(d)->childCount(); ++t)
            texts << QStringLiteral("  ") + tree->topLevelItem(d)->child(t)->text(0);
    }
    return texts;
}

// The names of the model's days and tasks, laid out as treeTexts lays out the tree.
inline QStringList modelTexts(const CSetupInfo &contest)
{
    QStringList texts;
    for (int d = 0; d < contest.getDayNum(); ++d) {
        texts << contest.getDayInfo(d)->getDayname();
        for (int t = 0; t < contest.getDayInfo(d)->getTaskNum(); ++t)
            texts << QStringLiteral("  ") + contest.getDayInfo(d)->getTaskInfo(t)->getTaskname();
    }
    return texts;
}

// A left click on the item, as the operator shows a day or a task.
inline void click(TestWindow &w, QTreeWidgetItem *item)
{
    w.ui->proLV->scrollToItem(item);
    QTest::mouseClick(w.ui->proLV->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w.ui->proLV->visualItemRect(item).center());
}

// Opens the tree's context menu as a right click on item does (on the empty space below the items
// for null), picks the entry of that text from the open menu (an empty text closes it) and returns
// the entries the menu offered.
inline QStringList contextMenu(TestWindow &w, QTreeWidgetItem *item, const QString &entry)
{
    QTreeWidget *tree = w.ui->proLV;
    QPoint pos(5, tree->viewport()->height() - 5);
    if (item) {
        tree->scrollToItem(item);
        pos = tree->visualItemRect(item).center();
        // The press makes the item current; its own menu request follows it.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    }
    QStringList offered;
    QTimer::singleShot(0, tree, [&offered, &entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == entry)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        if (menu->isVisible())
            menu->close();
    });
    emit tree->customContextMenuRequested(pos);
    return offered;
}

// Replaces the text of a line edit or spin box by typing, as the operator does.
inline void type(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, char(c.unicode()));
        else // a character typed through an input method: no key code, only its text
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Opens a cell of a table for editing by a double click, types text into it and confirms it.
inline void editCell(QTableWidget *table, int row, int column, const QString &text)
{
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QPointer<QLineEdit> editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The item view commits the editor's text from the event loop, then lets the editor go.
    QTRY_VERIFY(!editor || !editor->isVisible());
}

} // namespace pagefixture

#endif
