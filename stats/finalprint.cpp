#include "finalprint.h"

#include "reportfont.h"

#include "model/userdirs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QVector>

namespace {

// Left, top and bottom margin of the page, in the printer's device pixels.
constexpr int Margin = 11;

// What a table shows, taken once before printing: the job lets events through after every row.
struct TableTexts
{
    QStringList headers;
    QVector<QStringList> rows;
};

TableTexts textsOf(const QTableWidget &table)
{
    TableTexts texts;
    const int columns = table.columnCount();
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem *item = table.horizontalHeaderItem(c);
        texts.headers.append(item ? item->text() : QString());
    }
    texts.rows.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem *item = table.item(r, c);
            cells.append(item ? item->text() : QString());
        }
        texts.rows.append(cells);
    }
    return texts;
}

// A text from (x, top) on one line, neither clipped at its column nor wrapped.
void drawText(QPainter &painter, int x, int top, int width, int height, const QString &text)
{
    painter.drawText(QRect(x, top, width, height), Qt::TextDontClip | Qt::TextExpandTabs, text);
}

} // namespace

CFinalPrint::CFinalPrint(QTableWidget *table, QWidget *parent)
    : CFileIssueDlg(parent), table(table), printer(new QPrinter(QPrinter::ScreenResolution)),
      painter(new QPainter), parentWidget(parent)
{
}

CFinalPrint::~CFinalPrint()
{
    delete painter;
    delete printer;
}

void CFinalPrint::setTitle(QString title)
{
    setWindowTitle(title);
}

bool CFinalPrint::print()
{
    if (!table)
        return false;
    // The ".pdf" suffix makes the printer write PDF unless the user picks a real printer.
    printer->setOutputFileName(dialogStartDir() + QStringLiteral("/result.pdf"));
    QPrintDialog dialog(printer, parentWidget);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return start();
}

bool CFinalPrint::start()
{
    setModal(true);
    show();
    if (!table)
        return false;
    if (!painter->begin(printer)) {
        // Typically a file that cannot be created, such as one in a directory that does not exist. The
        // empty progress dialog goes first: the box is the only thing left to answer.
        hide();
        const QString target = printer->outputFileName().isEmpty() ? printer->printerName() : printer->outputFileName();
        QMessageBox::warning(parentWidget, tr("Error"),
                             target.isEmpty() ? tr("无法开始打印!") : tr("无法打印到 %1!").arg(target), QMessageBox::Ok);
        return false;
    }

    const TableTexts texts = textsOf(*table);
    const QFont bodyFont = reportFont(10);
    const QFont headerFont = reportFont(12, QFont::Bold);
    painter->setFont(bodyFont);
    setProgressText(QStringLiteral("Printing..."));
    setProgressRange(0, texts.rows.size());

    const int width = printer->width();
    const int columnWidth = (width - 2 * Margin) / (texts.headers.size() + 1);
    const auto columnX = [&](int column) { return Margin + column * columnWidth; };
    int y = 0;
    for (int r = 0; r < texts.rows.size(); ++r) {
        const int ls = painter->fontMetrics().lineSpacing();
        // Every page starts with the header; a row whose bottom would pass the bottom margin starts one.
        const bool pageFull = y + Margin + 2 * ls > printer->height() - Margin;
        if (pageFull)
            printer->newPage();
        if (pageFull || y == 0) {
            painter->setFont(headerFont);
            for (int c = 0; c < texts.headers.size(); ++c)
                drawText(*painter, columnX(c + 1), Margin, width, ls, texts.headers.at(c));
            y = ls;
            painter->setFont(bodyFont);
        }
        const int top = y + Margin + ls;
        drawText(*painter, columnX(0), top, width, ls, QString::number(r + 1));
        const QStringList &cells = texts.rows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            drawText(*painter, columnX(c + 1), top, width, ls, cells.at(c));
        y += ls;
        setProgress(r + 1);
        QCoreApplication::processEvents();
    }
    painter->end();

    setProgressText(QStringLiteral("Done..."));
    wait();
    return true;
}
