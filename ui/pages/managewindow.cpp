// The task configuration page: the tree of days and tasks, the day table, and the task form with
// its marks, limits, languages and checker choice. Every edit goes into the open contest at once;
// saving is the file menu's business.

#include "mainwindow.h"

#include "startup.h"
#include "ui_mainwindow.h"

#include "model/linefile.h"
#include "model/setupinfo.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace {

// Test points that have a mark of their own. Counts read from task files are unbounded; tables and
// loops take a negative count as 0 and stop at the last marked point, while the task keeps its count.
int markedPoints(const CTaskInfo &task)
{
    return std::clamp(task.getSamplenum(), 0, CTaskInfo::MarkSlots - 1);
}

// A task name ends up in the result file, in the paths of the players' files and test data and in
// the compile command, so the form takes only names that survive all of them.
const QRegularExpression &taskNamePattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_][A-Za-z0-9_.-]{0,98}")));
    return pattern;
}

QString dayName(int number)
{
    return MainWindow::tr("第%1场--day%1").arg(number);
}

// The task of a task item, by the item's day and task positions; null for a day item or none.
CTaskInfo *taskOfItem(CSetupInfo *contest, const QTreeWidget *tree, QTreeWidgetItem *item)
{
    QTreeWidgetItem *dayItem = item ? item->parent() : nullptr;
    CDayInfo *day = contest && dayItem ? contest->getDayInfo(tree->indexOfTopLevelItem(dayItem)) : nullptr;
    return day ? day->getTaskInfo(dayItem->indexOfChild(item)) : nullptr;
}

// A time limit in the whole seconds of the time box: truncated toward zero and held in its range.
int wholeSeconds(float limit, const QSpinBox *box)
{
    const double whole = std::trunc(double(limit));
    if (!(whole > box->minimum())) // NaN too
        return box->minimum();
    return whole < box->maximum() ? int(whole) : box->maximum();
}

// One language of the task form: its box, its options edit, the suffix naming it and the command
// template a task gets when the language is switched on.
struct Language
{
    QCheckBox *Ui_MainWindow::*box;
    QLineEdit *Ui_MainWindow::*options;
    const char *suffix;
    const char *command;
};

const Language languages[] = {
    {&Ui_MainWindow::scCB, &Ui_MainWindow::scLE, "c", C_CL},
    {&Ui_MainWindow::scplusCB, &Ui_MainWindow::scplusLE, "cpp", CPLUS_CL},
    {&Ui_MainWindow::spascalCB, &Ui_MainWindow::spascalLE, "pas", PAS_CL},
};
enum { C, CPlus, Pascal };

// Where the fixed part of a compile command ends and the operator's options begin.
const QLatin1String optionsMark("%i ");

// The options shown for a command: the text after its last "%i ".
QString optionsOf(const QString &command)
{
    const int at = command.lastIndexOf(optionsMark);
    return at < 0 ? QString() : command.mid(at + optionsMark.size());
}

// The command with new options: its text before the first "%i " (all of it without one), "%i ",
// then the options.
QString withOptions(const QString &command, const QString &options)
{
    const int at = command.indexOf(optionsMark);
    return (at < 0 ? command : command.left(at)) + optionsMark + options;
}

void switchLanguage(Ui_MainWindow &ui, CTaskInfo &task, const Language &language, bool on)
{
    const QString suffix = QLatin1String(language.suffix);
    QLineEdit *options = ui.*language.options;
    if (on) {
        task.addACcl(new CCompileCmd{suffix, QLatin1String(language.command)});
    } else {
        // Every command of the language goes: the judge would still compile with a second one.
        while (task.getCcl(suffix))
            task.delACcl(suffix);
        options->clear();
    }
    options->setEnabled(on);
}

void setOptions(CTaskInfo &task, const Language &language, const QString &options)
{
    if (CCompileCmd *command = task.getCcl(QLatin1String(language.suffix)))
        command->command = withOptions(command->command, options);
}

