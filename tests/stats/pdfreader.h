#ifndef QUARVEL_TESTS_STATS_PDFREADER_H
#define QUARVEL_TESTS_STATS_PDFREADER_H

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads printed PDF files back with the poppler tools, as an operator's viewer would show them.
namespace pdf {

// The text of every page in its layout (pdftotext -layout), one entry per page.
QStringList pages(const QString &path);
// One word of a page with its box in points from the page's top left corner (pdftotext -bbox).
struct Word
{
    QString text;
    QRectF box;
};
QList<Word> words(const QString &path, int page);
// The names of the fonts the file embeds (pdffonts).
QStringList fonts(const QString &path);
// Page page (from 1) as a picture at dpi dots per inch (pdftoppm -png).
QImage picture(const QString &path, int page, int dpi);
// The lines of a page's text with their trailing blanks removed, empty lines left out.
QStringList lines(const QString &pageText);

} // namespace pdf

#endif
