// Score sheets printed to real PDF files and read back with the poppler tools: the head and its date,
// the task blocks with mark-adjusted scores, message blocks, records joined to tasks by name, page
// breaks, wrapping, the summary grid, and the sheets that print a head only or nothing.

#include "pdfreader.h"
#include "statsfixture.h"

#include "stats/mystat.h"
#include "stats/printreport.h"
#include "stats/reportfont.h"

#include "model/contestpaths.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

// The player id used for the result file, the output file's name and the sheet's number field.
const QString Player = QStringLiteral("bj01");
// A fixed date, so the head's date line is known beforehand.
const QDate SheetDate(2026, 3, 5);
// The text a task block shows when the file has no usable record for that task.
const QString ErrorsInFile = QStringLiteral("There are some errors in the result file.");
// The text a task block shows when its record's header code cannot be read.
const QString ReadsFailed = QStringLiteral("Evaluation result file reads failed");

// The global statistics of a fixture contest with the given players read in; gone again at the end.
class Statistics
{
public:
    // Creates the statistics in the mystat pointer the included headers provide, adds each id
    // under the name 张三 and imports its results. With an empty list the statistics exist but know
    // no player, and sheets then show raw scores.
    Statistics(CSetupInfo &setup, const QStringList &ids)
    {
        mystat = new MyStat(&setup);
        for (const QString &id : ids) {
            mystat->addPlayer(QStringLiteral("张三"), id);
            mystat->importResult(id);
        }
    }
    ~Statistics()
    {
        delete mystat;
        // Nulling mystat leaves later slots without statistics; the headOnly row with none relies
        // on this.
        mystat = nullptr;
    }
};

// One printed sheet: whether print() succeeded, the output file and the text of its pages.
struct Sheet
{
    bool printed = false;
    QString path;
    // The text of each PDF page; empty when no file was made.
    QStringList pages;

    // The lines of every page, in order.
    QStringList lines() const
    {
        QStringList all;
        for (const QString &page : pages)
            all += pdf::lines(page);
        return all;
    }
};

// Prints the score sheet of the player on day position day of the contest into a PDF file in its home.
Sheet printSheet(FixtureContest &contest, int day = 0, QDate date = SheetDate, const QString &output = QString())
{
    Sheet sheet;
    // Without an explicit output the sheet goes to <home>/bj01.pdf.
    sheet.path = output.isEmpty() ? contest.home() + QStringLiteral("/") + Player + QStringLiteral(".pdf") : output;
    // The result file path numbers days from 1, like writeResult.
    CPrintReport report(contestpaths::resultFile(contest.home(), day + 1, Player), sheet.path, true);
    // A negative day leaves the report without day info; nothingPrinted shows that print() then
    // fails and writes no file.
    if (day >= 0)
        report.setDayinfo(contest.setup().getDayInfo(day));
    report.setPrintInfo(QStringLiteral("程序设计竞赛"), QStringLiteral("张三"), Player, QStringLiteral("private pc"));
    // An invalid date skips setDate, leaving the report to choose its own date, which
    // todayWhenNoDateIsSet checks is today.
    if (date.isValid())
        report.setDate(date);
    sheet.printed = report.print();
    // The pages are read back whether or not print() succeeded.
    sheet.pages = pdf::pages(sheet.path);
    return sheet;
}

// A test point row of a block: number, time, result text (possibly empty) and score.
const QRegularExpression PointRow(QStringLiteral("^\\s*(\\d+)\\s+(\\d+\\.\\d{3})\\s+(.*?)\\s+(-?\\d+)$"));

