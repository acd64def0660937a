#include "viewresultdialog.h"

#include "ui_viewresultdialog.h"

#include "model/contestpaths.h"
#include "model/dayinfo.h"

#include <QFile>
#include <QTextCodec>
#include <QTextDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Sources beyond this are not read: a player's folder may hold anything, and the whole file goes
// into the text view on every keystroke in the id field.
constexpr qint64 MaxSourceBytes = 1024 * 1024;

// Languages in the order their sources are looked for.
const char *const sourceSuffixes[] = {"c", "cpp", "pas"};

bool isRegularFile(const QByteArray &path)
{
    struct stat st{};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The text of the regular file at path, at most its first MaxSourceBytes, decoded in the locale
// codec. Opened without blocking and checked again once open, so that a file swapped for a pipe or
// a device after the first look can neither hang the window nor be read.
bool readSource(const QByteArray &path, QString *text)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QByteArray bytes = file.read(MaxSourceBytes);
    // A stateful decoder keeps a character cut at the limit back instead of showing a broken one.
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForLocale()->makeDecoder());
    *text = decoder->toUnicode(bytes);
    return true;
}

// A player id names one folder below the day's: an empty id, "." or ".." or one with a slash would
// name another folder, whose files are no player's.
bool namesOneFolder(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
           && !id.contains(QLatin1Char('/')) && !id.contains(QChar(0));
}

} // namespace

ViewResultDialog::ViewResultDialog(QString playerId, CDayInfo *days, int dayNum)
    : QDialog(nullptr), ui(new Ui_ViewResultDialog), days(days), dayNum(dayNum)
{
    ui->setupUi(this);
    // Filled before the connections exist, so that no slot runs twice for the first showing.
    ui->idTL->setText(playerId);
    fillTaskCB();
    idChangedSlot(playerId);
    connect(ui->idTL, &QLineEdit::textChanged, this, &ViewResultDialog::idChangedSlot);
    connect(ui->taskCB, &QComboBox::currentTextChanged, this, &ViewResultDialog::taskChangedSlot);
}

ViewResultDialog::~ViewResultDialog()
{
    delete ui;
}

void ViewResultDialog::fillTaskCB()
{
    for (int d = 0; d < dayNum; ++d) {
        const CDayInfo &day = days[d];
        for (int t = 0; t < day.getTaskNum(); ++t)
            ui->taskCB->addItem(day.getTaskInfo(t)->getTaskname());
    }
    ui->taskCB->setCurrentIndex(0);
}

void ViewResultDialog::idChangedSlot(const QString &pid)
{
    const QString notFound = tr("找不到答案文件");
    const bool hasFolder = namesOneFolder(pid);
    for (int d = 0; d < dayNum; ++d) {
        // Every day lives in the contest home; the first day's home stands for it.
        const QString home = days[0].getHome();
        const CDayInfo &day = days[d];
        for (int t = 0; t < day.getTaskNum(); ++t) {
            const QString task = day.getTaskInfo(t)->getTaskname();
            QString text = notFound;
            if (hasFolder) {
                const QString stem = contestpaths::playerTaskDir(home, d + 1, pid, task) + QLatin1Char('/') + task
                                     + QLatin1Char('.');
                for (const char *suffix : sourceSuffixes) {
                    const QByteArray path = QFile::encodeName(stem + QLatin1String(suffix));
                    if (!isRegularFile(path))
                        continue;
                    // The first source found decides, also when it cannot be read.
                    if (!readSource(path, &text))
                        text = notFound;
                    break;
                }
            }
            // A name used on several days keeps what its last day gave.
            programs[task] = text;
        }
    }
    taskChangedSlot(ui->taskCB->currentText());
}

void ViewResultDialog::taskChangedSlot(const QString &taskname)
{
    // Plain text: a source beginning with "<" must not be read as markup.
    ui->showTE->setPlainText(programs.value(taskname));
}
