// The evaluation page: the player table with one column per task of the chosen day, ticking,
// finding, adding, deleting, importing, exporting and downloading players, the viewer of their
// programs, and judging runs on the worker with their progress in the table.

#include "mainwindow.h"

#include "addplayerdialog.h"
#include "centre.h"
#include "judgingrun.h"
#include "selectdlg.h"
#include "startup.h"
#include "ui_mainwindow.h"
#include "viewresultdialog.h"

#include "engine/mythread.h"
#include "ftp/getfile.h"
#include "model/setupinfo.h"
#include "stats/mystat.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <optional>

MyThread *t = nullptr;

bool judgingRunActive()
{
    return t != nullptr;
}

namespace {

// The fixed columns of the player table; the task columns follow them.
enum Column { NameColumn, RegionColumn, IdColumn, StatusColumn, TotalColumn, FirstTaskColumn };

const char *const SelectAllText = "全选";
const char *const UnselectAllText = "取消全选";

enum class Status { Unjudged, Judging, Succeeded, Failed };

// pictures holds the window's status pictures, decoded on first use: every status cell shares them
// instead of decoding its own.
void setStatus(QTableWidget *table, int row, Status status, QVector<QIcon> &pictures)
{
    struct Look
    {
        const char *text;
        const char *picture;
    };
    static const Look looks[] = {{"未测评", ":/uncheck.png"},
                                 {"正在测评", ":/middle.png"},
                                 {"测评成功", ":/succeed.png"},
                                 {"测评失败", ":/failed.png"}};
    if (pictures.isEmpty()) {
        for (const Look &look : looks)
            pictures.append(QIcon(QLatin1String(look.picture)));
    }
    auto *cell = new QTableWidgetItem(pictures.at(int(status)), MainWindow::tr(looks[int(status)].text));
    table->setItem(row, StatusColumn, cell);
}

QTableWidgetItem *integerCell(int value)
{
    auto *cell = new QTableWidgetItem;
    cell->setData(Qt::DisplayRole, value); // sorts as a number
    return cell;
}

// The part of an id before its first "-", the whole id without one.
QString idPrefix(const QString &id)
{
    const int dash = id.indexOf(QLatin1Char('-'));
    return dash < 0 ? id : id.left(dash);
}

// A player id names a directory under players/, result/ and ps/: it must stay one plain name there.
bool usableAsDirectoryName(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/'));
}

// The controls that a judging run disables, with the task configuration and statistics tabs.
void setRunControlsEnabled(Ui_MainWindow &ui, bool enabled)
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{ui.evaldaySB, ui.findPB, ui.showallPB, ui.mselectallPB, ui.addplayerPB,
                                          ui.delplayerPB, ui.downdirPB, ui.importplayerPB, ui.exportplayerPB,
                                          ui.evalselectedPB})
        control->setEnabled(enabled);
    ui.tabWidget->setTabEnabled(0, enabled);
    ui.tabWidget->setTabEnabled(2, enabled);
}

// Adding and importing players start from an empty registry where the contest has none.
void ensureRegistry(CSetupInfo &contest)
{
    if (!contest.getPlayerInfo()) {
        const CPlayerInfo empty;
        contest.setPlayerInfo(&empty);
    }
}

// Unlocks the page, lets the worker finish its clean-up and frees it: the run is over.
void endRun(Ui_MainWindow &ui)
{
    setRunControlsEnabled(ui, true);
    ui.manageTB->setSortingEnabled(true);
    t->wait();
    delete t;
    t = nullptr;
}