// A block in short: "name|s1,s2,...|total" for a block with test points, "name|msg:<text>|total" for
// a message block, "name|missing" when the sheet has no block of that name.
QString blockOf(const QStringList &lines, const QString &task)
{
    // The head is "题目:", the name and a blank, so "sum" does not match the head of a task named
    // like "summary".
    const QString head = QStringLiteral("题目:") + task + QLatin1Char(' ');
    int at = 0;
    while (at < lines.size() && !lines.at(at).startsWith(head))
        ++at;
    if (at == lines.size())
        return task + QStringLiteral("|missing");
    QStringList scores;
    QString message;
    // Walks the lines after the head up to the "本题总得分" total line.
    for (++at; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        if (line.startsWith(QStringLiteral("本题总得分"))) {
            // The label is five characters long, so mid(5) leaves the total's number.
            const QString total = line.mid(5).trimmed();
            // A block that gathered any non-row text is reported as a message block; otherwise its
            // row scores are joined with commas.
            return task + QLatin1Char('|') + (message.isNull() ? scores.join(QLatin1Char(',')) : QStringLiteral("msg:") + message)
                   + QLatin1Char('|') + total;
        }
        // The column heads and the "测试点数量" line both start with 测试点 and are skipped.
        if (line.startsWith(QStringLiteral("测试点")))
            continue;
        const QRegularExpressionMatch row = PointRow.match(line);
        // Rows count as scores only before any message text; once a message has begun, later lines
        // are appended to it.
        if (row.hasMatch() && message.isNull())
            scores.append(row.captured(4));
        else
            message = message.isNull() ? line : message + QLatin1Char(' ') + line;
    }
    // The text ended before the block's total line.
    return task + QStringLiteral("|unterminated");
}

// The point rows of the block of task, each as "number time result score" with single blanks.
QStringList pointRowsOf(const QStringList &lines, const QString &task)
{
    QStringList rows;
    // indexOf with a QRegularExpression needs the whole line to match, hence the trailing ".*";
    // the name is escaped so its characters match literally.
    int at = lines.indexOf(QRegularExpression(QStringLiteral("^题目:") + QRegularExpression::escape(task) + QStringLiteral(" .*")));
    if (at < 0)
        return rows;
    // Stops at the block's total line, so rows of later blocks are not taken.
    for (++at; at < lines.size() && !lines.at(at).contains(QStringLiteral("本题总得分")); ++at) {
        const QRegularExpressionMatch row = PointRow.match(lines.at(at));
        if (row.hasMatch())
            rows.append(QStringList{row.captured(1), row.captured(2), row.captured(3), row.captured(4)}.join(QLatin1Char(' ')));
    }
    return rows;
}

// The numbers of the summary grid's second row: the task totals, the base score and the day total.
QList<int> summaryTotals(const QStringList &lines)
{
    QList<int> numbers;
    if (lines.isEmpty())
        return numbers;
    // The summary grid's row of values is the last line of the text; words that are no numbers
    // read as 0.
    for (const QString &word : lines.last().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers.append(word.toInt());
    return numbers;
}

// A printer like the sheet's, for the metrics the layout is computed from.
struct SheetMetrics
{
    // An output name ending in ".pdf" selects PDF output, so page size and resolution are those of
    // a PDF printer; the directory need not exist because nothing is painted here.
    SheetMetrics() : printer(QPrinter::ScreenResolution)
    {
        printer.setOutputFileName(QStringLiteral("/nonexistent/metrics.pdf"));
    }
    QFontMetrics body() { return QFontMetrics(reportFont(10), &printer); }

    QPrinter printer;
};

QByteArray recordWithHeader(const QByteArray &header, const QByteArray &body, int total)
{
    // A record from any header line and body, closed by "}102 <total>", for headers and point
    // lines recordOf cannot produce.
    return header + "\n" + body + "}102 " + QByteArray::number(total) + "\n";
}

} // namespace

class TestPrintReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headAndDate_data();
    void headAndDate();
    void todayWhenNoDateIsSet();
    void monthNames();
    void markedScores();
    void rawScoresWithoutStatistics();
    void pointCells();
    void messageBlocks_data();
    void messageBlocks();
    void recordsJoinTasksByName_data();
    void recordsJoinTasksByName();
    void messageKeepsItsLeadingBlank();
    void headOnly_data();
    void headOnly();
    void nothingPrinted_data();
    void nothingPrinted();
    void blockThatDoesNotFitStartsANewPage();
    void blockTallerThanAPageIsNotSplit();
    void wideNameWrapsInItsSummaryColumn();
    void longTaskNameIsReadWhole();
    void testPointCountsOutsideTheMarks_data();
    void testPointCountsOutsideTheMarks();
    void chineseTextUsesAnInstalledFont();
    void picture();
};

void TestPrintReport::initTestCase()
{
    // As the program does at start-up: the result files are read in UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestPrintReport::headAndDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    // Single-digit days are not padded, and no blank follows the comma.
    QTest::newRow("March") << QDate(2026, 3, 5) << "Mar 5,2026";
    // July is written in full, unlike the other months.
    QTest::newRow("July in full") << QDate(2025, 7, 14) << "July 14,2025";
    QTest::newRow("December") << QDate(1999, 12, 31) << "Dec 31,1999";
    QTest::newRow("January, one digit") << QDate(2030, 1, 1) << "Jan 1,2030";
}

