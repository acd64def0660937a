#ifndef QUARVEL_TESTS_UI_FORMWALK_H
#define QUARVEL_TESTS_UI_FORMWALK_H

// Shared by the form tests: the form's widgets in the order setupUi makes them, and header texts.

#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>

namespace formwalk {

// The named widgets below parent, as "name:Class", in the order setupUi makes them: depth first, the
// pages of a stacked widget by their index (showing a page raises it, which reorders the children).
// A tab bar's own scroll buttons are no members of the form.
inline void collectNamed(QWidget *parent, QStringList &found)
{
    if (qobject_cast<QTabBar *>(parent))
        return;
    QList<QWidget *> children;
    if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
        for (int i = 0; i < stack->count(); ++i)
            children << stack->widget(i);
    } else {
        children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
    for (QWidget *child : children) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            found << child->objectName() + ':' + child->metaObject()->className();
        collectNamed(child, found);
    }
}

// The texts of a table's column or row headers; an empty text where a header has no item.
inline QStringList headerTexts(const QTableWidget *table, Qt::Orientation orientation)
{
    QStringList texts;
    const int count = orientation == Qt::Horizontal ? table->columnCount() : table->rowCount();
    for (int i = 0; i < count; ++i) {
        const QTableWidgetItem *item =
            orientation == Qt::Horizontal ? table->horizontalHeaderItem(i) : table->verticalHeaderItem(i);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

} // namespace formwalk

#endif