// Keeps the table's sorting off while rows are added or filled, so that each row stays where it is
// being filled; the table sorts once at the end. Within another pause it leaves sorting to that one.
// The player table fits its columns to their contents, which Qt measures again at every change of
// the sorting and, while the view is laid out, at every changed cell: the fitting rests too, and the
// widths are measured once, at the end.
class SortingPause
{
public:
    explicit SortingPause(QTableWidget *table) : table(table), outermost(table->isSortingEnabled())
    {
        if (!outermost)
            return;
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        table->setSortingEnabled(false);
    }
    ~SortingPause()
    {
        if (!outermost)
            return;
        // As Qt does when sorting comes back: the widths are measured on the rows in view, then
        // the rows are sorted.
        QHeaderView *header = table->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->resizeSections(QHeaderView::ResizeToContents);
        table->setSortingEnabled(true);
    }
    SortingPause(const SortingPause &) = delete;
    SortingPause &operator=(const SortingPause &) = delete;

private:
    QTableWidget *table;
    bool outermost;
};

// Replaces the columns after the first keep ones of a table in a SortingPause by one column per
// header text, each with an empty cell in every row, keeping the cells of the first keep columns.
// Qt's table model stores the cells row by row, so adding or removing a column moves every later row
// for each row: the rows are taken out while the columns change and put back after, each cell with
// its own item, and the current cell, the selection and the scrolled position are set back as they
// were.
void replaceColumns(QTableWidget *table, int keep, const QStringList &headers)
{
    const int rows = table->rowCount();
    QVector<QTableWidgetItem *> kept;
    kept.reserve(rows * keep);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < keep; ++column)
            kept.append(table->takeItem(row, column));
    }
    QItemSelectionModel *selection = table->selectionModel();
    const QModelIndex current = selection->currentIndex();
    const bool selected = current.isValid() && selection->isRowSelected(current.row(), QModelIndex());
    QScrollBar *const bars[] = {table->verticalScrollBar(), table->horizontalScrollBar()};
    const int scrolled[] = {bars[0]->value(), bars[1]->value()};
    const int ends[] = {bars[0]->maximum(), bars[1]->maximum()};

    table->setRowCount(0);
    table->setColumnCount(keep);
    table->setColumnCount(keep + headers.size());
    table->setRowCount(rows);
    for (int k = 0; k < headers.size(); ++k)
        table->setHorizontalHeaderItem(keep + k, new QTableWidgetItem(headers.at(k)));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < keep; ++column)
            table->setItem(row, column, kept.at(row * keep + column));
        for (int column = keep; column < table->columnCount(); ++column)
            table->setItem(row, column, new QTableWidgetItem);
    }

    if (current.isValid()) {
        // Quietly: told of it, the view would lay itself out and scroll to the cell at once.
        const QSignalBlocker quiet(selection);
        // A cell of a removed column leaves the current cell in the last column kept.
        const QModelIndex cell = table->model()->index(current.row(), std::min(current.column(), keep - 1));
        selection->setCurrentIndex(cell, selected ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                  : QItemSelectionModel::NoUpdate);
    }
    // With no rows the view set its scroll bars to the top; its next layout sets their true ranges.
    for (int k = 0; k < 2; ++k) {
        bars[k]->setRange(bars[k]->minimum(), ends[k]);
        bars[k]->setValue(scrolled[k]);
    }
}

// The task names of the task columns: their header texts.
QStringList columnTasks(const QTableWidget *table, int columns)
{
    QStringList tasks;
    for (int column = FirstTaskColumn; column < columns; ++column) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(column);
        tasks << (header ? header->text() : QString());
    }
    return tasks;
}

// The score cells of row r: each task's total, and their sum.
void fillScoreCells(QTableWidget *table, int r, const PlayerStat &record, const QStringList &tasks)
{
    qint64 sum = 0;
    for (int k = 0; k < tasks.size(); ++k) {
        const int total = record.getTotal(tasks.at(k));
        table->setItem(r, FirstTaskColumn + k, integerCell(total));
        sum += total;
    }
    table->setItem(r, TotalColumn, integerCell(int(qBound<qint64>(INT_MIN, sum, INT_MAX))));
}

} // namespace