void TestPrintReport::headAndDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);

    FixtureContest contest;
    contest.addDay({{"sum", 1, {}}});
    // The day's name follows the contest's name on the first line.
    contest.setup().getDayInfo(0)->setDayname(QStringLiteral("第一天"));
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest, 0, date);
    QVERIFY(sheet.printed);
    const QStringList lines = sheet.lines();
    // Contest and day, the title, the date and the player line.
    QVERIFY(lines.size() >= 4);
    QCOMPARE(lines.at(0).trimmed(), QStringLiteral("程序设计竞赛 第一天"));
    QCOMPARE(lines.at(1).trimmed(), QStringLiteral("成绩单"));
    QCOMPARE(lines.at(2).trimmed(), text);
    // Blanks of any width separate the three fields of the player line.
    QVERIFY2(lines.at(3).contains(QRegularExpression(QStringLiteral("^姓名:张三\\s+编号:bj01\\s+机器编号:private pc$"))),
             qPrintable(lines.at(3)));
}

void TestPrintReport::todayWhenNoDateIsSet()
{
    FixtureContest contest;
    // A day without tasks still prints a head.
    contest.addDay({});
    // Reading the date before and after printing covers a print that crosses midnight.
    const QDate before = QDate::currentDate();
    const Sheet sheet = printSheet(contest, 0, QDate());
    const QDate after = QDate::currentDate();
    QVERIFY(sheet.printed);
    const auto format = [](QDate d) {
        return monthname.at(d.month() - 1) + QLatin1Char(' ') + QString::number(d.day()) + QLatin1Char(',')
               + QString::number(d.year());
    };
    const QString printed = sheet.lines().value(2).trimmed();
    QVERIFY2(printed == format(before) || printed == format(after), qPrintable(printed));
}

void TestPrintReport::monthNames()
{
    // "July" is the one entry longer than three letters.
    const std::array<QString, 12> expected = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QCOMPARE(monthname, expected);
}

void TestPrintReport::markedScores()
{
    // Marks 5: a checker score of 10 gives 5 points; 1 gives 0 points, so the raw 1 stays on the sheet.
    FixtureContest contest;
    // prod has no marks, so its scores appear as read.
    contest.addDay({{"sum", 3, {5, 5, 5}}, {"prod", 2, {}}});
    // The base score 20 gets its own summary column and is added to the day total.
    contest.setup().getDayInfo(0)->setBaseScore(20);
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10, 10, 1}) + recordOf("prod", {10, 3})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    const QStringList lines = sheet.lines();
    QCOMPARE(blockOf(lines, "sum"), QStringLiteral("sum|5,5,1|10"));
    QCOMPARE(blockOf(lines, "prod"), QStringLiteral("prod|10,3|13"));
    // sum's 10, prod's 13, the base score 20 and the day total 10 + 13 + 20 = 43.
    QCOMPARE(summaryTotals(lines), (QList<int>{10, 13, 20, 43}));
}

void TestPrintReport::rawScoresWithoutStatistics()
{
    FixtureContest contest;
    contest.addDay({{"sum", 3, {5, 5, 5}}});
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10, 10, 1})));
    Statistics stats(contest.setup(), {}); // statistics without this player

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    // With the player absent from the statistics, the sheet shows the checker's 10, 10, 1 and sums
    // them to 21, ignoring marks 5.
    QCOMPARE(blockOf(sheet.lines(), "sum"), QStringLiteral("sum|10,10,1|21"));
    // With one task the summary row holds three numbers: the task's 21, base 0 and the day's 21.
    QCOMPARE(summaryTotals(sheet.lines()), (QList<int>{21, 0, 21}));
}

