#ifndef QUARVEL_UI_CENTRE_H
#define QUARVEL_UI_CENTRE_H

#include <QPoint>
#include <QSize>

class QWidget;

// The top-left corner that centres something of size inner over an area of size outer whose corner
// is at origin: half the difference of the widths and of the heights, in integer division (a larger
// inner one reaches past the area's corner).
QPoint centredTopLeft(const QPoint &origin, const QSize &outer, const QSize &inner);

// Places dialog, at the size it takes when shown, centred over window: the window's position plus half the
// difference of the sizes, as the main window places the dialogs it runs over itself.
void centreOverWindow(QWidget *dialog, const QWidget *window);

#endif
