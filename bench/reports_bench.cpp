// Times the printed reports against plain painting of the same texts into PDF files: the score sheets
// of a day's players, one file each, as the statistics page prints them, and a large table through the
// table printer. Prints the figures and their ratios.

#include "benchutil.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"
#include "stats/finalprint.h"
#include "stats/mystat.h"
#include "stats/printreport.h"
#include "stats/reportfont.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Each sheet covers 3 tasks × 20 test points; the table has 5000 × 8 = 40000 cells.
constexpr int Players = 300;
constexpr int Tasks = 3;
using bench::Points; // the test points of every record bench::taskRecord writes
constexpr int TableRows = 5000;
constexpr int TableColumns = 8;
constexpr int Rounds = 3; // each figure is the best of this many runs

// The same name is used both for the task in the setup and for its record in the result file, so
// the records match their tasks.
QString taskName(int task)
{
    return QString("t%1").arg(task + 1);
}

using bench::playerId;

// One day of Tasks tasks, and a result file per player with one record per task.
bool buildContest(CSetupInfo &setup, const QString &home)
{
    setup.setHome(home);
    auto *day = new CDayInfo;
    day->setDayname("第一天");
    for (int t = 0; t < Tasks; ++t) {
        auto *task = new CTaskInfo;
        task->setTaskname(taskName(t));
        task->setSamplenum(Points);
        for (int i = 1; i <= Points; ++i)
            task->setSampleMark(i, 5);
        day->addATask(task);
    }
    setup.addADay(day);
    // Each player gets a result file of day 1 holding one record per task. The first failed write
    // makes the whole build fail.
    for (int p = 0; p < Players; ++p) {
        QByteArray text;
        for (int t = 0; t < Tasks; ++t)
            text += bench::taskRecord(taskName(t), p, t);
        if (!bench::writeResultFile(home, 1, playerId(p), text))
            return false;
    }
    return true;
}

template <typename F>
double bestMs(F run)
{
    return bench::bestMs(Rounds, run);
}

// The plain way: one PDF file per player with the texts and rules a sheet holds, at fixed places.
void plainSheet(const QString &path)
{
    // At ScreenResolution the coordinates are device pixels. The layout is 7 header texts, then
    // for each task a header line and Points + 1 rows (0 to Points inclusive), each with 4 texts
    // and a rule 14 px above the baseline. Tracing y: it starts at 120, reaches 138 after the task
    // header, and 474 after 21 rows of 16. The total is drawn there and the next task starts at
    // 506. The painter ends at function exit, which finishes the file.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    painter.setFont(reportFont(15, QFont::Bold));
    for (int k = 0; k < 7; ++k)
        painter.drawText(10 + k * 90, 30 + k % 4 * 18, QString("成绩单 %1").arg(k));
    painter.setFont(reportFont(10));
    int y = 120;
    for (int t = 0; t < Tasks; ++t) {
        painter.drawText(10, y, QString("题目:%1 测试点数量:%2 时间限制:1.000").arg(taskName(t)).arg(Points));
        y += 18;
        for (int row = 0; row <= Points; ++row, y += 16) {
            painter.drawText(25, y, QString::number(row));
            painter.drawText(60, y, "0.125");
            painter.drawText(400, y, "Right Output!!!");
            painter.drawText(770, y, "10");
            painter.drawLine(10, y - 14, 788, y - 14);
        }
        painter.drawText(690, y, "本题总得分");
        y += 32;
    }
    for (int k = 0; k < 2 * (Tasks + 2); ++k)
        painter.drawText(20 + k % (Tasks + 2) * 40, y + k / (Tasks + 2) * 16, QString::number(k));
}

// Answers the two dialogs of the table printer: the print dialog with the file name, the progress
// dialog with OK once it says "Done...".
class DialogAnswerer
{
public:
    // A 1 ms timer polls the active modal widget. It fires only while an event loop runs, which
    // here means inside the dialogs' own loops. The dialogs are recognised by the object names of
    // their children. When the answerer is destroyed its timer goes with it, so polling stops.
    explicit DialogAnswerer(QString path) : path(std::move(path))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
                dialog->findChild<QLineEdit *>("filename")->setText(this->path);
                dialog->accept();
            } else if (modal && modal->findChild<QLabel *>("pProgressText")
                       && modal->findChild<QLabel *>("pProgressText")->text() == "Done...") {
                modal->findChild<QPushButton *>("okPB")->click();
            }
        });
        timer.start(1);
    }

private:
    QString path;
    QTimer timer;
};