void TestPrintReport::pointCells()
{
    // Number, CPU time with three decimals, the result text after the third blank, the score; point
    // lines missing at the record's end show 0, 0.000 and nothing; fields that are no numbers show 0.
    FixtureContest contest;
    contest.addDay({{"sum", 5, {}}});
    QVERIFY(contest.writeResult(1, Player,
                                "{sum 100 Compile successfully\n"
                                "101 10 0.012 Right Output!!!\n"
                                "-103 0 1.104 Time out.\n"
                                "101 x 0.5 Player's string differs with the answer!\n"
                                "-106 0 ? Client of evaluate system error.\n"
                                "}102 10\n"));
    Statistics stats(contest.setup(), {});

    const Sheet sheet = printSheet(contest);
    QCOMPARE(pointRowsOf(sheet.lines(), "sum"),
             (QStringList{"1 0.012 Right Output!!! 10", "2 1.104 Time out. 0",
                          "3 0.500 Player's string differs with the answer! 0",
                          "4 0.000 Client of evaluate system error. 0", "5 0.000  0"}));
    // The third score "x" reads 0, and the fifth test point has no line.
    QCOMPARE(blockOf(sheet.lines(), "sum"), QStringLiteral("sum|10,0,0,0,0|10"));
}

void TestPrintReport::messageBlocks_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("block");

    // A -101 header turns the block into its message, with total 0.
    QTest::newRow("compile failed")
        << QByteArray("{sum -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n") << "sum|msg:Compile failed.|0";
    QTest::newRow("no source")
        << QByteArray("{sum -100 Can not find source code file.\n-100 0 ? Can not find source code file.\n}102 0\n")
        << "sum|msg:Can not find source code file.|0";
    // With code 0 and no second blank, the whole header line is the message; the end line's 7 is
    // not used, the total is 0.
    QTest::newRow("code 0, no second blank: the whole line") << QByteArray("{sum 0\n}102 7\n") << "sum|msg:{sum 0|0";
    // A non-numeric header code gives the read-failure text and total 0, though point lines and
    // end line are complete.
    QTest::newRow("header code does not scan")
        << QByteArray("{sum ok Compile successfully\n101 10 0.100 ok\n101 10 0.100 ok\n}102 20\n")
        << "sum|msg:" + ReadsFailed + "|0";
    QTest::newRow("header without code") << QByteArray("{sum\n}102 20\n") << "sum|msg:" + ReadsFailed + "|0";
    // A code beyond int range fails the same way.
    QTest::newRow("header code out of range")
        << QByteArray("{sum 99999999999 Compile successfully\n}102 20\n") << "sum|msg:" + ReadsFailed + "|0";
    // An empty file has no record for sum.
    QTest::newRow("no record") << QByteArray() << "sum|msg:" + ErrorsInFile + "|0";
}

