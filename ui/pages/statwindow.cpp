// The statistics page: the players table with its score bands, the region table, the task and
// test-point statistics and the award levels, all read from mystat and teamstat when the tab is
// entered; the CSV exports, the printed tables and the score sheets of one day.

#include "mainwindow.h"

#include "centre.h"
#include "selectdlg.h"
#include "statcells.h"
#include "ui_mainwindow.h"

#include "model/contestpaths.h"
#include "model/linefile.h"
#include "model/setupinfo.h"
#include "model/userdirs.h"
#include "stats/fileissuedlg.h"
#include "stats/finalprint.h"
#include "stats/mystat.h"
#include "stats/printreport.h"
#include "stats/teamstat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// The locale-aware path needs strings on both sides; a StatCell(int) holds an int display value,
// so integer cells, and any pair mixing an int with text, go to Qt's own comparison.
bool StatCell::operator<(const QTableWidgetItem &other) const
{
    const QVariant mine = data(Qt::DisplayRole);
    const QVariant theirs = other.data(Qt::DisplayRole);
    if (mine.userType() == QMetaType::QString && theirs.userType() == QMetaType::QString)
        return QString::localeAwareCompare(mine.toString(), theirs.toString()) < 0;
    return QTableWidgetItem::operator<(other);
}

void collateStatTables(Ui_MainWindow *ui)
{
    // The indicator set here is the order these tables take whenever sorting is switched back on,
    // here and in the fill methods.
    for (QTableWidget *sorted : {ui->playersinfoTB, ui->teamTB, ui->sampleTB, ui->levelTB})
        sorted->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    QTableWidget *table = ui->teamTB;
    // With sorting on, each setItem would sort the new cell into place and could move rows while
    // this loop walks them by index, so sorting stays off until every cell is replaced.
    table->setSortingEnabled(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            // Empty positions stay empty, and only the text is carried over: any alignment or
            // other data the form gave its cell is not copied.
            if (const QTableWidgetItem *cell = table->item(row, column))
                table->setItem(row, column, new StatCell(cell->text()));
        }
    }
    // Switching sorting back on sorts once by the indicator set above, column 0 descending.
    table->setSortingEnabled(true);
}

namespace {

// The no-time sentinel of the time figures and anything within a second of it reads "INFINIT".
QString timeText(float seconds)
{
    // Compared in double with a one-second margin, so a float that only approximates the sentinel
    // still reads as no time.
    if (std::fabs(double(seconds) - double(MyStat::NoTime)) < 1.0)
        return QStringLiteral("INFINIT");
    return linefile::formatGeneral(double(seconds));
}

void setCentredCell(QTableWidget *table, int row, int column, const QString &text)
{
    // setItem hands ownership to the table, which deletes any cell it replaces.
    auto *cell = new StatCell(text);
    cell->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, column, cell);
}

// The players of the open contest's list, a copy: nothing done for one of them may change the list.
QList<PlayerInfo> listedPlayers(CSetupInfo *contest)
{
    // No contest or no player registry gives an empty list, so callers iterate nothing.
    CPlayerInfo *registry = contest ? contest->getPlayerInfo() : nullptr;
    return registry ? *registry->getPlayerInfoInternal() : QList<PlayerInfo>();
}

// The names of every task, days in order and each day's tasks in order.
QStringList taskNames(CSetupInfo *contest)
{
    QStringList names;
    // The contest must not be null; every caller checks setupInfo first.
    for (int d = 0; d < contest->getDayNum(); ++d) {
        const CDayInfo *day = contest->getDayInfo(d);
        for (int t = 0; t < day->getTaskNum(); ++t)
            names << day->getTaskInfo(t)->getTaskname();
    }
    return names;
}