// The entries of methodCB, in their order.
enum Method { NoMethod, StringMethod, IntegerMethod, FloatMethod, CustomMethod };

// The method of a methodCB text, by its first character.
Method methodOf(const QString &text)
{
    static const QString marks = QStringLiteral("字整浮自");
    const int at = text.isEmpty() ? -1 : marks.indexOf(text.front());
    return at < 0 ? NoMethod : Method(StringMethod + at);
}

void showMethodWidgets(Ui_MainWindow &ui, Method method)
{
    switch (method) {
    case StringMethod:
        ui.stringCB->show();
        break;
    case IntegerMethod:
        ui.numCB->show();
        break;
    case FloatMethod:
        ui.numCB->show();
        ui.floatF->show();
        break;
    case CustomMethod:
        ui.customF->show();
        break;
    case NoMethod:
        break;
    }
}

// The sub-choices of stringCB and numCB after their empty first entry, with the checkers they name.
struct StringChoice
{
    const char *text;
    const char *checker;
};

const StringChoice stringChoices[] = {
    {"全文完全直接比较（不过滤）", "mirrowen"},
    {"多行单字符串（过滤行内空格）", "dunmarrow"},
    {"单行单字符串（过滤行内空格）", "plenwick"},
};

struct NumberChoice
{
    const char *text;
    const char *integerChecker;
    const char *floatPrefix;
};

const NumberChoice numberChoices[] = {
    {"单行单个数字比较", "hestrune", "slsn"},
    {"单行多个数字比较", "bostrand", "slmn"},
    {"多行单个数字比较", "selbrisk", "mlsn"},
    {"多行多个数字比较", "quillard", "mlmn"},
};

// The combo box entry (from 1) of the first choice that fits, 0 (the empty entry) when none does.
template <class Choice, std::size_t N, class Fits>
int entryOf(const Choice (&choices)[N], Fits fits)
{
    const auto found = std::find_if(std::begin(choices), std::end(choices), fits);
    return found == std::end(choices) ? 0 : int(found - std::begin(choices)) + 1;
}

// Float checker names read prefix, "_float_", the precision digit, "e": slsn_float_3e.
const int PrecisionAt = 11;

QString floatChecker(const char *prefix, int precision)
{
    return QLatin1String(prefix) + QStringLiteral("_float_%1e").arg(precision);
}

bool isFloatChecker(const QString &name)
{
    return name.indexOf(QLatin1String("_float")) == 4 && name.indexOf(QLatin1Char('l')) == 1;
}

} // namespace

