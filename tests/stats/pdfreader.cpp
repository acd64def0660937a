/*
 * Runs the poppler command-line tools (pdftotext, pdffonts, pdftoppm) so tests can read a printed
 * PDF back as page texts, positioned words, font names and page images. Every tool call goes
 * through run. run returns the tool's standard output, or an empty array on any failure. So a
 * missing tool or an unreadable file gives empty lists or a null image rather than an error. lines
 * only splits a page string that pages returned and opens no file.
 */
#include "pdfreader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Gives the tool at most 60 seconds. A timeout, a crash or a nonzero exit code all give an empty
// array, and standard error is never read.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace

namespace pdf {

QStringList pages(const QString &path)
{
    // The "-" output name sends the text to standard output. If the run fails, the empty text
    // splits into one empty piece, and the removal below drops it, so the result has no pages.
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
    QStringList result = text.split(QLatin1Char('\f'));
    // Every page ends with a form feed, so the last piece is what follows the last page.
    if (!result.isEmpty())
        result.removeLast();
    return result;
}

QList<Word> words(const QString &path, int page)
{
    QList<Word> result;
    // With -bbox the tool writes XHTML whose word elements carry xMin, yMin, xMax and yMax
    // attributes. -f and -l both set to page limit it to that one page.
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
        const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
        // readElementText reads up to the word's end element, so the loop goes on with whatever
        // follows that word.
        result.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
    }
    return result;
}

QStringList fonts(const QString &path)
{
    QStringList names;
    const QStringList rows = QString::fromUtf8(run(QStringLiteral("pdffonts"), {path})).split(QLatin1Char('\n'));
    // A font name is the first blank-separated field of its row, so a name containing a space
    // would be cut at that space.
    for (int i = 2; i < rows.size(); ++i) { // after the column titles and their rule
        const QString name = rows.at(i).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QImage picture(const QString &path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -singlefile makes the tool write prefix.png with no page-number suffix. The exit state is
    // ignored: a failed render leaves no file and gives a null QImage. The image is loaded before
    // the temporary folder is removed at the end of scope.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QStringList lines(const QString &pageText)
{
    QStringList result;
    for (QString line : pageText.split(QLatin1Char('\n'))) {
        // Drops trailing blanks, including a carriage return, and keeps the leading indentation of
        // the layout. A line of only blanks becomes empty and is left out.
        line.remove(QRegularExpression(QStringLiteral("\\s+$")));
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

} // namespace pdf