// The places of an award level: a count of players, or a percentage of n before the first "%".
// -1 for a text that is neither, for a negative count or one beyond n.
int awardPlaces(const QString &text, int n)
{
    // Only the text before the first "%" is parsed, so "30%abc" counts as 30 percent.
    const int percent = text.indexOf(QLatin1Char('%'));
    bool ok = false;
    if (percent >= 0) {
        const float share = text.left(percent).toFloat(&ok);
        // The share must be a percentage from 0 to 100: "150%" fails because 150 / 100 exceeds 1,
        // and "-5%" or "nan%" fail too.
        if (!ok || !std::isfinite(share) || share < 0.0f || share / 100.0f > 1.0f)
            return -1;
        const float product = share * float(n); // in single precision, as the count is defined
        // The result is truncated toward zero: "30%" of 47 players is 30 * 47 = 1410, 1410 / 100 =
        // 14.1, so 14 places; "12.5%" of 8 gives exactly 1.
        return int(product / 100.0f);
    }
    // A plain count must be a whole number: "5.0" or an empty field fail toInt and give -1.
    const int count = text.toInt(&ok);
    return ok && count >= 0 && count <= n ? count : -1;
}

// A score sheet goes to ps/day<N>/<id>/<id>.pdf: an id that would name another directory gets none.
bool isSheetName(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !id.contains(QLatin1Char('/'));
}

