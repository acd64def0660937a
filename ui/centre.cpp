#include "centre.h"

#include <QLayout>
#include <QWidget>

QPoint centredTopLeft(const QPoint &origin, const QSize &outer, const QSize &inner)
{
    return origin + QPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
}

void centreOverWindow(QWidget *dialog, const QWidget *window)
{
    // Showing a dialog first lets its layout grow it to what its texts need in the fonts at hand:
    // take that size now, so that it stays centred once shown.
    dialog->ensurePolished();
    if (QLayout *layout = dialog->layout())
        layout->activate();
    dialog->move(centredTopLeft(window->pos(), window->size(), dialog->size()));
}
