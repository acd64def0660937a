/*
 * Enables and colours an OK button from whether both of its line edits hold any text.
 */
#include "okbutton.h"

#include <QLineEdit>
#include <QPushButton>

void updateOkButton(QPushButton *ok, const QLineEdit *first, const QLineEdit *second)
{
    const bool filled = !first->text().isEmpty() && !second->text().isEmpty();
    ok->setEnabled(filled);
    ok->setStyleSheet(filled ? QStringLiteral("color:rgb(78, 154, 6)") : QStringLiteral("color:rgb(186, 189, 182)"));
}
