#ifndef QUARVEL_UI_OKBUTTON_H
#define QUARVEL_UI_OKBUTTON_H

class QLineEdit;
class QPushButton;

// The OK rule of the input dialogs: OK is enabled, in green, while both fields hold at least one
// character (blanks count), and disabled, in grey, otherwise.
void updateOkButton(QPushButton *ok, const QLineEdit *first, const QLineEdit *second);

#endif
