#ifndef QUARVEL_TESTS_UI_MODALDRIVER_H
#define QUARVEL_TESTS_UI_MODALDRIVER_H

// Answers the modal dialogs and message boxes that the code under test opens, as a user would: each
// new modal widget gets the next handler of the script. A modal widget beyond the script, or one that
// its handler left open, is rejected and counted, so that a test fails instead of blocking.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

struct SeenModal
{
    QString className;
    QString title;
    QString text; // of a message box
};

class ModalDriver
{
public:
    using Handler = std::function<void(QWidget *)>;

    explicit ModalDriver(QList<Handler> script) : pending(std::move(script))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    const QList<SeenModal> &seen() const { return modals; }
    int unexpected() const { return extra; }

    // Every modal widget seen, for a failure's message.
    QString described() const
    {
        QStringList lines;
        for (const SeenModal &m : modals)
            lines << m.className + " \"" + m.title + "\" " + m.text;
        return lines.join(QStringLiteral("; "));
    }

    // Clicks a standard button of a message box.
    static Handler click(QMessageBox::StandardButton button)
    {
        return [button](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->button(button)->click();
        };
    }

    static Handler reject()
    {
        return [](QWidget *w) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        };
    }

    // Chooses a file or directory in a file dialog.
    static Handler choose(const QString &path)
    {
        return [path](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            // Typed into the name field, as a user would; selecting through the view depends on the
            // dialog's directory listing, which is read in the background.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog keeps its override protected
        };
    }

    // Where a file dialog opened and the name already typed into it.
    struct FileDialogStart
    {
        QString directory;
        QString typed;
    };

    // Keeps where a file dialog opened, then cancels it.
    static Handler recordStart(FileDialogStart *start)
    {
        return [start](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            start->directory = dialog->directory().absolutePath();
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                start->typed = name->text();
            dialog->reject();
        };
    }

    // Fills the named line edits of a dialog and clicks its OK button.
    static Handler fillAndConfirm(QList<QPair<QString, QString>> fields)
    {
        return [fields](QWidget *w) {
            for (const auto &field : fields) {
                if (auto *edit = w->findChild<QLineEdit *>(field.first))
                    edit->setText(field.second);
            }
            if (auto *ok = w->findChild<QPushButton *>(QStringLiteral("okPB")); ok && ok->isEnabled())
                ok->click();
            else if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        };
    }

    // Answers the new-contest dialog with a name and a directory.
    static Handler newContest(const QString &name, const QString &path)
    {
        return fillAndConfirm({{QStringLiteral("nameLE"), name}, {QStringLiteral("pathLE"), path}});
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == current) {
            if (handled.elapsed() > 3000) {
                modals.append({QStringLiteral("left open: ") + QString::fromLatin1(modal->metaObject()->className()),
                               modal->windowTitle(), QString()});
                giveUp(modal);
            }
            return;
        }
        current = modal;
        handled.start();
        // A dialog whose handler opened a box is active again once the box has closed, before its
        // handler goes on: it was answered already, so it is not a new one. One that was closed and
        // opened again is new.
        answered.erase(std::remove_if(answered.begin(), answered.end(),
                                      [](const QPointer<QWidget> &w) { return !w || !w->isVisible(); }),
                       answered.end());
        if (answered.contains(modal))
            return;
        answered.append(modal);
        auto *box = qobject_cast<QMessageBox *>(modal);
        modals.append({QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                       box ? box->text() : QString()});
        if (pending.isEmpty()) {
            giveUp(modal);
            return;
        }
        // Answered from the event loop, not from the timer's own call: an answer may open a further
        // modal widget, which the next polls must see.
        QTimer::singleShot(0, modal, [modal, handler = pending.takeFirst()] { handler(modal); });
    }

    void giveUp(QWidget *modal)
    {
        ++extra;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }

    QList<Handler> pending;
    QList<SeenModal> modals;
    QPointer<QWidget> current;
    QList<QPointer<QWidget>> answered;
    QElapsedTimer handled;
    QTimer timer;
    int extra = 0;
};

#endif
