#include "centre.h"

#include <QWidget>

QPoint centredTopLeft(const QPoint &origin, const QSize &outer, const QSize &inner)
{
    return origin + QPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
}

void centreOverWindow(QWidget *dialog, const QWidget *window)
{
    dialog->move(centredTopLeft(window->pos(), window->size(), dialog->size()));
}