void MainWindow::fillManageTBRows(const QList<PlayerInfo> &players)
{
    const SortingPause pause(ui->manageTB);
    ui->manageTB->setRowCount(0);
    for (const PlayerInfo &player : players)
        addPlayerToManageTB(player.id, player.name);
}

void MainWindow::evalwndowUi()
{
    if (!evalPageWired) {
        evalPageWired = true;
        connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::tabChangedToEvalSlot);
        connect(ui->evaldaySB, &QSpinBox::textChanged, this, &MainWindow::evaldayChangedSlot);
        connect(ui->mselectallPB, &QPushButton::clicked, this, &MainWindow::selectAllPlayerSlot);
        connect(ui->addplayerPB, &QPushButton::clicked, this, &MainWindow::addPlayerSlot);
        connect(ui->delplayerPB, &QPushButton::clicked, this, &MainWindow::deletePlayerSlot);
        connect(ui->importplayerPB, &QPushButton::clicked, this, &MainWindow::importPlayerSlot);
        connect(ui->exportplayerPB, &QPushButton::clicked, this, &MainWindow::exportPlayerSlot);
        connect(ui->findPB, &QPushButton::clicked, this, &MainWindow::findPlayerSlot);
        connect(ui->showallPB, &QPushButton::clicked, this, &MainWindow::showAllPlayerSlot);
        connect(ui->manageTB, &QTableWidget::cellClicked, this, &MainWindow::playerClickedSlot);
        connect(ui->evalselectedPB, &QPushButton::clicked, this, &MainWindow::evalSelectPlayersSlot);
        connect(ui->downdirPB, &QPushButton::clicked, this, &MainWindow::downDirSlot);
        connect(ui->manageTB, &QTableWidget::cellDoubleClicked, this, &MainWindow::showPlayerProgramSlot);
        ui->manageTB->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }

    ui->manageTB->setRowCount(0);
    ui->manageTB->setColumnCount(FirstTaskColumn);
    curDay = nullptr;
    ui->evaldaySB->setMaximum(setupInfo ? setupInfo->getDayNum() : 0);
    ui->evaldaySB->setValue(0);
    if (setupInfo && setupInfo->getPlayerInfo())
        fillManageTBRows(*setupInfo->getPlayerInfo()->getPlayerInfo());
    getResultToMystat();
}

void MainWindow::tabChangedToEvalSlot(int index)
{
    if (index != 1 || !setupInfo)
        return;
    // Runs the day change again, so that tasks changed on the task page show; with a day chosen,
    // the rows are sorted once, after both changes (at day 0 nothing changes).
    const int day = ui->evaldaySB->value();
    std::optional<SortingPause> pause;
    if (day != 0)
        pause.emplace(ui->manageTB);
    ui->evaldaySB->setMaximum(setupInfo->getDayNum());
    ui->evaldaySB->setValue(0);
    if (day <= setupInfo->getDayNum())
        ui->evaldaySB->setValue(day);
}

void MainWindow::evaldayChangedSlot(const QString &text)
{
    const int day = text.toInt();
    curDay = setupInfo && day > 0 ? setupInfo->getDayInfo(day - 1) : nullptr;
    // The rows are sorted once, with their scores.
    const SortingPause pause(ui->manageTB);
    fillManageTBHeader();
    fillScoreToManageTB();
}

void MainWindow::fillManageTBHeader()
{
    QTableWidget *table = ui->manageTB;
    const SortingPause pause(table);
    // Every task column goes, also when the next day has as many: each gets a new header and cells.
    QStringList tasks;
    for (int k = 0; curDay && k < curDay->getTaskNum(); ++k)
        tasks << curDay->getTaskInfo(k)->getTaskname();
    replaceColumns(table, FirstTaskColumn, tasks);
    for (int row = 0; row < table->rowCount(); ++row)
        table->setItem(row, TotalColumn, new QTableWidgetItem);
}

