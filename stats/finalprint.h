#ifndef QUARVEL_STATS_FINALPRINT_H
#define QUARVEL_STATS_FINALPRINT_H

#include "fileissuedlg.h"

#include <QString>

class QPainter;
class QPrinter;
class QTableWidget;

// Prints a table widget as a plain text table, page by page, to the printer or PDF file chosen in the
// print dialog, showing its progress in the progress dialog it is built on. One object prints once.
class CFinalPrint : private CFileIssueDlg
{
    Q_OBJECT

public:
    // The table is not owned; parent is the parent of both dialogs.
    CFinalPrint(QTableWidget *table, QWidget *parent);
    ~CFinalPrint() override;

    // The window title of the progress dialog.
    void setTitle(QString title);
    // Asks for the printer (preset to result.pdf in the directory the file dialogs start in) and prints
    // the table: false without a table, when the print dialog is cancelled or when painting cannot
    // begin.
    bool print();
    // The printing run itself, on the printer as it stands. A printer or file that painting cannot
    // begin on is named in a warning box.
    bool start();

private:
    QTableWidget *table;
    QPrinter *printer;
    QPainter *painter;
    QWidget *parentWidget;
};

#endif