void MainWindow::managewindowUi()
{
    if (!managePageWired) {
        managePageWired = true;
        connect(ui->proLV, &QWidget::customContextMenuRequested, this, &MainWindow::showMenuOnProLVSlot);
        connect(ui->addDayAct, &QAction::triggered, this, &MainWindow::addDaySlot);
        connect(ui->addTaskAct, &QAction::triggered, this, &MainWindow::addTaskSlot);
        connect(ui->deleteAct, &QAction::triggered, this, &MainWindow::deleteSlot);
        connect(ui->proLV, &QTreeWidget::itemClicked, this, &MainWindow::changeInfoWSSlot);
        connect(ui->basenameLE, &QLineEdit::textChanged, this, &MainWindow::tasknameChangedSlot);
        connect(ui->submitCB, &QComboBox::currentTextChanged, this, &MainWindow::submitChangedSlot);
        connect(ui->tscSB, &QSpinBox::textChanged, this, &MainWindow::tscChangedSlot);
        connect(ui->testpointnumSB, &QSpinBox::textChanged, this, &MainWindow::testpointnumchangedSlot);
        connect(ui->spTB, &QTableWidget::cellChanged, this, &MainWindow::spTBchangedSlot);
        connect(ui->timelimitSB, &QSpinBox::textChanged, this, &MainWindow::timelimitChangedSlot);
        connect(ui->memlimitSB, &QSpinBox::textChanged, this, &MainWindow::memlimitChangedSlot);
        connect(ui->methodCB, &QComboBox::currentTextChanged, this, &MainWindow::methodChangedSlot);
        connect(ui->stringCB, &QComboBox::currentTextChanged, this, &MainWindow::stringCBChangedSlot);
        connect(ui->numCB, &QComboBox::currentTextChanged, this, &MainWindow::numCBChangedSlot);
        connect(ui->preciseSB, &QSpinBox::textChanged, this, &MainWindow::preciseChangeSlot);
        connect(ui->methodPB, &QPushButton::clicked, this, &MainWindow::selectMethodSlot);
        connect(ui->scCB, &QCheckBox::clicked, this, &MainWindow::scCBClicked);
        connect(ui->scLE, &QLineEdit::textChanged, this, &MainWindow::scLEChanged);
        connect(ui->scplusCB, &QCheckBox::clicked, this, &MainWindow::scplusCBClicked);
        connect(ui->scplusLE, &QLineEdit::textChanged, this, &MainWindow::scplusLEChanged);
        connect(ui->spascalCB, &QCheckBox::clicked, this, &MainWindow::spasCBClicked);
        connect(ui->spascalLE, &QLineEdit::textChanged, this, &MainWindow::spasLEChanged);
        ui->basenameLE->setValidator(new QRegularExpressionValidator(taskNamePattern(), ui->basenameLE));
    }

    // Nothing of a previous contest stays: the page state goes before the form is reset.
    curTask = nullptr;
    curItem = nullptr;
    curTaskItem = nullptr;
    hideFilter();
    ui->proLV->clear();
    ui->dayTB->setRowCount(0);
    for (int d = 0; setupInfo && d < setupInfo->getDayNum(); ++d) {
        const CDayInfo *day = setupInfo->getDayInfo(d);
        auto *dayItem = new QTreeWidgetItem(ui->proLV, QStringList{day->getDayname()});
        for (int t = 0; t < day->getTaskNum(); ++t)
            new QTreeWidgetItem(dayItem, QStringList{day->getTaskInfo(t)->getTaskname()});
    }
    ui->infoWS->setCurrentIndex(1);
}

void MainWindow::showMenuOnProLVSlot(const QPoint &pos)
{
    QMenu menu(ui->proLV);
    if (QTreeWidgetItem *item = ui->proLV->itemAt(pos)) {
        curItem = ui->proLV->currentItem() ? ui->proLV->currentItem() : item;
        if (!curItem->parent())
            menu.addAction(ui->addTaskAct);
        menu.addAction(ui->deleteAct);
    } else {
        menu.addAction(ui->addDayAct);
    }
    menu.exec(QCursor::pos());
}

void MainWindow::addDaySlot()
{
    if (!setupInfo)
        return;
    const QString name = dayName(ui->proLV->topLevelItemCount() + 1);
    auto *day = new CDayInfo;
    day->setDayname(name);
    const int before = setupInfo->getDayNum();
    setupInfo->addADay(day);
    if (setupInfo->getDayNum() == before)
        return; // a 100th day is refused
    new QTreeWidgetItem(ui->proLV, QStringList{name});
    // Every day and task has moved.
    curTask = taskOfItem(setupInfo, ui->proLV, curTaskItem);
}

void MainWindow::addTaskSlot()
{
    if (!setupInfo || !curItem || curItem->parent())
        return;
    CDayInfo *day = setupInfo->getDayInfo(ui->proLV->indexOfTopLevelItem(curItem));
    if (!day)
        return;
    const int before = day->getTaskNum();
    day->addATask(new CTaskInfo);
    if (day->getTaskNum() == before)
        return; // a 100th task is refused
    new QTreeWidgetItem(curItem, QStringList{day->getTaskInfo(before)->getTaskname()});
    curItem->setExpanded(true);
    fillDayTB(day);
    // The day's tasks have moved.
    curTask = taskOfItem(setupInfo, ui->proLV, curTaskItem);
}