void MainWindow::addPlayerToManageTB(QString id, QString name)
{
    QTableWidget *table = ui->manageTB;
    const int row = table->rowCount();
    table->insertRow(row);

    // The tick is the page's own: playerClickedSlot toggles it, once per click on the cell.
    auto *nameCell = new QTableWidgetItem(name);
    nameCell->setFlags(nameCell->flags() & ~Qt::ItemIsUserCheckable);
    nameCell->setCheckState(ui->mselectallPB->text() == tr(SelectAllText) ? Qt::Unchecked : Qt::Checked);
    table->setItem(row, NameColumn, nameCell);
    table->setItem(row, RegionColumn, new QTableWidgetItem(tmap.value(idPrefix(id))));
    table->setItem(row, IdColumn, new QTableWidgetItem(id));
    setStatus(table, row, Status::Unjudged, statusIcons);
    table->setItem(row, TotalColumn, new QTableWidgetItem);
    for (int column = FirstTaskColumn; column < table->columnCount(); ++column)
        table->setItem(row, column, new QTableWidgetItem);
}

void MainWindow::fillScoreToManageTB()
{
    QTableWidget *table = ui->manageTB;
    const int columns = table->columnCount();
    if (columns <= FirstTaskColumn)
        return;
    const SortingPause pause(table);
    const QStringList tasks = columnTasks(table, columns);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *id = table->item(row, IdColumn);
        fillScoreCells(table, row, mystat ? mystat->getPlayerStat(id ? id->text() : QString()) : PlayerStat(), tasks);
    }
}

void MainWindow::fillScoreToManageTB(QString id, int r, int columns)
{
    fillScoreCells(ui->manageTB, r, mystat ? mystat->getPlayerStat(id) : PlayerStat(),
                   columnTasks(ui->manageTB, columns));
}

void MainWindow::getResultToMystat()
{
    if (!setupInfo)
        return;
    if (!mystat)
        mystat = new MyStat(setupInfo);
    if (!setupInfo->getPlayerInfo())
        return;
    QStringList ids;
    for (const PlayerInfo &player : *setupInfo->getPlayerInfo()->getPlayerInfo()) {
        if (!mystat->playerExists(player.id))
            mystat->addPlayer(player.name, player.id);
        ids << player.id;
    }
    mystat->importResults(ids);
}

void MainWindow::updateMystat(QString id, QString name)
{
    if (!mystat)
        return;
    if (!mystat->playerExists(id))
        mystat->addPlayer(name, id);
    mystat->importResult(id);
}

