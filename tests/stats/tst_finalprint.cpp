// The table printer driven as the operator drives it: through the print dialog's file name, then the
// progress dialog's OK. The PDF files are read back with the poppler tools.

#include "logins.h"
#include "modaldriver.h"
#include "pdfreader.h"
#include "printdriver.h"

#include "stats/finalprint.h"
#include "stats/reportfont.h"

#include "model/userdirs.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Reads the file name the print dialog offers, then cancels it.
ModalDriver::Handler readPresetAndCancel(QString *preset)
{
    return [preset](QWidget *w) {
        if (auto *name = w->findChild<QLineEdit *>(QStringLiteral("filename")))
            *preset = name->text();
        static_cast<QDialog *>(w)->reject();
    };
}

// Answers the print dialog with a page chosen in its properties dialog: pageOf answers that nested
// dialog and the print dialog with it.
ModalDriver::Handler printToPage(const QString &path)
{
    return [path](QWidget *w) {
        if (auto *name = w->findChild<QLineEdit *>(QStringLiteral("filename")))
            name->setText(path);
        if (auto *properties = w->findChild<QPushButton *>(QStringLiteral("properties")))
            properties->click(); // returns once the properties dialog is answered
    };
}

// A page of width by height millimetres without margins, then Print in the print dialog behind. Both
// are answered at once: the print dialog shown again would take the next handler of the script.
ModalDriver::Handler pageOf(double widthMm, double heightMm)
{
    return [widthMm, heightMm](QWidget *w) {
        if (auto *units = w->findChild<QComboBox *>(QStringLiteral("unitCombo")))
            units->setCurrentIndex(units->findText(QStringLiteral("(mm)"), Qt::MatchContains));
        if (auto *sizes = w->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")))
            sizes->setCurrentIndex(sizes->findText(QStringLiteral("Custom"), Qt::MatchContains));
        w->findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth"))->setValue(widthMm);
        w->findChild<QDoubleSpinBox *>(QStringLiteral("pageHeight"))->setValue(heightMm);
        for (const char *margin : {"topMargin", "bottomMargin", "leftMargin", "rightMargin"})
            w->findChild<QDoubleSpinBox *>(QLatin1String(margin))->setValue(0);
        static_cast<QDialog *>(w)->accept();
        for (QWidget *parent = w->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *print = qobject_cast<QPrintDialog *>(parent)) {
                print->accept();
                return;
            }
        }
    };
}

// A table with these column titles and rows; an empty title or cell text "-" gets no item.
std::unique_ptr<QTableWidget> tableOf(const QStringList &headers, const QList<QStringList> &rows)
{
    auto table = std::make_unique<QTableWidget>(rows.size(), headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        if (!headers.at(c).isEmpty())
            table->setHorizontalHeaderItem(c, new QTableWidgetItem(headers.at(c)));
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            bool number = false;
            const int value = rows.at(r).at(c).toInt(&number);
            if (rows.at(r).at(c) == QLatin1String("-"))
                continue;
            auto *item = new QTableWidgetItem;
            if (number)
                item->setData(Qt::DisplayRole, value); // as the statistics page fills its numbers
            else
                item->setText(rows.at(r).at(c));
            table->setItem(r, c, item);
        }
    }
    return table;
}

// One print job: the table printed into path through both dialogs.
struct Job
{
    bool printed = false;
    Progress progress;
    QList<SeenModal> modals;
    int unexpected = 0;
};

Job printJob(QTableWidget *table, QList<ModalDriver::Handler> printDialog, const QString &title = QString())
{
    Job job;
    ModalDriver driver(printDialog << confirmWhenDone(&job.progress));
    auto printer = std::make_unique<CFinalPrint>(table, nullptr);
    if (!title.isNull())
        printer->setTitle(title);
    job.printed = printer->print();
    printer.reset();
    job.modals = driver.seen();
    job.unexpected = driver.unexpected();
    return job;
}

// Page layout figures of the printer at screen resolution, with the body font.
int bodyLineSpacing()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFileName(QStringLiteral("/nonexistent/metrics.pdf"));
    return QFontMetrics(reportFont(10), &printer).lineSpacing();
}

