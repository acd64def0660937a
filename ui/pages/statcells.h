#ifndef QUARVEL_UI_PAGES_STATCELLS_H
#define QUARVEL_UI_PAGES_STATCELLS_H

#include <QString>
#include <QTableWidgetItem>

class Ui_MainWindow;

// A cell of the statistics tables. Integer cells sort by value; text cells by the locale's collation,
// which Qt's own items do not use (they compare the UTF-16 code units).
class StatCell : public QTableWidgetItem
{
public:
    explicit StatCell(const QString &text) : QTableWidgetItem(text) {}
    explicit StatCell(int value) { setData(Qt::DisplayRole, value); }

    QTableWidgetItem *clone() const override { return new StatCell(*this); }
    bool operator<(const QTableWidgetItem &other) const override;
};

// Called once, right after the form is built. The sorting tables start with the indicator on column
// 0, descending (a header moves its indicator along as the form inserts the columns), and the region
// table gets StatCells in place of the cells the form makes as Qt's own items, sorted again.
void collateStatTables(Ui_MainWindow *ui);

#endif