void plainTable(const QTableWidget &table, const QString &path)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    painter.setFont(reportFont(10));
    const int ls = painter.fontMetrics().lineSpacing();
    const int width = printer.width();
    // One column for the row number plus one per table column, with an 11 px margin on each side.
    // For example, width 794 gives (794 − 22) / 9 = 85 px.
    const int columnWidth = (width - 22) / (table.columnCount() + 1);
    int top = 11 + 2 * ls;
    for (int r = 0; r < table.rowCount(); ++r) {
        // Two line spacings are left at the top of each page. A new page starts when the next row
        // would cross the 11 px bottom margin.
        if (top + ls > printer.height() - 11) {
            printer.newPage();
            top = 11 + 2 * ls;
        }
        painter.drawText(QRect(11, top, width, ls), Qt::TextDontClip, QString::number(r + 1));
        for (int c = 0; c < table.columnCount(); ++c)
            painter.drawText(QRect(11 + (c + 1) * columnWidth, top, width, ls), Qt::TextDontClip, table.item(r, c)->text());
        top += ls;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Local 8-bit conversions then use UTF-8 for the Chinese texts and file names.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QTemporaryDir dir;
    CSetupInfo setup;
    if (!dir.isValid() || !buildContest(setup, dir.path())) {
        std::fprintf(stderr, "cannot write the result files\n");
        return 1;
    }
    // mystat is a global that the report code reads. It stays set through every printing run and
    // is deleted only after them. The players share one name but have distinct ids, and
    // importResult reads each player's result file.
    mystat = new MyStat(&setup);
    for (int p = 0; p < Players; ++p) {
        mystat->addPlayer("张三", playerId(p));
        mystat->importResult(playerId(p));
    }

    const QString sheets = dir.filePath("sheets");
    QDir().mkpath(sheets);
    // Each CPrintReport reads one player's result file and writes that player's PDF. All 300
    // sheets are timed together as one run.
    const double sheetMs = bestMs([&] {
        for (int p = 0; p < Players; ++p) {
            CPrintReport report(contestpaths::resultFile(dir.path(), 1, playerId(p)),
                                sheets + "/" + playerId(p) + ".pdf", true);
            report.setDayinfo(setup.getDayInfo(0));
            report.setPrintInfo("程序设计竞赛", "张三", playerId(p), "private pc");
            report.print();
        }
    });
    // The plain files get their own names, so the two sets of sheets never overwrite each other.
    const double plainSheetMs = bestMs([&] {
        for (int p = 0; p < Players; ++p)
            plainSheet(sheets + "/plain-" + playerId(p) + ".pdf");
    });

    QTableWidget table(TableRows, TableColumns);
    for (int c = 0; c < TableColumns; ++c)
        table.setHorizontalHeaderItem(c, new QTableWidgetItem(QString("列%1").arg(c + 1)));
    for (int r = 0; r < TableRows; ++r) {
        for (int c = 0; c < TableColumns; ++c) {
            auto *item = new QTableWidgetItem;
            // Odd columns hold integers through DisplayRole, and even columns hold text.
            if (c % 2)
                item->setData(Qt::DisplayRole, r * 7 % 1000);
            else
                item->setText(QString("选手%1").arg(r));
            table.setItem(r, c, item);
        }
    }
    const QString tablePdf = dir.filePath("table.pdf");
    const double tableMs = bestMs([&] {
        // Removing the file first makes every round write the PDF anew. The answerer is made
        // before printing so that its timer is already running when the dialogs open.
        QFile::remove(tablePdf);
        DialogAnswerer answerer(tablePdf);
        CFinalPrint printer(&table, nullptr);
        printer.setTitle("总体成绩打印");
        // A failed print is only reported; its time still counts in the figure.
        if (!printer.print())
            std::fprintf(stderr, "the table was not printed\n");
    });
    const double plainTableMs = bestMs([&] { plainTable(table, dir.filePath("plain-table.pdf")); });
    delete mystat;
    mystat = nullptr;

    std::printf("%-40s %10s %10s %8s\n", "", "report ms", "plain ms", "ratio");
    std::printf("%-40s %10.1f %10.1f %8.2f\n", QString("%1 score sheets (%2 tasks x %3 points)").arg(Players).arg(Tasks).arg(Points).toUtf8().constData(),
                sheetMs, plainSheetMs, sheetMs / plainSheetMs);
    // The best total of each kind divided by the 300 players.
    std::printf("%-40s %10.2f %10.2f\n", "  per sheet", sheetMs / Players, plainSheetMs / Players);
    std::printf("%-40s %10.1f %10.1f %8.2f\n", QString("table of %1 rows x %2 columns").arg(TableRows).arg(TableColumns).toUtf8().constData(),
                tableMs, plainTableMs, tableMs / plainTableMs);
    return 0;
}
