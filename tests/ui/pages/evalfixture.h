#ifndef QUARVEL_TESTS_UI_PAGES_EVALFIXTURE_H
#define QUARVEL_TESTS_UI_PAGES_EVALFIXTURE_H

// Shared by the evaluation page tests: contests built in memory, and reading the player table.

#include "pagefixture.h"

#include <QStyle>
#include <QStyleOptionViewItem>

namespace evalfixture {

struct Task
{
    QString name;
    _com_type type = SOURCE;
    QList<int> marks{10}; // one per test point
    QString checker = QStringLiteral("plenwick");
    float limit = 1.0f;
};

using Players = QList<QPair<QString, QString>>; // id, name

// Appends a day of the given tasks (with the default languages) to the contest.
inline void addDay(CSetupInfo &contest, const QList<Task> &tasks)
{
    auto *day = new CDayInfo;
    day->setDayname(QStringLiteral("第%1场--day%1").arg(contest.getDayNum() + 1));
    contest.addADay(day);
    CDayInfo *added = contest.getDayInfo(contest.getDayNum() - 1);
    for (const Task &wanted : tasks) {
        auto *task = new CTaskInfo;
        task->setTaskname(wanted.name);
        task->setCommitType(wanted.type);
        task->setPlugname(wanted.checker);
        task->setTimelimit(wanted.limit);
        task->setSamplenum(wanted.marks.size());
        for (int i = 0; i < wanted.marks.size(); ++i)
            task->setSampleMark(i + 1, wanted.marks[i]);
        added->addATask(task);
    }
}

// A contest in home with days of the given tasks, and a registry of the players unless null.
inline CSetupInfo *makeContest(const QString &home, const QList<QList<Task>> &days, const Players *players)
{
    auto *contest = new CSetupInfo;
    contest->setHome(home);
    for (const QList<Task> &tasks : days)
        addDay(*contest, tasks);
    if (players) {
        CPlayerInfo registry;
        for (const auto &[id, name] : *players)
            registry.addPlayerInfo(id, name);
        contest->setPlayerInfo(&registry);
    }
    return contest;
}

inline QStringList headers(const QTableWidget *table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

inline QString cell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QStringLiteral("(none)");
}

// Every row as "name|region|id|status|total|task cells...".
inline QStringList rows(const QTableWidget *table)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << cell(table, r, c);
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// The ids of the rows, in table order.
inline QStringList ids(const QTableWidget *table)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << cell(table, r, 2);
    return texts;
}

inline int rowOf(const QTableWidget *table, const QString &id)
{
    return ids(table).indexOf(id);
}

inline bool ticked(const QTableWidget *table, int row)
{
    return table->item(row, 0) && table->item(row, 0)->checkState() == Qt::Checked;
}

// Where the check indicator of a name cell is drawn.
inline QPoint indicatorOf(QTableWidget *table, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.rect = table->visualRect(table->model()->index(row, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table).center();
}

inline void clickCell(QTableWidget *table, int row, int column, QPoint at = QPoint())
{
    const QRect rect = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at.isNull() ? rect.center() : at);
}

// Whether an icon shows the same picture as the resource.
inline bool showsPicture(const QTableWidgetItem *item, const QString &resource)
{
    return item && !item->icon().isNull() &&
           item->icon().pixmap(16).toImage() == QIcon(resource).pixmap(16).toImage();
}

} // namespace evalfixture

#endif