int screenResolution()
{
    return QPrinter(QPrinter::ScreenResolution).resolution();
}

// The row numbers that begin the lines of a page, in order.
QList<int> rowNumbers(const QString &page)
{
    QList<int> numbers;
    const QRegularExpression number(QStringLiteral("^\\s*(\\d+)\\b"));
    for (const QString &line : pdf::lines(page)) {
        const QRegularExpressionMatch match = number.match(line);
        if (match.hasMatch())
            numbers.append(match.captured(1).toInt());
    }
    return numbers;
}

} // namespace

class TestFinalPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void presetOutputFile_data();
    void presetOutputFile();
    void presetWithoutLoginName();
    void presetAcceptedUnchanged();
    void noTable();
    void printsTheTable();
    void emptyTable();
    void noColumns();
    void longCellsArePrintedWhole();
    void rowNumbersRunOnAcrossPages();
    void pageTooSmallForTwoRows_data();
    void pageTooSmallForTwoRows();
    void paintingThatCannotBegin_data();
    void paintingThatCannotBegin();
    void paintingWithoutFileOrPrinter();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestFinalPrint::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestFinalPrint::presetOutputFile_data()
{
    logins::TestLogin::addRows();
}

void TestFinalPrint::presetOutputFile()
{
    // result.pdf where the file dialogs start; cancelling the dialog prints nothing and never shows
    // the progress dialog.
    QUARVEL_LOGIN_OF_ROW(user);
    auto table = tableOf({"id"}, {{"bj01"}});
    QString preset;
    const Job job = printJob(table.get(), {readPresetAndCancel(&preset)});

    QCOMPARE(preset, user.startDir() + QStringLiteral("/result.pdf"));
    QVERIFY(!job.printed);
    QCOMPARE(job.modals.size(), 1);
    QCOMPARE(job.modals.first().className, QStringLiteral("QPrintDialog"));
    QVERIFY(!job.progress.seen);
    QCOMPARE(job.unexpected, 0);
}

void TestFinalPrint::presetWithoutLoginName()
{
    const logins::LoggedInAs nobody{QString()};
    auto table = tableOf({"id"}, {{"bj01"}});
    QString preset;
    const Job job = printJob(table.get(), {readPresetAndCancel(&preset)});
    QCOMPARE(preset, QDir::homePath() + QStringLiteral("/result.pdf"));
    QCOMPARE(job.unexpected, 0);
}

void TestFinalPrint::presetAcceptedUnchanged()
{
    const logins::TestLogin user(logins::TestLogin::WithHomeDirectory);
    if (!user.problem().isEmpty())
        QSKIP(qPrintable(user.problem()));
    auto table = tableOf({"编号"}, {{"bj01"}});
    const Job job = printJob(table.get(), {[](QWidget *w) { static_cast<QDialog *>(w)->accept(); }});
    QVERIFY(job.printed);
    QCOMPARE(job.unexpected, 0);
    const QStringList lines = pdf::lines(pdf::pages(user.startDir() + QStringLiteral("/result.pdf")).value(0));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(1).contains(QRegularExpression(QStringLiteral("^1\\s+bj01$"))), qPrintable(lines.at(1)));
}

void TestFinalPrint::noTable()
{
    const Job job = printJob(nullptr, {});
    QVERIFY(!job.printed);
    QVERIFY(job.modals.isEmpty());
}