// Asks for the CSV file and writes lines into it, each field followed by a comma. The old file is
// replaced only once the new one is complete. False when cancelled or not written; a file that
// cannot be written is named in a warning box.
bool exportCsv(QWidget *parent, const QList<QStringList> &lines)
{
    QString name = QFileDialog::getSaveFileName(parent, MainWindow::tr("Save as"), dialogStartDir(),
                                                MainWindow::tr("CSV (*.csv)"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return false;
    // The test is case-sensitive and looks anywhere in the name: "marks.CSV" becomes
    // "marks.CSV.csv", while "marks.csv.old" is left as it is.
    if (!name.contains(QLatin1String(".csv")))
        name += QLatin1String(".csv");
    QStringList text;
    for (const QStringList &fields : lines) {
        QString line;
        // Each line therefore ends with a comma: the fields "a" and "b" become "a,b,".
        for (const QString &field : fields)
            line += field + QLatin1Char(',');
        text << line;
    }
    if (linefile::writeLines(name, text))
        return true;
    QMessageBox::warning(parent, MainWindow::tr("Error"), MainWindow::tr("无法写入文件 %1!").arg(name), QMessageBox::Ok);
    return false;
}

bool confirmPrint(QWidget *parent, const QString &question)
{
    // No is the default button, so Enter alone does not start printing.
    return QMessageBox::information(parent, MainWindow::tr("打印"), question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

void MainWindow::statwindowUi()
{
    // Without this guard a second call would connect every signal again and each click would run
    // its slot twice.
    if (statPageWired)
        return;
    statPageWired = true;
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::tabChangedToStatSlot);
    connect(ui->exportResultPB, &QPushButton::clicked, this, &MainWindow::exportResultSlot);
    connect(ui->rangeaddPB, &QPushButton::clicked, this, &MainWindow::rangeAddSlot);
    connect(ui->rangedelPB, &QPushButton::clicked, this, &MainWindow::rangeDelSlot);
    connect(ui->printfinal_sPB, &QPushButton::clicked, this, &MainWindow::printfinalSlot);
    connect(ui->printselectedPB, &QPushButton::clicked, this, &MainWindow::printselectedSlot);
    connect(ui->teamstatPB, &QPushButton::clicked, this, &MainWindow::teamstatPBSlot);
    connect(ui->printteamPB, &QPushButton::clicked, this, &MainWindow::printTeamPBSlot);
    connect(ui->exportteamPB, &QPushButton::clicked, this, &MainWindow::exportTeamPBSlot);
    connect(ui->stattaskCB, &QComboBox::currentTextChanged, this, &MainWindow::statTaskCBChangeSlot);
    connect(ui->gradestatPB, &QPushButton::clicked, this, &MainWindow::gradeStatPBSlot);
}

void MainWindow::tabChangedToStatSlot(int index)
{
    // Index 2 is the statistics tab; every entry reloads all four views from the current mystat
    // and setupInfo.
    if (index != 2)
        return;
    fillPlayersinfoTB();
    // Besides filling the table, this builds teamstat, which teamstatPBSlot and printTeamPBSlot
    // need: before the tab has been entered once they do nothing.
    fillTeamTB();
    fillTaskStat();
    fillLevelStat();
}

void MainWindow::fillPlayersinfoTB()
{
    QTableWidget *table = ui->playersinfoTB;
    // Rows go first and the columns are cut back to the five fixed ones, so a contest with fewer
    // days than before loses its old day columns.
    table->setRowCount(0);
    table->setColumnCount(5);
    if (!setupInfo || !mystat)
        return;
    const int days = setupInfo->getDayNum();
    // Day n takes column 4 + n: with 3 days the table has 8 columns and day 1 sits in column 5.
    table->setColumnCount(5 + days);
    for (int n = 1; n <= days; ++n)
        table->setHorizontalHeaderItem(4 + n, new QTableWidgetItem(tr("第%1场").arg(n)));
    // Without a player list the table keeps its day headers but gets no rows.
    if (!setupInfo->getPlayerInfo())
        return;

    const QList<PlayerInfo> players = listedPlayers(setupInfo);
    // Sorting is off while rows are written by index, otherwise each setItem could move the row
    // being filled; re-enabling it below sorts once by the current indicator.
    table->setSortingEnabled(false);
    table->setRowCount(players.size());
    for (int row = 0; row < players.size(); ++row) {
        const PlayerInfo &player = players.at(row);
        const PlayerStat stat = mystat->getPlayerStat(player.id);
        table->setItem(row, 0, new StatCell(player.id));
        table->setItem(row, 1, new StatCell(player.name));
        table->setItem(row, 2, new StatCell(QString())); // the base score is not kept
        // Integer cells, so these columns sort by value rather than as text.
        table->setItem(row, 3, new StatCell(stat.getWritten()));
        table->setItem(row, 4, new StatCell(stat.getTotal()));
        for (int n = 1; n <= days; ++n)
            table->setItem(row, 4 + n, new StatCell(stat.getTotal(n - 1)));
    }
    table->setSortingEnabled(true);
}

void MainWindow::rangeAddSlot()
{
    bool highOk = false;
    bool lowOk = false;
    // The "from" field is the upper bound and the "to" field the lower one; both ends are
    // inclusive.
    const int high = ui->rangefromLE->text().toInt(&highOk, 10);
    const int low = ui->rangetoLE->text().toInt(&lowOk, 10);
    // Both fields must be base-10 integers, the lower bound non-negative and not above the upper
    // one; otherwise nothing is added.
    if (!highOk || !lowOk || !mystat || low < 0 || high < low)
        return;
    if (!setupInfo || !setupInfo->getPlayerInfo())
        return;

    int count = 0;
    // Only listed players are counted; a band from 100 to 60 counts every total t with 60 <= t <=
    // 100.
    for (const PlayerInfo &player : listedPlayers(setupInfo)) {
        const int total = mystat->getPlayerStat(player.id).getTotal();
        if (total >= low && total <= high)
            ++count;
    }
    QTableWidget *bands = ui->rangeLV;
    const int row = bands->rowCount();
    // Bands are appended in the order added and are not recounted when the statistics change.
    bands->insertRow(row);
    // A band from 100 to 60 reads "100--60".
    setCentredCell(bands, row, 0, QStringLiteral("%1").arg(high) + QStringLiteral("--%1").arg(low));
    setCentredCell(bands, row, 1, QStringLiteral("%1").arg(count));
}

void MainWindow::rangeDelSlot()
{
    const int row = ui->rangeLV->currentRow();
    // currentRow is -1 when no row is current, and then nothing is removed.
    if (row >= 0)
        ui->rangeLV->removeRow(row);
}

void MainWindow::fillTeamTB()
{
    if (!setupInfo || !mystat)
        return;
    // Rebuilt on each entry of the tab, so the figures follow the latest results; deleting the
    // null pointer on the first entry does nothing.
    delete teamstat;
    teamstat = new TeamStat(setupInfo);
    // The scores are gathered once here; the getters below and later teamstatPBSlot read them from
    // this object.
    teamstat->getScores();

    QTableWidget *table = ui->teamTB;
    table->setSortingEnabled(false);
    // The rows and their region names in column 0 come from the form; rows whose first cell is
    // missing or empty are skipped.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString name = table->item(row, 0) ? table->item(row, 0)->text() : QString();
        if (name.isEmpty())
            continue;
        table->setItem(row, 1, new StatCell(teamstat->getTotal(name)));
        // The average is stored as text, so this column sorts by collation, not by value.
        table->setItem(row, 2, new StatCell(linefile::formatGeneral(double(teamstat->getAverage(name)))));
        table->setItem(row, 3, new StatCell(teamstat->getMax(name)));
        table->setItem(row, 4, new StatCell(teamstat->getMin(name)));
    }
    table->setSortingEnabled(true);
}

void MainWindow::teamstatPBSlot()
{
    if (!setupInfo || !mystat || !teamstat)
        return;
    // The spin box value goes to getSelected with each region name, and the result fills column 5.
    const int best = ui->teamSP->value();
    QTableWidget *table = ui->teamTB;
    table->setSortingEnabled(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString name = table->item(row, 0) ? table->item(row, 0)->text() : QString();
        if (!name.isEmpty())
            table->setItem(row, 5, new StatCell(teamstat->getSelected(name, best)));
    }
    table->setSortingEnabled(true);
}

void MainWindow::fillTaskStat()
{
    if (!setupInfo)
        return;
    const QStringList names = taskNames(setupInfo);
    {
        // Shown once below, after the box holds every name.
        const QSignalBlocker blocker(ui->stattaskCB);
        ui->stattaskCB->clear();
        ui->stattaskCB->addItems(names);
    }
    // After addItems the box already stands at index 0 while its signals were blocked, so
    // setCurrentIndex(0) emits nothing and the slot is called directly for the first task.
    if (ui->stattaskCB->count() > 0) {
        ui->stattaskCB->setCurrentIndex(0);
        statTaskCBChangeSlot(ui->stattaskCB->itemText(0));
    }
}

void MainWindow::statTaskCBChangeSlot(const QString &text)
{
    if (text.isEmpty() || !mystat || !setupInfo)
        return;
    const CTaskInfo *task = nullptr;
    // The first task with this name in day order is taken; a name shared by two days always shows
    // the earlier day's figures.
    for (int d = 0; d < setupInfo->getDayNum() && !task; ++d) {
        const CDayInfo *day = setupInfo->getDayInfo(d);
        for (int t = 0; t < day->getTaskNum() && !task; ++t) {
            if (day->getTaskInfo(t)->getTaskname() == text)
                task = day->getTaskInfo(t);
        }
    }
    if (!task)
        return;

    // A count read from a task file is unbounded; the statistics keep test points 1 to 99.
    const int points = std::clamp(task->getSamplenum(), 0, TaskResult::MaxPoints);
    // Each of the points rows below reads figures.points by index, so the figures must hold at
    // least that many entries.
    const TaskFigures figures = mystat->getTaskFigures(text, points);
    QTableWidget *table = ui->sampleTB;
    // Old rows are dropped before the new count is set, so no cell of the previous task is left.
    table->setRowCount(0);
    ui->taskmaxTL->setText(QStringLiteral("%1").arg(figures.max));
    ui->taskminTL->setText(QStringLiteral("%1").arg(figures.min));
    ui->taskequalTL->setText(linefile::formatGeneral(double(figures.equal)));

    table->setRowCount(points);
    table->setSortingEnabled(false);
    for (int i = 1; i <= points; ++i) {
        const TaskFigures::Point &point = figures.points.at(i - 1);
        // Text cells, so these columns sort by collation even where they hold numbers.
        table->setItem(i - 1, 0, new StatCell(QStringLiteral("%1").arg(point.max)));
        table->setItem(i - 1, 1, new StatCell(linefile::formatGeneral(double(point.equal))));
        // The three time columns pass through timeText, so the no-time sentinel shows as
        // "INFINIT".
        table->setItem(i - 1, 2, new StatCell(timeText(point.equalTime)));
        table->setItem(i - 1, 3, new StatCell(timeText(point.minTime)));
        table->setItem(i - 1, 4, new StatCell(timeText(point.equalSolveTime)));
    }
    table->setSortingEnabled(true);
}

void MainWindow::fillLevelStat()
{
    if (setupInfo && setupInfo->getPlayerInfo())
        ui->gradetotalTL->setText(QStringLiteral("%1").arg(listedPlayers(setupInfo).size()));
}

void MainWindow::gradeStatPBSlot()
{
    if (!setupInfo || !setupInfo->getPlayerInfo() || !mystat)
        return;
    const int listed = listedPlayers(setupInfo).size();
    const QLineEdit *const texts[] = {ui->level1LE, ui->level2LE, ui->level3LE};
    QLabel *const placed[] = {ui->level1TL, ui->level2TL, ui->level3TL};
    const QString levels[] = {tr("一等奖"), tr("二等奖"), tr("三等奖")};
    int places[3];
    int sum = 0;
    for (int level = 0; level < 3; ++level) {
        // Any level that awardPlaces rejects stops the whole run and leaves the table and labels
        // as they were.
        places[level] = awardPlaces(texts[level]->text(), listed);
        if (places[level] < 0)
            return;
        sum += places[level];
    }
    // The three levels together may not exceed the listed players: with 40 listed, "10%", "10" and
    // "20" give 4 + 10 + 20 = 34 and go on, but "50%", "50%" and "1" give 41 and stop.
    if (sum > listed)
        return;

    // Ids are handed out from the front of this list, first to level one, then to the next levels;
    // takeFirst removes each, so no id gets two levels.
    QList<QString> ranking = mystat->getList();
    QTableWidget *table = ui->levelTB;
    table->setRowCount(0);
    table->setSortingEnabled(false);
    for (int level = 0; level < 3; ++level) {
        int given = 0;
        // Stops early when the list runs out, so a level may get fewer places than asked.
        for (; given < places[level] && !ranking.isEmpty(); ++given) {
            const QString id = ranking.takeFirst();
            const PlayerStat stat = mystat->getPlayerStat(id);
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0, new StatCell(levels[level]));
            table->setItem(row, 1, new StatCell(stat.getName()));
            table->setItem(row, 2, new StatCell(id));
            // tmap is looked up by the first two characters of the id.
            table->setItem(row, 3, new StatCell(tmap.value(id.left(2))));
            table->setItem(row, 4, new StatCell(stat.getTotal()));
        }
        // The label shows the places actually given, which may be fewer than asked.
        placed[level]->setText(QStringLiteral("%1").arg(given));
    }
    table->setSortingEnabled(true);
}

void MainWindow::exportResultSlot()
{
    if (!setupInfo || !mystat)
        return;
    const QStringList tasks = taskNames(setupInfo);
    // One header row: name, id, total and written score, then one column per task in taskNames
    // order.
    QList<QStringList> lines{QStringList{tr("姓名"), tr("编号"), tr("总分"), tr("笔试")} + tasks};
    for (const PlayerInfo &player : listedPlayers(setupInfo)) {
        const PlayerStat stat = mystat->getPlayerStat(player.id);
        QStringList fields{player.name, player.id, QString::number(stat.getTotal()), QString::number(stat.getWritten())};
        for (const QString &task : tasks)
            fields << QString::number(stat.getTotal(task));
        lines << fields;
    }
    // The message needs both a written file and a player list; without a list the file holds only
    // the header and no message appears.
    if (exportCsv(this, lines) && setupInfo->getPlayerInfo())
        QMessageBox::information(this, tr("完成"), tr("导出完成"), QMessageBox::Ok);
}

void MainWindow::exportTeamPBSlot()
{
    if (!setupInfo)
        return;
    // The table is written as shown: in its current sort order, every column including column 5
    // when it is still empty, and missing cells as empty fields.
    const QTableWidget *table = ui->teamTB;
    QStringList header;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *cell = table->horizontalHeaderItem(column);
        header << (cell ? cell->text() : QString());
    }
    QList<QStringList> lines{header};
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *cell = table->item(row, column);
            fields << (cell ? cell->text() : QString());
        }
        lines << fields;
    }
    exportCsv(this, lines);
}