void TestPrintReport::messageBlocks()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, block);

    // The task after the message block is read from its own record.
    FixtureContest contest;
    contest.addDay({{"sum", 2, {}}, {"prod", 2, {}}});
    // A complete prod record follows each row's record and must still be read after the damaged
    // one.
    QVERIFY(contest.writeResult(1, Player, record + recordOf("prod", {4, 6})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    QCOMPARE(blockOf(sheet.lines(), "sum"), block);
    QCOMPARE(blockOf(sheet.lines(), "prod"), QStringLiteral("prod|4,6|10"));
    // Result codes such as -100 and -101 never reach the sheet.
    QVERIFY(!sheet.lines().join('\n').contains(QStringLiteral("-10")));
}

void TestPrintReport::messageKeepsItsLeadingBlank()
{
    // The message of a -101 record starts with the blank before "Compile", and the whole text is
    // centred: the visible words stand half a blank right of the page's middle.
    FixtureContest contest;
    contest.addDay({{"sum", 2, {}}});
    QVERIFY(contest.writeResult(1, Player, "{sum -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n"));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    QRectF message;
    // The union of the boxes of both visible words on page 1.
    for (const pdf::Word &word : pdf::words(sheet.path, 1)) {
        if (word.text == QLatin1String("Compile") || word.text == QLatin1String("failed."))
            message |= word.box;
    }
    QVERIFY(!message.isEmpty());

    SheetMetrics metrics;
    // The printer works at screen resolution while PDF boxes are in points, 72 per inch.
    const double pointsPerPixel = 72.0 / metrics.printer.resolution();
    // The page's middle in points: the printable area's left edge plus half its width.
    const double middle = metrics.printer.pageRect(QPrinter::Point).left() + metrics.printer.width() / 2.0 * pointsPerPixel;
    // Half the advance of a blank in the body font, in points.
    const double halfBlank = metrics.body().horizontalAdvance(QLatin1Char(' ')) / 2.0 * pointsPerPixel;
    QVERIFY(halfBlank > 1);
    const double shift = message.center().x() - middle;
    // The measured shift must lie within half of halfBlank from halfBlank.
    QVERIFY2(qAbs(shift - halfBlank) < halfBlank / 2, qPrintable(QStringLiteral("%1 %2").arg(shift).arg(halfBlank)));
}

void TestPrintReport::recordsJoinTasksByName_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("invalidBetween");
    QTest::addColumn<QStringList>("blocks");

    const QByteArray cutOff = "{sum 100 Compile successfully\n101 1 0.100 ok\n";
    // sum judged again: 10, 10 replaces 1, 1, total 20.
    QTest::newRow("judged again: the later record")
        << recordOf("sum", {1, 1}) + recordOf("prod", {2, 2}) + recordOf("sum", {10, 10}) << false
        << QStringList{"sum|10,10|20", "prod|2,2|4"};
    // sum has no record, so its block shows the file-error text and 0.
    QTest::newRow("one task judged alone")
        << recordOf("prod", {3, 3}) << false << QStringList{"sum|msg:" + ErrorsInFile + "|0", "prod|3,3|6"};
    // prod judged again alone: 9 + 9 = 18, while sum keeps the run's 1, 2.
    QTest::newRow("alone after a run of all tasks")
        << recordOf("sum", {1, 2}) + recordOf("prod", {3, 4}) + recordOf("prod", {9, 9}) << false
        << QStringList{"sum|1,2|3", "prod|9,9|18"};
    // The invalid middle task has no record and shows the file-error text; its neighbours are read
    // normally.
    QTest::newRow("invalid task between two tasks")
        << recordOf("sum", {4, 4}) + recordOf("prod", {5, 5}) << true
        << QStringList{"sum|4,4|8", "inv|msg:" + ErrorsInFile + "|0", "prod|5,5|10"};
    // A cut-off record at the end leaves the complete records before it intact.
    QTest::newRow("record cut off by the end of the file")
        << recordOf("sum", {6, 6}) + recordOf("prod", {1, 1}) + cutOff << false
        << QStringList{"sum|6,6|12", "prod|1,1|2"};
    // The cut-off sum record is left behind at the next header, and sum keeps its earlier 6, 6.
    QTest::newRow("record cut off by the next header")
        << recordOf("sum", {6, 6}) + cutOff + recordOf("prod", {7, 7}) << false
        << QStringList{"sum|6,6|12", "prod|7,7|14"};
    QTest::newRow("only a cut-off record")
        << cutOff + recordOf("prod", {7, 7}) << false << QStringList{"sum|msg:" + ErrorsInFile + "|0", "prod|7,7|14"};
    QTest::newRow("names of no task of the day are not drawn")
        << recordOf("other", {9, 9}) + recordOf("sum", {1, 1}) + recordOf("prod", {2, 2}) << false
        << QStringList{"other|missing", "sum|1,1|2", "prod|2,2|4"};
    // One point line for two test points: the second shows 0, total 8.
    QTest::newRow("fewer point lines than test points")
        << recordWithHeader("{sum 100 Compile successfully", "101 8 0.100 ok\n", 8) + recordOf("prod", {1, 1}) << false
        << QStringList{"sum|8,0|8", "prod|1,1|2"};
    // Three point lines for two test points: only 1 and 2 appear, total 3.
    QTest::newRow("more point lines than test points")
        << recordOf("sum", {1, 2, 3}) + recordOf("prod", {1, 1}) << false << QStringList{"sum|1,2|3", "prod|1,1|2"};
    QTest::newRow("point lines with braces in their messages")
        << recordWithHeader("{sum 100 Compile successfully", "101 10 0.100 a{b\n101 10 0.100 c}d\n", 20)
               + recordOf("prod", {1, 1})
        << false << QStringList{"sum|10,10|20", "prod|1,1|2"};
    QTest::newRow("lines between records")
        << "noise\n" + recordOf("sum", {2, 2}) + "101 10 0.100 stray\n}102 50\n" + recordOf("prod", {3, 3}) << false
        << QStringList{"sum|2,2|4", "prod|3,3|6"};
}

void TestPrintReport::recordsJoinTasksByName()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, invalidBetween);
    QFETCH(QStringList, blocks);

    FixtureContest contest;
    if (invalidBetween) {
        contest.addDay({{"sum", 2, {}}, {"inv", 2, {}}, {"prod", 2, {}}});
        // Task position 1, "inv", gets commit type INVALID.
        contest.setup().getDayInfo(0)->getTaskInfo(1)->setCommitType(INVALID);
    } else {
        contest.addDay({{"sum", 2, {}}, {"prod", 2, {}}});
    }
    QVERIFY(contest.writeResult(1, Player, file));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    for (const QString &block : blocks)
        QCOMPARE(blockOf(sheet.lines(), block.section(QLatin1Char('|'), 0, 0)), block);
    QVERIFY(!sheet.lines().join('\n').contains(QStringLiteral("other")));
}