void TestFinalPrint::printsTheTable()
{
    const QString path = dir->filePath(QStringLiteral("players.pdf"));
    auto table = tableOf({"编号", "姓名", "总分"},
                         {{"bj01", "张三", "95"}, {"bj02", "-", "88"}, {"sh01", "王五", "-"}, {"tj01", "赵六", "70"}});
    const Job job = printJob(table.get(), {printTo(path)}, QStringLiteral("总体成绩打印"));

    QVERIFY(job.printed);
    QCOMPARE(job.unexpected, 0);
    QCOMPARE(job.modals.size(), 2);
    QVERIFY(job.progress.seen);
    QCOMPARE(job.progress.title, QStringLiteral("总体成绩打印"));
    QVERIFY(job.progress.modal);
    QCOMPARE(job.progress.minimum, 0);
    QCOMPARE(job.progress.maximum, 4);
    QCOMPARE(job.progress.value, 4);

    const QStringList pages = pdf::pages(path);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pdf::lines(pages.first());
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines.at(0).contains(QRegularExpression(QStringLiteral("^\\s+编号\\s+姓名\\s+总分$"))), qPrintable(lines.at(0)));
    const QStringList rows = {"^1\\s+bj01\\s+张三\\s+95$", "^2\\s+bj02\\s+88$", "^3\\s+sh01\\s+王五$", "^4\\s+tj01\\s+赵六\\s+70$"};
    for (int r = 0; r < rows.size(); ++r)
        QVERIFY2(lines.at(r + 1).contains(QRegularExpression(rows.at(r))), qPrintable(lines.at(r + 1)));
    // Each column starts at its own place: the names stand in one column, the totals in another.
    QCOMPARE(lines.at(1).indexOf(QStringLiteral("张三")), lines.at(0).indexOf(QStringLiteral("姓名")));
    QCOMPARE(lines.at(2).indexOf(QStringLiteral("88")), lines.at(1).indexOf(QStringLiteral("95")));
}

void TestFinalPrint::emptyTable()
{
    // One blank page, then "Done..." and OK all the same.
    const QString path = dir->filePath(QStringLiteral("empty.pdf"));
    auto table = tableOf({"编号", "姓名"}, {});
    const Job job = printJob(table.get(), {printTo(path)});
    QVERIFY(job.printed);
    QVERIFY(job.progress.seen);
    QCOMPARE(job.progress.minimum, 0);
    QCOMPARE(job.progress.maximum, 0);
    const QStringList pages = pdf::pages(path);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pdf::lines(pages.first()).isEmpty());
}

void TestFinalPrint::noColumns()
{
    const QString path = dir->filePath(QStringLiteral("numbers.pdf"));
    QTableWidget table(3, 0);
    const Job job = printJob(&table, {printTo(path)});
    QVERIFY(job.printed);
    const QStringList pages = pdf::pages(path);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pdf::lines(pages.first()), (QStringList{"1", "2", "3"}));
}

void TestFinalPrint::longCellsArePrintedWhole()
{
    // The long text runs on over the empty cell beside it, neither cut nor wrapped.
    const QString path = dir->filePath(QStringLiteral("long.pdf"));
    const QString longText = QStringLiteral("Evaluation-of-a-very-long-cell-text-0123456789");
    auto table = tableOf({"a", "b", "c"}, {{longText, "-", "end"}, {"x", "y", "z"}});
    const Job job = printJob(table.get(), {printTo(path)});
    QVERIFY(job.printed);
    const QStringList lines = pdf::lines(pdf::pages(path).value(0));
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(1).contains(QRegularExpression(QStringLiteral("^1\\s+") + longText + QStringLiteral("\\s+end$"))),
             qPrintable(lines.at(1)));
}

void TestFinalPrint::rowNumbersRunOnAcrossPages()
{
    const QString path = dir->filePath(QStringLiteral("many.pdf"));
    QList<QStringList> rows;
    for (int r = 0; r < 200; ++r)
        rows.append({QStringLiteral("p%1").arg(r, 3, 10, QLatin1Char('0'))});
    auto table = tableOf({"编号"}, rows);
    const Job job = printJob(table.get(), {printTo(path)});
    QVERIFY(job.printed);
    QCOMPARE(job.progress.value, 200);

    const QStringList pages = pdf::pages(path);
    QVERIFY(pages.size() >= 2);
    QList<int> all;
    for (const QString &page : pages) {
        QCOMPARE(pdf::lines(page).value(0).trimmed(), QStringLiteral("编号")); // every page has the header
        const QList<int> numbers = rowNumbers(page);
        QVERIFY(!numbers.isEmpty());
        all += numbers;
    }
    QList<int> expected;
    for (int r = 1; r <= 200; ++r)
        expected.append(r);
    QCOMPARE(all, expected);
    QVERIFY(rowNumbers(pages.at(1)).first() > 1);
}