void MainWindow::selectAllPlayerSlot()
{
    const bool tick = ui->mselectallPB->text() == tr(SelectAllText);
    for (int row = 0; row < ui->manageTB->rowCount(); ++row) {
        if (QTableWidgetItem *cell = ui->manageTB->item(row, NameColumn))
            cell->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    ui->mselectallPB->setText(tick ? tr(UnselectAllText) : tr(SelectAllText));
}

void MainWindow::playerClickedSlot(int r, int c)
{
    if (c != NameColumn)
        return;
    if (QTableWidgetItem *cell = ui->manageTB->item(r, c))
        cell->setCheckState(cell->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void MainWindow::showPlayerProgramSlot(int r, int c)
{
    // Open during a run too: the viewer only reads the players' files and the days, which a run
    // leaves untouched.
    const QTableWidgetItem *id = ui->manageTB->item(r, IdColumn);
    if (c == NameColumn || !id || !setupInfo)
        return;
    ViewResultDialog viewer(id->text(), setupInfo->getDayInfoAll(), setupInfo->getDayNum());
    centreOverWindow(&viewer, this);
    viewer.exec();
}

void MainWindow::downDirSlot()
{
    // The download works in the process's current directory, which a judging run also uses.
    if (!setupInfo || judgingRunActive())
        return;
    auto *dialog = new GetFile(setupInfo, this);
    dialog->setModal(true);
    centreOverWindow(dialog, this);
    dialog->exec();
    delete dialog;
}

void MainWindow::findPlayerSlot()
{
    if (!setupInfo || !setupInfo->getPlayerInfo())
        return;
    const QString text = ui->findLE->text();
    if (text.isEmpty()) {
        showAllPlayerSlot();
        return;
    }
    const int field = ui->findCB->currentIndex();
    {
        const SortingPause pause(ui->manageTB);
        ui->manageTB->setRowCount(0);
        for (const PlayerInfo &player : *setupInfo->getPlayerInfo()->getPlayerInfo()) {
            const QString value = field == NameColumn     ? player.name
                                  : field == RegionColumn ? tmap.value(idPrefix(player.id))
                                  : field == IdColumn     ? player.id
                                                          : QString();
            if (field >= NameColumn && field <= IdColumn && value.contains(text, Qt::CaseSensitive))
                addPlayerToManageTB(player.id, player.name);
        }
    }
    fillScoreToManageTB();
}

void MainWindow::showAllPlayerSlot()
{
    if (!setupInfo || !setupInfo->getPlayerInfo())
        return;
    fillManageTBRows(*setupInfo->getPlayerInfo()->getPlayerInfo());
    fillScoreToManageTB();
}

void MainWindow::addPlayerSlot()
{
    if (!setupInfo)
        return;
    ensureRegistry(*setupInfo);
    AddPlayerDialog dialog(this);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString id = dialog.getPalyerId();
    const QString name = dialog.getPlayerName();
    CPlayerInfo *registry = setupInfo->getPlayerInfo();
    if (!usableAsDirectoryName(id)) {
        QMessageBox::warning(this, tr("Error!"), tr("选手编号不能用作目录名!"), QMessageBox::Ok);
        return;
    }
    if (registry->getPlayerInfo()->contains(PlayerInfo(id, name))) {
        QMessageBox::warning(this, tr("Error!"), tr("选手编号重复!"), QMessageBox::Ok);
        return;
    }
    registry->addPlayerInfo(id, name);
    const SortingPause pause(ui->manageTB);
    addPlayerToManageTB(id, name);
}

void MainWindow::deletePlayerSlot()
{
    const int row = ui->manageTB->currentRow();
    if (!setupInfo || row < 0)
        return;
    const QTableWidgetItem *id = ui->manageTB->item(row, IdColumn);
    if (id && setupInfo->getPlayerInfo())
        setupInfo->getPlayerInfo()->delPlayerInfoById(id->text());
    ui->manageTB->removeRow(row);
}

void MainWindow::importPlayerSlot()
{
    if (!setupInfo)
        return;
    ensureRegistry(*setupInfo);
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a file"), dialogStartDir(),
                                                      tr("Select the player info file ( * )"));
    if (path.isEmpty())
        return;
    // The list is replaced only by a file that can be read: the next save would write the loss.
    if (!QFile(path).open(QIODevice::ReadOnly))
        return;
    CPlayerInfo *registry = setupInfo->getPlayerInfo();
    registry->delPlayerInfoAll();
    registry->importPlayerInfo(path);
    QList<PlayerInfo> *players = registry->getPlayerInfoInternal();
    players->erase(std::remove_if(players->begin(), players->end(),
                                  [](const PlayerInfo &p) { return !usableAsDirectoryName(p.id); }),
                   players->end());

    fillManageTBRows(*players);
}

void MainWindow::exportPlayerSlot()
{
    if (!setupInfo || !setupInfo->getPlayerInfo())
        return;
    const QList<PlayerInfo> &players = *setupInfo->getPlayerInfo()->getPlayerInfo();
    if (players.isEmpty()) {
        QMessageBox::warning(this, tr("Error"), tr("无选手可导出!"), QMessageBox::Ok);
        return;
    }
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Choose a file"), dialogStartDir(), tr("All Files ( * )"));
    if (path.isEmpty())
        return;
    // Written aside and put in place at the end: a failed export leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    {
        QTextStream out(&file);
        for (const PlayerInfo &player : players)
            out << player.id << ',' << player.name << '\n';
    }
    if (!file.commit())
        return;
    QMessageBox::information(this, tr("完成"), tr("导出完成"), QMessageBox::Ok);
}

void MainWindow::evalSelectPlayersSlot()
{
    if (!setupInfo || t)
        return;
    const int day = ui->evaldaySB->value();
    if (day < 1) {
        QMessageBox::information(this, tr("Error"), tr("请选择评测场次!"), QMessageBox::Ok);
        return;
    }
    QTableWidget *table = ui->manageTB;
    if (table->columnCount() <= FirstTaskColumn) {
        QMessageBox::warning(this, tr("Error"), tr("该场次无考试可评测!"), QMessageBox::Ok);
        return;
    }
    evallist.clear();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *name = table->item(row, NameColumn);
        const QTableWidgetItem *id = table->item(row, IdColumn);
        if (name && id && name->checkState() == Qt::Checked)
            evallist.append(_evaldata{row, id->text()});
    }
    if (evallist.isEmpty()) {
        QMessageBox::information(this, tr("Error"), tr("请选择评测选手!"), QMessageBox::Ok);
        return;
    }

    SelectDlg choice(this);
    choice.setWindowTitle(tr("指定评测范围"));
    choice.setTips(tr("需要评测的题"));
    choice.addItem(tr("所有试题"));
    for (int column = FirstTaskColumn; column < table->columnCount(); ++column)
        choice.addItem(table->horizontalHeaderItem(column)->text());
    centreOverWindow(&choice, this);
    choice.setModal(true);
    if (choice.exec() != QDialog::Accepted)
        return;
    CDayInfo *judged = setupInfo->getDayInfo(day - 1);
    if (!judged)
        return;

    MyThread *worker = new MyThread(judged, day, choice.getSelectIndex());
    t = worker;
    connect(worker, &MyThread::startEvalPlayer, this, &MainWindow::startEvalPlayerSlot);
    connect(worker, &MyThread::evalOneTaskComplete, this, &MainWindow::evalOneTaskCompleteSlot);
    connect(worker, &MyThread::endEvalPlayer, this, &MainWindow::endEvalPlayerSlot);
    // A worker that cannot prepare its working directory ends without a signal; the end of the
    // thread itself then ends the run. After a normal end t no longer names this worker.
    connect(worker, &QThread::finished, this, [this, worker] {
        if (t == worker)
            endRun(*ui);
    });
    // From here on the day, its tasks and the rows that evallist names stay as they are.
    setRunControlsEnabled(*ui, false);
    table->setSortingEnabled(false);
    worker->start();
}