void MainWindow::deleteSlot()
{
    if (!setupInfo || !curItem)
        return;
    QTreeWidgetItem *item = curItem;
    if (QTreeWidgetItem *dayItem = item->parent()) {
        if (CDayInfo *day = setupInfo->getDayInfo(ui->proLV->indexOfTopLevelItem(dayItem)))
            day->delATask(dayItem->indexOfChild(item));
    } else {
        const int d = ui->proLV->indexOfTopLevelItem(item);
        for (int j = d + 1; j < setupInfo->getDayNum(); ++j) {
            setupInfo->getDayInfo(j)->setDayname(dayName(j));
            ui->proLV->topLevelItem(j)->setText(0, dayName(j));
        }
        setupInfo->delADay(d);
    }
    if (curTaskItem && (curTaskItem == item || curTaskItem->parent() == item))
        curTaskItem = nullptr;
    delete item;
    curItem = nullptr;
    curTask = taskOfItem(setupInfo, ui->proLV, curTaskItem);

    if (ui->proLV->topLevelItemCount() > 0 && ui->proLV->currentItem())
        changeInfoWSSlot(ui->proLV->currentItem());
    else
        ui->infoWS->setCurrentIndex(1);
}

void MainWindow::changeInfoWSSlot(QTreeWidgetItem *item)
{
    if (!setupInfo || !item)
        return;
    curItem = item;
    if (QApplication::mouseButtons() == Qt::RightButton)
        return; // a right click only prepares the context menu
    if (item->parent()) {
        curTaskItem = item;
        curTask = taskOfItem(setupInfo, ui->proLV, item);
        fillTaskInfo();
        ui->infoWS->setCurrentIndex(curTask ? 0 : 1);
    } else {
        fillDayTB(setupInfo->getDayInfo(ui->proLV->indexOfTopLevelItem(item)));
        ui->infoWS->setCurrentIndex(2);
    }
}

void MainWindow::fillDayTB(CDayInfo *day)
{
    if (!day)
        return;
    QTableWidget *table = ui->dayTB;
    table->setRowCount(0);
    table->setRowCount(day->getTaskNum());
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(6, QHeaderView::Stretch);
    for (int row = 0; row < day->getTaskNum(); ++row) {
        const CTaskInfo *task = day->getTaskInfo(row);
        const QStringList cells{task->getTaskname(),
                                QString(),
                                task->getCommitType() == SOURCE ? tr("源文件") : tr("答案文件"),
                                QString::number(task->getTotal()),
                                QString::number(task->getSamplenum()),
                                tr("%1sec").arg(linefile::formatGeneral(task->getTimelimit())),
                                task->getPlugname()};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

void MainWindow::fillTaskInfo()
{
    if (!curTask)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);

    ui->tscSB->setEnabled(false);
    ui->aveCB->setChecked(false);
    ui->spTB->setEnabled(false);
    for (const Language &language : languages) {
        QLineEdit *options = ui->*language.options;
        (ui->*language.box)->setChecked(false);
        options->setEnabled(false);
        options->clear();
        // The judge compiles with the first command of a suffix: that one is shown and edited.
        if (const CCompileCmd *command = curTask->getCcl(QLatin1String(language.suffix))) {
            (ui->*language.box)->setChecked(true);
            options->setEnabled(true);
            options->setText(optionsOf(command->command));
        }
    }

    // The boxes hold what they can; the task keeps its own values.
    ui->basenameLE->setText(curTask->getTaskname());
    ui->submitCB->setCurrentIndex(curTask->getCommitType() == SOURCE ? 0 : 1);
    ui->testpointnumSB->setValue(curTask->getSamplenum());
    ui->timelimitSB->setValue(wholeSeconds(curTask->getTimelimit(), ui->timelimitSB));
    ui->memlimitSB->setValue(curTask->getMemlimit());
    showfilter();
    fillspTB(false);
}

void MainWindow::fillspTB(bool keep)
{
    if (!curTask)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    const int points = markedPoints(*curTask);
    ui->spTB->hide();
    ui->spTB->setColumnCount(0);
    ui->spTB->setColumnCount(points);
    const int first = curTask->getSampleMark(1);
    bool equal = true;
    qint64 sum = 0;
    for (int k = 0; k < points; ++k) {
        const int mark = curTask->getSampleMark(k + 1);
        ui->spTB->setItem(0, k, new QTableWidgetItem(QString::number(mark)));
        equal = equal && mark == first;
        sum += mark;
    }
    if (!keep) {
        ui->tscSB->setValue(int(std::min(sum, qint64(INT_MAX))));
        ui->aveCB->setChecked(equal);
        ui->tscSB->setEnabled(equal);
        ui->spTB->setEnabled(!equal);
    }
    ui->spTB->show();
}

void MainWindow::tasknameChangedSlot(const QString &text)
{
    // A name shown from a task file may break the rule; edits of it are stored once they keep it.
    if (!isResponse || !curTask || !taskNamePattern().match(text).hasMatch())
        return;
    if (curTaskItem)
        curTaskItem->setText(0, text);
    curTask->setTaskname(text);
}

void MainWindow::submitChangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    if (text == tr("源文件"))
        curTask->setCommitType(SOURCE);
    else if (text == tr("答案文件"))
        curTask->setCommitType(ANSWERS);
}

