#include "printreport.h"

#include "mystat.h"
#include "reportfont.h"
#include "resultlines.h"
#include "saturate.h"

#include "model/dayinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("CPrintReport", text);
}

} // namespace

const std::array<QString, 12> monthname = {
    translated("Jan"), translated("Feb"), translated("Mar"), translated("Apr"),
    translated("May"), translated("Jun"), translated("July"), translated("Aug"),
    translated("Sep"), translated("Oct"), translated("Nov"), translated("Dec")};

namespace {

using resultlines::LineReader;
using resultlines::NumberScanner;

enum Align { Left = 1, Right = 2, Centred = 3 };

// The edge of the page area that every text and line of a sheet keeps to, in device pixels.
constexpr int Edge = 10;
// Width of a column of the summary grid.
constexpr int FootColumn = 40;

// Places text between x1 and x2 on the running baseline *y and moves the baseline below it. A text
// wider than its room is broken by characters into pieces of as many characters as the room holds
// letters "A", each piece on a line of its own.
void DrawString(QPainter *painter, int *y, int x1, int x2, QString text, int align)
{
    const int room = x2 - x1;
    if (room < 0)
        return;
    const QFontMetrics metrics = painter->fontMetrics();
    const auto place = [&](const QString &piece) {
        const int width = metrics.horizontalAdvance(piece);
        int x = x1;
        if (align == Right)
            x = x2 - width;
        else if (align == Centred)
            x = x1 + (room - width) / 2;
        painter->drawText(x, *y, piece);
        *y += metrics.height() + 2;
    };
    if (metrics.horizontalAdvance(text) <= room) {
        place(text);
        return;
    }
    const int perPiece = std::max(1, room / std::max(1, metrics.horizontalAdvance(QLatin1Char('A'))));
    for (int from = 0; from < text.size();) {
        int length = std::min(perPiece, text.size() - from);
        // A character outside the basic plane is two UTF-16 units and stays whole.
        if (text.at(from + length - 1).isHighSurrogate() && from + length < text.size())
            ++length;
        place(text.mid(from, length));
        from += length;
    }
}

// One row of centred cells, cell k between edges[k] and edges[k + 1], all from the same baseline;
// returns the lowest baseline any of them left (never above the row's own).
int drawCells(QPainter *painter, int baseline, const QVector<int> &edges, const QStringList &cells)
{
    int lowest = baseline;
    for (int k = 0; k < cells.size() && k + 1 < edges.size(); ++k) {
        int y = baseline;
        DrawString(painter, &y, edges.at(k), edges.at(k + 1), cells.at(k), Centred);
        lowest = std::max(lowest, y);
    }
    return lowest;
}

// The lines of one complete record of a result file: its header line, its first lines up to the most
// a block shows, and its end line.
struct TaskRecord
{
    QByteArray header;
    QVector<QByteArray> body;
    QByteArray end;
};

QByteArray copyOf(const QByteArray &view)
{
    return QByteArray(view.constData(), view.size());
}

// The last complete record of each of the names in the file. A record is a header line and the lines
// up to the next end line; one cut off by the next header or by the end of the file does not count.
QHash<QString, TaskRecord> lastRecords(QIODevice &file, const QSet<QString> &names)
{
    QHash<QString, TaskRecord> records;
    LineReader reader(file);
    QByteArray line;
    bool open = false; // inside a record of one of the names
    QString name;
    TaskRecord record;
    while (reader.next(line)) {
        if (line.startsWith('{')) {
            name = resultlines::headerName(line);
            open = names.contains(name);
            record = TaskRecord{open ? copyOf(line) : QByteArray(), {}, {}};
        } else if (line.startsWith('}')) {
            if (open) {
                record.end = copyOf(line);
                records.insert(name, record);
            }
            open = false;
        } else if (open && record.body.size() < ScoreTable::MaxPoints) {
            record.body.append(copyOf(line));
        }
    }
    return records;
}

// A field that is a whole number of its type, or else 0.
template <typename T>
T fieldValue(const QByteArray &field)
{
    T value{};
    const char *end = field.constData() + field.size();
    const auto [ptr, ec] = std::from_chars(field.constData(), end, value);
    if (ec != std::errc() || ptr != end)
        return T{};
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return T{};
    }
    return value;
}

// The text of line from its n-th blank (counted from 1, the blank included) to its end; null when the
// line has fewer blanks.
QString fromBlank(const QString &line, int n)
{
    int at = -1;
    for (int i = 0; i < n; ++i) {
        at = line.indexOf(QLatin1Char(' '), at + 1);
        if (at < 0)
            return QString();
    }
    return line.mid(at);
}

// Test point j of a block from a point line: the code, then score, CPU time and result text, each
// after a blank; the result text keeps its leading blank.
void readPoint(ScoreTable &block, int j, const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    block.scores[j] = fields.size() > 1 ? fieldValue<int>(fields.at(1)) : 0;
    block.times[j] = fields.size() > 2 ? fieldValue<float>(fields.at(2)) : 0.0f;
    block.results[j] = fromBlank(QString::fromUtf8(line), 3);
}