void TestPrintReport::headOnly_data()
{
    QTest::addColumn<bool>("tasks");
    QTest::addColumn<bool>("resultFile");
    QTest::addColumn<bool>("statistics");

    QTest::newRow("day without tasks") << false << true << true;
    QTest::newRow("missing result file") << true << false << true;
    QTest::newRow("no statistics at all") << true << true << false;
}

void TestPrintReport::headOnly()
{
    QFETCH(bool, tasks);
    QFETCH(bool, resultFile);
    QFETCH(bool, statistics);

    FixtureContest contest;
    contest.addDay(tasks ? QList<FixtureTask>{{"sum", 2, {}}} : QList<FixtureTask>{});
    if (resultFile)
        QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10, 10})));
    std::unique_ptr<Statistics> stats;
    if (statistics)
        stats = std::make_unique<Statistics>(contest.setup(), QStringList{Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    // A single page holding the four head lines only.
    QCOMPARE(sheet.pages.size(), 1);
    const QStringList lines = sheet.lines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1).trimmed(), QStringLiteral("成绩单"));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("姓名:张三")));
}

void TestPrintReport::nothingPrinted_data()
{
    QTest::addColumn<bool>("day");
    QTest::addColumn<QString>("output");

    QTest::newRow("no day") << false << QString();
    QTest::newRow("output in a missing directory") << true << "/nonexistent-quarvel-dir/bj01.pdf";
    QTest::newRow("output is a directory") << true << "DIR";
}

void TestPrintReport::nothingPrinted()
{
    QFETCH(bool, day);
    QFETCH(QString, output);

    FixtureContest contest;
    contest.addDay({{"sum", 2, {}}});
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10, 10})));
    Statistics stats(contest.setup(), {Player});
    // The row named DIR prints onto the contest's home directory itself, which cannot be opened as
    // a file.
    if (output == QLatin1String("DIR"))
        output = contest.home();

    const Sheet sheet = printSheet(contest, day ? 0 : -1, SheetDate, output);
    QVERIFY(!sheet.printed);
    QVERIFY(sheet.pages.isEmpty());
    // Only the no-day row uses the default path, so only there is its absence checked.
    if (!day)
        QVERIFY(!QFile::exists(sheet.path));
}

void TestPrintReport::blockThatDoesNotFitStartsANewPage()
{
    // Two blocks of 40 test points never fit on one page of A4.
    FixtureContest contest;
    contest.addDay({{"first", 40, {}}, {"second", 40, {}}});
    // The first task scores 10 on each point, the second 1.
    QVERIFY(contest.writeResult(1, Player, recordOf("first", QVector<int>(40, 10).toList()) + recordOf("second", QVector<int>(40, 1).toList())));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    QCOMPARE(sheet.pages.size(), 2);
    const QStringList second = pdf::lines(sheet.pages.at(1));
    // The second block opens the second page.
    QVERIFY2(second.value(0).startsWith(QStringLiteral("题目:second ")), qPrintable(second.value(0)));
    QCOMPARE(pointRowsOf(second, "second").size(), 40);
    QCOMPARE(pointRowsOf(pdf::lines(sheet.pages.at(0)), "first").size(), 40);
    // The tasks' 400 and 40, base 0, total 440.
    QCOMPARE(summaryTotals(second), (QList<int>{400, 40, 0, 440}));
}

