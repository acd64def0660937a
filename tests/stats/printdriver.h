#ifndef QUARVEL_TESTS_STATS_PRINTDRIVER_H
#define QUARVEL_TESTS_STATS_PRINTDRIVER_H

// Answers to the dialogs of a printing job, for the ModalDriver script: the print dialog's file name,
// and the progress dialog's OK once the job is done.

#include "modaldriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

// What the progress dialog showed when its job was done.
struct Progress
{
    bool seen = false;
    QString title;
    bool modal = false;
    QString text;
    int minimum = -1;
    int maximum = -1;
    int value = -1;
};

// Answers the print dialog: the file name typed into its field, then Print.
inline ModalDriver::Handler printTo(const QString &path)
{
    return [path](QWidget *w) {
        if (auto *name = w->findChild<QLineEdit *>(QStringLiteral("filename")))
            name->setText(path);
        static_cast<QDialog *>(w)->accept();
    };
}

// Waits until the progress dialog says "Done...", keeps what it shows and presses OK.
inline ModalDriver::Handler confirmWhenDone(Progress *progress)
{
    return [progress](QWidget *w) {
        auto *poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, w, [w, poll, progress] {
            auto *text = w->findChild<QLabel *>(QStringLiteral("pProgressText"));
            if (!text || text->text() != QLatin1String("Done..."))
                return;
            poll->stop();
            auto *bar = w->findChild<QProgressBar *>(QStringLiteral("ppbProgress"));
            *progress = {true, w->windowTitle(), w->isModal(), text->text(), bar->minimum(), bar->maximum(), bar->value()};
            w->findChild<QPushButton *>(QStringLiteral("okPB"))->click();
        });
        poll->start(5);
    };
}

#endif