void MainWindow::tscChangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    bool ok = false;
    const int total = QLocale().toInt(text, &ok);
    const int points = markedPoints(*curTask);
    if (!ok || points == 0)
        return; // the box keeps the typed value
    const QScopedValueRollback<bool> echo(isResponse, false);
    const int share = total / points;
    for (int k = 0; k < points; ++k) {
        if (QTableWidgetItem *cell = ui->spTB->item(0, k))
            cell->setText(QString::number(share));
        curTask->setSampleMark(k + 1, share);
    }
}

void MainWindow::testpointnumchangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    bool ok = false;
    const int points = QLocale().toInt(text, &ok);
    if (!ok || points <= 0)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    // The remainder is dropped; the total box keeps its value.
    const int share = ui->tscSB->value() / points;
    for (int i = 1; i <= points; ++i)
        curTask->setSampleMark(i, share);
    curTask->setSamplenum(points);
    fillspTB(true);
}

void MainWindow::spTBchangedSlot(int row, int col)
{
    if (!isResponse || !curTask)
        return;
    const QTableWidgetItem *cell = ui->spTB->item(row, col);
    if (!cell)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    bool ok = false;
    const int mark = cell->text().toInt(&ok, 10);
    curTask->setSampleMark(col + 1, ok ? mark : 0); // a negative mark is ignored
    ui->tscSB->setValue(curTask->getTotal());
}

void MainWindow::timelimitChangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    bool ok = false;
    const double seconds = QLocale().toDouble(text, &ok);
    if (ok)
        curTask->setTimelimit(float(seconds));
}

void MainWindow::memlimitChangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    bool ok = false;
    const int megabytes = QLocale().toInt(text, &ok);
    if (ok)
        curTask->setMemlimit(megabytes);
}

void MainWindow::scCBClicked(bool checked)
{
    if (!isResponse || !curTask)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    switchLanguage(*ui, *curTask, languages[C], checked);
}

void MainWindow::scLEChanged(const QString &text)
{
    if (isResponse && curTask)
        setOptions(*curTask, languages[C], text);
}

void MainWindow::scplusCBClicked(bool checked)
{
    if (!isResponse || !curTask)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    switchLanguage(*ui, *curTask, languages[CPlus], checked);
}

void MainWindow::scplusLEChanged(const QString &text)
{
    if (isResponse && curTask)
        setOptions(*curTask, languages[CPlus], text);
}

void MainWindow::spasCBClicked(bool checked)
{
    if (!isResponse || !curTask)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    switchLanguage(*ui, *curTask, languages[Pascal], checked);
}

void MainWindow::spasLEChanged(const QString &text)
{
    if (isResponse && curTask)
        setOptions(*curTask, languages[Pascal], text);
}