void MainWindow::printfinalSlot()
{
    if (!setupInfo || !confirmPrint(this, tr("确定打印总成绩表?")))
        return;
    CFinalPrint printer(ui->playersinfoTB, this);
    printer.setTitle(tr("总体成绩打印"));
    printer.print();
}

void MainWindow::printTeamPBSlot()
{
    // teamstat exists only once the statistics tab has been entered.
    if (!setupInfo || !teamstat || !confirmPrint(this, tr("确定打印队伍成绩统计表?")))
        return;
    CFinalPrint printer(ui->teamTB, this);
    printer.setTitle(tr("队伍成绩打印"));
    printer.print();
}

void MainWindow::printselectedSlot()
{
    if (!setupInfo || !mystat || !setupInfo->getPlayerInfo())
        return;
    SelectDlg chooser(this);
    chooser.setWindowTitle(tr("请选择"));
    chooser.setTips(tr("选择打印的场次"));
    // This first entry stands for no choice: getSelectIndex gives -1 for it and 0 for the first
    // day.
    chooser.addItem(tr("请选择"));
    for (int n = 1; n <= setupInfo->getDayNum(); ++n)
        chooser.addItem(tr("第%1场").arg(n));
    centreOverWindow(&chooser, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const int d = chooser.getSelectIndex();
    // A rejected dialog or an out-of-range choice prints nothing; the second list entry gives d =
    // 0, day 1.
    if (d < 0 || d >= setupInfo->getDayNum())
        return;
    // Paths use the 1-based day number, the statistics the 0-based index d.
    const int n = d + 1;

    const QList<PlayerInfo> players = listedPlayers(setupInfo);
    CFileIssueDlg progress(this);
    progress.setWindowTitle(tr("打印成绩"));
    progress.setProgressText(tr("Printing..."));
    progress.setProgressRange(0, players.size());
    progress.setModal(true);
    progress.show();

    const QString home = setupInfo->getHome();
    // The day's directory is made even when no player ends up with a sheet.
    QDir().mkpath(contestpaths::scoreSheetDayDir(home, n));
    for (int i = 1; i <= players.size(); ++i) {
        const PlayerInfo &player = players.at(i - 1);
        // Players whose id is not a single directory name, or who have no score for this day, get
        // no sheet but still advance the progress bar.
        if (isSheetName(player.id) && mystat->getPlayerStat(player.id).haveScore(d)) {
            QDir().mkpath(contestpaths::scoreSheetDir(home, n, player.id));
            CPrintReport sheet(contestpaths::resultFile(home, n, player.id),
                               contestpaths::scoreSheetFile(home, n, player.id), true);
            sheet.setDayinfo(setupInfo->getDayInfo(d));
            sheet.setPrintInfo(setupInfo->getContestName(), player.name, player.id, QStringLiteral("private pc"));
            sheet.print();
        }
        progress.setProgress(i);
        // The loop runs on the GUI thread; processing events lets the progress dialog repaint
        // between sheets.
        QCoreApplication::processEvents();
    }
    progress.setProgressText(tr("Done..."));
    progress.wait();
}