void TestFinalPrint::pageTooSmallForTwoRows_data()
{
    QTest::addColumn<double>("lines");
    QTest::addColumn<int>("blankPages");

    // Page heights in body lines beyond the top and bottom margins of 11 pixels: room for the header,
    // its gap and one row, or not even that.
    QTest::newRow("one row a page") << 3.5 << 0;
    QTest::newRow("not even one row: the first page stays blank") << 1.5 << 1;
}

void TestFinalPrint::pageTooSmallForTwoRows()
{
    QFETCH(double, lines);
    QFETCH(int, blankPages);

    const QString path = dir->filePath(QStringLiteral("small.pdf"));
    const double pixels = 22 + lines * bodyLineSpacing();
    const double heightMm = pixels * 25.4 / screenResolution();
    auto table = tableOf({"编号"}, {{"a"}, {"b"}, {"c"}});
    const Job job = printJob(table.get(), {printToPage(path), pageOf(100, heightMm)});
    QVERIFY(job.printed);
    QCOMPARE(job.unexpected, 0);

    const QStringList pages = pdf::pages(path);
    QCOMPARE(pages.size(), blankPages + 3);
    for (int p = 0; p < blankPages; ++p)
        QVERIFY(pdf::lines(pages.at(p)).isEmpty());
    for (int r = 0; r < 3; ++r) {
        const QStringList page = pdf::lines(pages.at(blankPages + r));
        QCOMPARE(page.value(0).trimmed(), QStringLiteral("编号"));
        // Where not even one row fits, the row runs past the page's edge and is cut off there.
        QCOMPARE(page.size(), blankPages ? 1 : 2);
        if (page.size() > 1)
            QVERIFY2(page.at(1).contains(QRegularExpression(QStringLiteral("^%1\\s+%2$").arg(r + 1).arg(QChar('a' + r)))),
                     qPrintable(page.at(1)));
    }
}

void TestFinalPrint::paintingThatCannotBegin_data()
{
    QTest::addColumn<QString>("file"); // below the test's directory
    QTest::newRow("in a directory that does not exist") << "missing/table.pdf";
    QTest::newRow("a directory") << "";
}

void TestFinalPrint::paintingThatCannotBegin()
{
    // The print dialog takes the name; one warning box names it, then nothing is printed and no
    // "Done..." waits for OK.
    QFETCH(QString, file);
    const QString path = file.isEmpty() ? dir->path() : dir->filePath(file);
    auto table = tableOf({"编号"}, {{"a"}});
    QStringList shownBesideTheBox;
    ModalDriver driver({printTo(path), [&shownBesideTheBox](QWidget *box) {
                            for (const QWidget *window : QApplication::topLevelWidgets()) {
                                if (window != box && window->isVisible())
                                    shownBesideTheBox << QString::fromLatin1(window->metaObject()->className());
                            }
                            ModalDriver::click(QMessageBox::Ok)(box);
                        }});
    auto printer = std::make_unique<CFinalPrint>(table.get(), nullptr);
    QVERIFY(!printer->print());
    printer.reset();

    QCOMPARE(shownBesideTheBox, QStringList()); // not over an empty progress dialog
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(driver.seen().size(), 2);
    QCOMPARE(driver.seen().at(1).className, QStringLiteral("QMessageBox"));
    QCOMPARE(driver.seen().at(1).title, QStringLiteral("Error"));
    QCOMPARE(driver.seen().at(1).text, QStringLiteral("无法打印到 %1!").arg(path));
    QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestFinalPrint::paintingWithoutFileOrPrinter()
{
    // A printer that was never given a file or a printer: the box has nothing to name.
    auto table = tableOf({"编号"}, {{"a"}});
    ModalDriver driver({ModalDriver::click(QMessageBox::Ok)});
    CFinalPrint printer(table.get(), nullptr);
    QVERIFY(!printer.start());
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().text, QStringLiteral("无法开始打印!"));
}

QTEST_MAIN(TestFinalPrint)
#include "tst_finalprint.moc"