void MainWindow::hideFilter()
{
    // Leaving a sub-choice clears the stored name through its slot, unless the page itself is writing.
    ui->numCB->hide();
    ui->numCB->setCurrentIndex(0);
    ui->stringCB->hide();
    ui->stringCB->setCurrentIndex(0);
    ui->floatF->hide();
    ui->preciseSB->setValue(1);
    ui->customF->hide();
    ui->methodLE->clear();
}

void MainWindow::showfilter()
{
    if (!curTask)
        return;
    const QScopedValueRollback<bool> echo(isResponse, false);
    hideFilter();

    const QString name = curTask->getPlugname();
    Method method = CustomMethod;
    int stringEntry = entryOf(stringChoices, [&](const StringChoice &c) { return name == QLatin1String(c.checker); });
    int numberEntry = 0;
    if (name.isEmpty()) {
        method = NoMethod;
    } else if (stringEntry > 0) {
        method = StringMethod;
    } else if ((numberEntry = entryOf(numberChoices, [&](const NumberChoice &c) {
                    return name == QLatin1String(c.integerChecker);
                })) > 0) {
        method = IntegerMethod;
    } else if (isFloatChecker(name)) {
        method = FloatMethod;
        numberEntry = entryOf(numberChoices, [&](const NumberChoice &c) {
            return name.startsWith(QLatin1String(c.floatPrefix));
        });
    }

    // The method's widgets are shown here whether or not the entry changes, so two tasks of one
    // method in a row show alike.
    {
        const QSignalBlocker quiet(ui->methodCB);
        ui->methodCB->setCurrentIndex(method);
    }
    showMethodWidgets(*ui, method);
    ui->stringCB->setCurrentIndex(stringEntry);
    ui->numCB->setCurrentIndex(numberEntry);
    if (method == FloatMethod) {
        const QChar digit = name.size() > PrecisionAt ? name.at(PrecisionAt) : QChar();
        if (digit >= QLatin1Char('1') && digit <= QLatin1Char('9'))
            ui->preciseSB->setValue(digit.digitValue());
        else
            ui->floatF->hide();
    } else if (method == CustomMethod) {
        ui->methodLE->setText(name);
    }
}

void MainWindow::methodChangedSlot(const QString &text)
{
    // Runs also while the page writes into the form: it only shows and hides widgets itself.
    hideFilter();
    showMethodWidgets(*ui, methodOf(text));
}

void MainWindow::stringCBChangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    const int entry = entryOf(stringChoices, [&](const StringChoice &c) { return text == tr(c.text); });
    curTask->setPlugname(entry > 0 ? QLatin1String(stringChoices[entry - 1].checker) : QString());
}

void MainWindow::numCBChangedSlot(const QString &text)
{
    if (!isResponse || !curTask)
        return;
    const int entry = entryOf(numberChoices, [&](const NumberChoice &c) { return text == tr(c.text); });
    if (entry == 0)
        curTask->setPlugname(QString());
    else if (ui->methodCB->currentIndex() == IntegerMethod)
        curTask->setPlugname(QLatin1String(numberChoices[entry - 1].integerChecker));
    else
        curTask->setPlugname(floatChecker(numberChoices[entry - 1].floatPrefix, ui->preciseSB->value()));
}

void MainWindow::preciseChangeSlot(const QString &text)
{
    if (!isResponse || !curTask || ui->numCB->currentText().isEmpty())
        return;
    bool ok = false;
    const int precision = QLocale().toInt(text, &ok);
    QString name = curTask->getPlugname();
    if (!ok || name.size() <= PrecisionAt)
        return;
    name.replace(PrecisionAt, 1, QString::number(precision));
    curTask->setPlugname(name);
}

void MainWindow::selectMethodSlot()
{
    if (!curTask)
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Choose a file"), dialogStartDir(), tr("Filters (*)"));
    if (path.isEmpty())
        return;
    // Only the name counts: the judge runs the program of that name from the contest's filter folder.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    curTask->setPlugname(name);
    ui->methodLE->setText(name);
}