// Fills a block from the task's record; the scores and the total come from the statistics record of
// the task where the player has one (the mark-adjusted values), where both are positive.
void fillBlock(ScoreTable &block, const TaskRecord &record, const PlayerStat &stat)
{
    const char *nameEnd = nullptr;
    resultlines::headerName(record.header, &nameEnd);
    NumberScanner header(nameEnd, record.header.constData() + record.header.size());
    const int code = header.next<int>();
    if (!header.ok()) {
        block.message = translated("Evaluation result file reads failed");
        return;
    }
    if (code < 1) {
        // No program was judged: the header's own text tells why.
        const QString line = QString::fromUtf8(record.header);
        const QString text = fromBlank(line, 2);
        block.message = text.isNull() ? line : text;
        return;
    }

    block.resultRows = block.sampleNum;
    for (int j = 0; j < block.sampleNum && j < record.body.size(); ++j)
        readPoint(block, j, record.body.at(j));

    const auto adjusted = stat.tasks.constFind(block.taskName);
    const bool hasStat = adjusted != stat.tasks.cend();
    if (hasStat) {
        for (int j = 0; j < block.sampleNum; ++j) {
            if (block.scores.at(j) > 0 && adjusted->score[j + 1] > 0)
                block.scores[j] = adjusted->score[j + 1];
        }
    }

    NumberScanner end(record.end.constData() + 1, record.end.constData() + record.end.size());
    end.next<int>(); // the end marker
    const int total = end.next<int>();
    block.total = end.ok() ? total : 0;
    if (hasStat && block.total > 0 && adjusted->total > 0)
        block.total = adjusted->total;
}

} // namespace

CPrintReport::CPrintReport(QString resultFile, QString outputFile, bool toFile)
    : QWidget(nullptr), resultFile(std::move(resultFile)), outputFile(std::move(outputFile)),
      printer(new QPrinter(QPrinter::ScreenResolution)), painter(new QPainter)
{
    if (toFile)
        printer->setOutputFileName(this->outputFile);
}

CPrintReport::~CPrintReport()
{
    delete painter;
    delete printer;
}

void CPrintReport::setDayinfo(CDayInfo *day)
{
    dayInfo = day;
}

void CPrintReport::setPrintInfo(QString contestName, QString playerName, QString playerId, QString machineId)
{
    this->contestName = std::move(contestName);
    this->playerName = std::move(playerName);
    this->playerId = std::move(playerId);
    this->machineId = std::move(machineId);
}

void CPrintReport::setDate(QDate date)
{
    this->date = date;
}

bool CPrintReport::print()
{
    if (!prepare())
        return false;
    int y = Edge;
    painter->setFont(reportFont(15, QFont::Bold));
    drawTitle(&y);
    painter->setFont(reportFont(10));
    drawBody(&y);
    painter->end(); // writes the file
    return true;
}

bool CPrintReport::prepare()
{
    if (!dayInfo)
        return false;
    printer->setFullPage(false);
    return painter->begin(printer);
}

void CPrintReport::drawTitle(int *y)
{
    const int right = printer->width() - Edge;
    *y += painter->fontMetrics().height() + 2;
    DrawString(painter, y, Edge, right, contestName + QLatin1Char(' ') + dayInfo->getDayname(), Centred);
    DrawString(painter, y, Edge, right, QStringLiteral("成绩单"), Centred);
    const QDate day = date.isValid() ? date : QDate::currentDate();
    DrawString(painter, y, Edge, right,
               monthname.at(day.month() - 1) + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(',')
                   + QString::number(day.year()),
               Right);
    int left = *y;
    int middle = *y;
    DrawString(painter, &left, Edge, right, QStringLiteral("姓名:") + playerName, Left);
    DrawString(painter, &middle, Edge, right, QStringLiteral("编号:") + playerId, Centred);
    DrawString(painter, y, Edge, right, QStringLiteral("机器编号:") + machineId, Right);
}

bool CPrintReport::drawBody(int *y)
{
    const std::unique_ptr<ScoreTable[]> table = buildScoreTable();
    if (!table)
        return false;
    drawTable(y, table.get());
    *y += 2;
    drawFoot(y, table.get());
    return true;
}

std::unique_ptr<ScoreTable[]> CPrintReport::buildScoreTable()
{
    if (!dayInfo || dayInfo->getTaskNum() == 0)
        return nullptr;
    auto table = std::make_unique<ScoreTable[]>(dayInfo->getTaskNum());
    for (int i = 0; i < dayInfo->getTaskNum(); ++i) {
        const CTaskInfo *task = dayInfo->getTaskInfo(i);
        ScoreTable &block = table[i];
        block.taskName = task->getTaskname();
        block.timeLimit = task->getTimelimit();
        // A count from a task file may be anything; a block never shows more points than marks exist.
        block.sampleNum = qBound(0, task->getSamplenum(), ScoreTable::MaxPoints);
        block.scores = QVector<int>(block.sampleNum);
        block.results = QVector<QString>(block.sampleNum);
        block.times = QVector<float>(block.sampleNum);
    }
    if (!getScoreFromFile(table.get()))
        return nullptr;
    return table;
}