void TestPrintReport::blockTallerThanAPageIsNotSplit()
{
    // 99 test points need more lines than a page has: the block starts at the top of a new page and
    // runs past its bottom; the next page holds only what follows the block.
    FixtureContest contest;
    contest.addDay({{"small", 1, {}}, {"huge", 99, {}}});
    QVERIFY(contest.writeResult(1, Player, recordOf("small", {10}) + recordOf("huge", QVector<int>(99, 10).toList())));
    Statistics stats(contest.setup(), {Player});

    SheetMetrics metrics;
    // Guards the premise with this printer's metrics: 101 body lines, each with 2 pixels more,
    // exceed a page's height.
    QVERIFY2(101 * (metrics.body().height() + 2) > metrics.printer.height(), "the block must be taller than a page");

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    // Page 1 holds small, page 2 the start of huge, page 3 what follows the block.
    QCOMPARE(sheet.pages.size(), 3);
    const QStringList huge = pdf::lines(sheet.pages.at(1));
    QVERIFY2(huge.value(0).startsWith(QStringLiteral("题目:huge ")), qPrintable(huge.value(0)));
    const QStringList rows = pointRowsOf(huge, "huge");
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first(), QStringLiteral("1 0.100 ok 10"));
    QVERIFY(rows.size() < 99); // the rest lies below the page
    const QStringList after = pdf::lines(sheet.pages.at(2));
    // Only the two summary lines are on the third page.
    QCOMPARE(after.size(), 2);
    // small's 10, huge's 99 × 10 = 990, base 0, total 1000.
    QCOMPARE(summaryTotals(after), (QList<int>{10, 990, 0, 1000}));
}

void TestPrintReport::wideNameWrapsInItsSummaryColumn()
{
    const QString name = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    FixtureContest contest;
    contest.addDay({{name, 1, {}}, {"b", 1, {}}});
    QVERIFY(contest.writeResult(1, Player, recordOf(name, {7}) + recordOf("b", {3})));
    Statistics stats(contest.setup(), {Player});

    SheetMetrics metrics;
    // How many widths of "A" fit in 40 device pixels; the summary column breaks the name after
    // that many characters.
    const int perLine = 40 / metrics.body().horizontalAdvance(QLatin1Char('A'));
    // The name must really need wrapping for the check to mean anything.
    QVERIFY(perLine >= 1 && perLine < name.size());

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    // The task block's head shows the name whole.
    QCOMPARE(blockOf(sheet.lines(), name), name + QStringLiteral("|7|7"));
    // The summary grid: the name in pieces of perLine characters, one under the other, in its column.
    QStringList pieces;
    for (int from = 0; from < name.size(); from += perLine)
        pieces.append(name.mid(from, perLine));
    const QStringList lines = sheet.lines();
    // The first summary line holds the first piece and the other heads: b, the base score 基本分 and
    // the total 总分.
    const int first = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*") + pieces.first() + QStringLiteral("\\s+b\\s+基本分\\s+总分$")));
    QVERIFY2(first >= 0, qPrintable(lines.join('\n')));
    // Each further piece stands alone on the next line.
    for (int k = 1; k < pieces.size(); ++k)
        QCOMPARE(lines.value(first + k).trimmed(), pieces.at(k));
    QCOMPARE(summaryTotals(lines), (QList<int>{7, 3, 0, 10}));
}

void TestPrintReport::longTaskNameIsReadWhole()
{
    // The model keeps names of any length; a header with a name of 150 bytes still joins its task.
    const QString name(150, QLatin1Char('n'));
    FixtureContest contest;
    contest.addDay({{name, 2, {}}, {"b", 1, {}}});
    // A record for the 149-character prefix comes first; it must not join the 150-character task,
    // so only 4, 6 and 3 appear.
    QVERIFY(contest.writeResult(1, Player, recordOf(name.left(149), {1, 1}) + recordOf(name, {4, 6}) + recordOf("b", {3})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    const QStringList lines = sheet.lines();
    QStringList rows;
    for (const QString &line : lines) {
        const QRegularExpressionMatch row = PointRow.match(line);
        if (row.hasMatch())
            rows.append(row.captured(4));
    }
    QCOMPARE(rows, (QStringList{"4", "6", "3"}));
    QCOMPARE(summaryTotals(lines), (QList<int>{10, 3, 0, 13}));
}

void TestPrintReport::testPointCountsOutsideTheMarks_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("block");

    // No test points: a message block with the end line's total. 99 test points: a block taller than
    // a page, its first rows from the record and then rows without a point line.
    QTest::newRow("-1") << -1 << 0 << "sum|msg:" + ErrorsInFile + "|20";
    // INT_MIN behaves like -1: no test points shown and a message block with the end line's 20.
    QTest::newRow("int min") << std::numeric_limits<int>::min() << 0 << "sum|msg:" + ErrorsInFile + "|20";
    // Counts this large are shown as 99.
    QTest::newRow("10^9") << 1000000000 << 99 << QString();
    QTest::newRow("int max") << std::numeric_limits<int>::max() << 99 << QString();
}

void TestPrintReport::testPointCountsOutsideTheMarks()
{
    QFETCH(int, samples);
    QFETCH(int, shown);
    QFETCH(QString, block);

    FixtureContest contest;
    contest.addDay({{"sum", samples, {}}});
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10, 10})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    const QStringList lines = sheet.lines();
    // The count line shows the count used, followed by a blank.
    QVERIFY(lines.join('\n').contains(QStringLiteral("测试点数量:%1 ").arg(shown)));
    if (!block.isEmpty()) {
        QCOMPARE(blockOf(lines, "sum"), block);
        return;
    }
    const QStringList rows = pointRowsOf(lines, "sum");
    QVERIFY(rows.size() > 3);
    // Points 1 and 2 come from the record; point 3 has no line and shows 0.000, an empty result
    // and 0.
    QCOMPARE(rows.mid(0, 3), (QStringList{"1 0.100 ok 10", "2 0.100 ok 10", "3 0.000  0"}));
    // The last row's number equals the row count, so the rows run from 1 without gaps.
    QCOMPARE(rows.last().section(QLatin1Char(' '), 0, 0).toInt(), rows.size());
}