void MainWindow::startEvalPlayerSlot(int r)
{
    if (!evallist.isEmpty() && r == evallist.first().row) {
        ui->fevalTL->setText(QStringLiteral("0"));
        ui->tevalTL->setText(QString::number(evallist.size()));
        ui->evalB->setRange(0, evallist.size());
        ui->evalB->setValue(0);
    }
    setStatus(ui->manageTB, r, Status::Judging, statusIcons);
}

void MainWindow::evalOneTaskCompleteSlot(QString id, int r, int taskidx, bool success)
{
    Q_UNUSED(taskidx)
    Q_UNUSED(success)
    const QTableWidgetItem *name = ui->manageTB->item(r, NameColumn);
    updateMystat(id, name ? name->text() : QString());
    fillScoreToManageTB(id, r, ui->manageTB->columnCount());
}

void MainWindow::endEvalPlayerSlot(int r, bool ok)
{
    setStatus(ui->manageTB, r, ok ? Status::Succeeded : Status::Failed, statusIcons);
    const int done = ui->fevalTL->text().toInt() + 1;
    ui->fevalTL->setText(QString::number(done));
    ui->evalB->setValue(done);
    if (!t || evallist.isEmpty() || r != evallist.last().row)
        return;
    // The worker empties the working directory after its last signal.
    endRun(*ui);
}