bool CPrintReport::getScoreFromFile(ScoreTable *table)
{
    QFile file(resultFile);
    if (!mystat || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const PlayerStat stat = mystat->getPlayerStat(playerId);

    // Records join the day's tasks by name: a file holds the records of every run of the player in
    // the order they were judged, a task judged again or alone among them, an invalid task without one.
    QSet<QString> names;
    for (int i = 0; i < dayInfo->getTaskNum(); ++i)
        names.insert(table[i].taskName);
    const QHash<QString, TaskRecord> records = lastRecords(file, names);
    for (int i = 0; i < dayInfo->getTaskNum(); ++i) {
        const auto record = records.constFind(table[i].taskName);
        if (record != records.cend())
            fillBlock(table[i], *record, stat);
    }
    return true;
}

void CPrintReport::drawTable(int *y, ScoreTable *table)
{
    const int width = printer->width();
    const int h = painter->fontMetrics().height();
    const int right = width - Edge;
    const QVector<int> columns = {Edge, 50, 100, width - 50, right};
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    for (int i = 0; i < dayInfo->getTaskNum(); ++i) {
        ScoreTable &block = table[i];
        // A block is never split: one that does not fit below starts a new page.
        const int lines = block.resultRows != 0 ? block.sampleNum + 2 : 3;
        if (*y + lines * (h + 2) > printer->height()) {
            printer->newPage();
            *y = Edge;
        }
        const int b0 = *y;
        DrawString(painter, y, Edge, right,
                   QStringLiteral("题目:%1").arg(block.taskName) + QLatin1Char(' ')
                       + QStringLiteral("测试点数量:%1").arg(block.sampleNum) + QLatin1Char(' ')
                       + QStringLiteral("时间限制:%1").arg(double(block.timeLimit), 0, 'f', 3),
                   Left);
        *y += 2;

        if (block.resultRows != 0) {
            const int top = *y;
            painter->drawLine(Edge, top - h, right, top - h);
            int r = drawCells(painter, top, columns,
                              {QStringLiteral("测试点"), QStringLiteral("用时"), QStringLiteral("评测结果"),
                               QStringLiteral("得分")});
            painter->drawLine(Edge, r - h, right, r - h);
            for (int j = 0; j < block.sampleNum; ++j) {
                r = drawCells(painter, r, columns,
                              {QString::number(j + 1), QString::number(double(block.times.at(j)), 'f', 3),
                               block.results.at(j), QString::number(block.scores.at(j))});
                painter->drawLine(Edge, r - h, right, r - h);
            }
            for (int x : {Edge, 50, 100, right, width - 50})
                painter->drawLine(x, top - h, x, r - h);
            *y = r;
        } else {
            if (block.message.isNull())
                block.message = translated("There are some errors in the result file.");
            painter->drawLine(Edge, b0 + 2, right, b0 + 2);
            painter->drawLine(Edge, b0 + 2, Edge, *y + 2);
            painter->drawLine(right, b0 + 2, right, *y + 2);
            DrawString(painter, y, Edge, right, block.message, Centred);
            painter->drawLine(Edge, *y - h, right, *y - h);
        }

        const int top = *y;
        int label = top;
        DrawString(painter, &label, Edge, width - 52, QStringLiteral("本题总得分"), Right);
        int bottom = top;
        DrawString(painter, &bottom, width - 50, right, QString::number(block.total), Centred);
        painter->drawLine(width - 50, bottom - h, right, bottom - h);
        painter->drawLine(width - 50, top - h, width - 50, bottom - h);
        painter->drawLine(right, top - h, right, bottom - h);
        *y = bottom + h; // one font height between two blocks
    }
}

void CPrintReport::drawFoot(int *y, ScoreTable *table)
{
    const int n = dayInfo->getTaskNum();
    const int h = painter->fontMetrics().height();
    if (*y + 2 * (h + 2) > printer->height()) {
        printer->newPage();
        *y = Edge;
    }
    QVector<int> edges;
    for (int k = 0; k <= n + 2; ++k)
        edges.append(Edge + FootColumn * k);

    QStringList names;
    QStringList totals;
    qint64 sum = dayInfo->getBaseScore();
    for (int k = 0; k < n; ++k) {
        names.append(table[k].taskName);
        totals.append(QString::number(table[k].total));
        sum += table[k].total;
    }
    names << QStringLiteral("基本分") << QStringLiteral("总分");
    totals << QString::number(dayInfo->getBaseScore()) << QString::number(clampToInt(sum));

    const int y0 = *y;
    const int y1 = drawCells(painter, y0, edges, names);
    const int y2 = drawCells(painter, y1, edges, totals);
    for (int line : {y0, y1, y2})
        painter->drawLine(Edge, line - h, edges.last(), line - h);
    for (int x : qAsConst(edges))
        painter->drawLine(x, y0 - h, x, y2 - h);
    *y = y2 + h;
}