void TestPrintReport::chineseTextUsesAnInstalledFont()
{
    FixtureContest contest;
    contest.addDay({{"sum", 1, {}}});
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    const QStringList fonts = pdf::fonts(sheet.path);
    QVERIFY(!fonts.isEmpty());
    // Each embedded font must be one of the installed CJK families UMing or WenQuanYi.
    for (const QString &font : fonts)
        QVERIFY2(font.contains(QStringLiteral("UMing")) || font.contains(QStringLiteral("WenQuanYi")), qPrintable(font));
}

void TestPrintReport::picture()
{
    // The page as a picture at the printer's resolution, one pixel per device pixel: the grid of a
    // block of three test points has five rules across the page area and its five column rules.
    FixtureContest contest;
    contest.addDay({{"sum", 3, {}}});
    QVERIFY(contest.writeResult(1, Player, recordOf("sum", {10, 0, 10})));
    Statistics stats(contest.setup(), {Player});

    const Sheet sheet = printSheet(contest);
    QVERIFY(sheet.printed);
    SheetMetrics metrics;
    // Page 1 is rendered at the printer's resolution, so one image pixel is one device pixel.
    const QImage page = pdf::picture(sheet.path, 1, metrics.printer.resolution());
    QVERIFY(!page.isNull());
    // The printable area's top-left in device pixels; the coordinates below are relative to it.
    const QPoint origin = metrics.printer.pageRect(QPrinter::DevicePixel).topLeft().toPoint();
    const int width = metrics.printer.width();
    // A pixel whose gray level is below 160 counts as ink.
    const auto dark = [&](int x, int y) { return qGray(page.pixel(origin.x() + x, origin.y() + y)) < 160; };

    // Rows that are dark from x = 10 to W - 10; neighbouring rows are one rule.
    QSet<int> ruled;
    QList<int> rules;
    // A row is a rule when more than 95% of its pixels from x = 10 to width - 10 are dark; a run
    // of such rows counts once, at its first row.
    for (int y = 0; y < metrics.printer.height(); ++y) {
        int covered = 0;
        for (int x = 10; x <= width - 10; ++x)
            covered += dark(x, y) ? 1 : 0;
        if (covered <= (width - 20) * 95 / 100)
            continue;
        if (!ruled.contains(y - 1))
            rules.append(y);
        ruled.insert(y);
    }
    // The grid's five rules; the summary grid and the total's box are narrower.
    QCOMPARE(rules.size(), 5);
    const int top = rules.first();
    const int bottom = rules.last();
    // The outer edges and three column borders must each be dark over 95% of the grid's height,
    // allowing the line one pixel either side.
    for (int x : {10, 50, 100, width - 50, width - 10}) {
        int covered = 0;
        for (int y = top; y <= bottom; ++y)
            covered += (dark(x, y) || dark(x - 1, y) || dark(x + 1, y)) ? 1 : 0;
        QVERIFY2(covered >= (bottom - top) * 95 / 100, qPrintable(QString::number(x)));
    }
    // The wide result column is ruled at its edges only.
    for (int y = top; y <= bottom; ++y)
        QVERIFY(ruled.contains(y) || !dark(width - 150, y));
}

QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
