// The progress dialog of the printing jobs: its form, texts, geometry and palette, its fixed size, and
// the OK button that ends the wait only once the job is done.

#include "stats/fileissuedlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using Rgb = QVector<int>; // red, green, blue

// rgb must hold three entries, in the order red, green, blue.
QColor colorOf(const Rgb &rgb)
{
    return QColor(rgb.at(0), rgb.at(1), rgb.at(2));
}

// Shows the dialog as its users do: modal, then shown, while the job runs on this thread.
void showAsJob(CFileIssueDlg &dialog)
{
    // setModal before show makes the shown dialog modal, which the activeModalWidget checks depend
    // on.
    dialog.setModal(true);
    dialog.show();
    // A failed wait only returns from this helper. The calling test still records the failure and
    // goes on.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// The three ways a user closes a dialog.
void addCloseWays()
{
    // The same three rows feed both the test of closing during the job and the test of closing
    // after it.
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << "ok";
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape") << "escape";
}

// Any value other than "ok" or "close" is sent as the Escape key to the dialog.
void closeBy(CFileIssueDlg &dialog, const QString &how)
{
    if (how == QLatin1String("ok"))
        dialog.findChild<QPushButton *>(QStringLiteral("okPB"))->click();
    else if (how == QLatin1String("close"))
        dialog.close();
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);
}

} // namespace

class TestFileIssueDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void children_data();
    void children();
    void palette_data();
    void palette();
    void placeholderText();
    void fixedSize();
    void setters();
    void okIsIgnoredWhileTheJobRuns_data();
    void okIsIgnoredWhileTheJobRuns();
    void waitEndsWith_data();
    void waitEndsWith();
    void emptyJobStillWaitsForOk();
};

void TestFileIssueDlg::form()
{
    CFileIssueDlg dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("CFileIssueDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("进度条"));
    QVERIFY(dialog.isEnabled());
    QVERIFY(!dialog.isModal());
    // The size, minimum and maximum are all 600 by 75, which fixes the size that fixedSize checks
    // under resizing.
    QCOMPARE(dialog.size(), QSize(600, 75));
    QCOMPARE(dialog.minimumSize(), QSize(600, 75));
    QCOMPARE(dialog.maximumSize(), QSize(600, 75));
    QCOMPARE(dialog.baseSize(), QSize(600, 75));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("ppbProgress"));
    QVERIFY(bar);
    QCOMPARE(bar->property("midLineWidth"), QVariant(0));
    QCOMPARE(bar->property("progress"), QVariant(0));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okPB"));
    QVERIFY(ok);
    // The style sheet is compared as exact text, including its newline and tab.
    QCOMPARE(ok->styleSheet(), QStringLiteral("#okPB{\n\tcolor:rgb(78, 154, 6)\n}"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("textLabel1"))->wordWrap(), false);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pProgressText"))->wordWrap(), false);
}

void TestFileIssueDlg::children_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Each rectangle is relative to the dialog, because children checks that the dialog is the
    // parent widget.
    QTest::newRow("caption") << "textLabel1" << "QLabel" << QRect(10, 10, 71, 20) << "Progress:";
    QTest::newRow("bar") << "ppbProgress" << "QProgressBar" << QRect(90, 10, 491, 23) << QString();
    QTest::newRow("status") << "pProgressText" << "QLabel" << QRect(90, 40, 371, 20) << "Idle...";
    QTest::newRow("OK") << "okPB" << "QPushButton" << QRect(490, 37, 71, 31) << "确定";
}

void TestFileIssueDlg::children()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    CFileIssueDlg dialog(nullptr);
    auto *child = dialog.findChild<QWidget *>(name);
    QVERIFY(child);
    // className is the most derived class, so a subclass of QLabel or QPushButton would not match.
    QCOMPARE(QString::fromLatin1(child->metaObject()->className()), className);
    QCOMPARE(child->parentWidget(), &dialog);
    QCOMPARE(child->geometry(), geometry);
    // The bar is neither a label nor a button, so its empty text column is never compared.
    if (auto *label = qobject_cast<QLabel *>(child))
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(child))
        QCOMPARE(button->text(), text);
}

void TestFileIssueDlg::palette_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<Rgb>("active");
    QTest::addColumn<Rgb>("inactive");
    QTest::addColumn<Rgb>("disabled");

    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    const Rgb grey{128, 128, 128};
    // Only WindowText and ButtonText turn grey when disabled, and Midlight alone differs between
    // the active and inactive groups.
    QTest::newRow("WindowText") << int(QPalette::WindowText) << black << black << grey;
    QTest::newRow("Button") << int(QPalette::Button) << Rgb{250, 233, 250} << Rgb{250, 233, 250} << Rgb{250, 233, 250};
    QTest::newRow("Light") << int(QPalette::Light) << white << white << white;
    QTest::newRow("Midlight") << int(QPalette::Midlight) << Rgb{252, 244, 252} << white << white;
    QTest::newRow("Dark") << int(QPalette::Dark) << Rgb{125, 117, 125} << Rgb{125, 117, 125} << Rgb{125, 117, 125};
    QTest::newRow("Mid") << int(QPalette::Mid) << Rgb{166, 155, 166} << Rgb{166, 155, 166} << Rgb{166, 155, 166};
    QTest::newRow("Text") << int(QPalette::Text) << black << black << black;
    QTest::newRow("BrightText") << int(QPalette::BrightText) << white << white << white;
    QTest::newRow("ButtonText") << int(QPalette::ButtonText) << black << black << grey;
    QTest::newRow("Base") << int(QPalette::Base) << white << white << white;
    QTest::newRow("Window") << int(QPalette::Window) << Rgb{250, 243, 250} << Rgb{250, 243, 250} << Rgb{250, 243, 250};
    QTest::newRow("Shadow") << int(QPalette::Shadow) << black << black << black;
    QTest::newRow("Highlight") << int(QPalette::Highlight) << Rgb{250, 167, 250} << Rgb{250, 167, 250} << Rgb{250, 167, 250};
    QTest::newRow("HighlightedText") << int(QPalette::HighlightedText) << white << white << white;
    QTest::newRow("Link") << int(QPalette::Link) << black << black << black;
    QTest::newRow("LinkVisited") << int(QPalette::LinkVisited) << black << black << black;
}

void TestFileIssueDlg::palette()
{
    QFETCH(int, role);
    QFETCH(Rgb, active);
    QFETCH(Rgb, inactive);
    QFETCH(Rgb, disabled);

    CFileIssueDlg dialog(nullptr);
    const QPalette palette = dialog.palette();
    // The role is stored in the data as an int and turned back into a ColorRole here.
    const auto colorRole = QPalette::ColorRole(role);
    // QBrush equality compares style as well as colour, so a patterned brush of the same colour
    // would fail.
    QCOMPARE(palette.brush(QPalette::Active, colorRole), QBrush(colorOf(active)));
    QCOMPARE(palette.brush(QPalette::Inactive, colorRole), QBrush(colorOf(inactive)));
    QCOMPARE(palette.brush(QPalette::Disabled, colorRole), QBrush(colorOf(disabled)));
}

void TestFileIssueDlg::fixedSize()
{
    CFileIssueDlg dialog(nullptr);
    // Resizing before the dialog is shown is already held to 600 by 75, and so is resizing after
    // show.
    dialog.resize(800, 300);
    QCOMPARE(dialog.size(), QSize(600, 75));
    dialog.show();
    dialog.resize(100, 20);
    QCOMPARE(dialog.size(), QSize(600, 75));
}

void TestFileIssueDlg::placeholderText()
{
    // In every group: black at half opacity, without a brush pattern.
    CFileIssueDlg dialog(nullptr);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush brush = dialog.palette().brush(group, QPalette::PlaceholderText);
        QCOMPARE(brush.style(), Qt::NoBrush);
        // Alpha 128 is the half opacity, on black.
        QCOMPARE(brush.color(), QColor(0, 0, 0, 128));
    }
}

void TestFileIssueDlg::setters()
{
    CFileIssueDlg dialog(nullptr);
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("ppbProgress"));
    auto *text = dialog.findChild<QLabel *>(QStringLiteral("pProgressText"));
    // The three setters forward to the bar and the status label, whose values are read back
    // directly.
    dialog.setProgressRange(0, 7);
    dialog.setProgress(3);
    dialog.setProgressText(QStringLiteral("Printing..."));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 7);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(text->text(), QStringLiteral("Printing..."));
}

void TestFileIssueDlg::okIsIgnoredWhileTheJobRuns_data()
{
    addCloseWays();
}

void TestFileIssueDlg::okIsIgnoredWhileTheJobRuns()
{
    QFETCH(QString, how);

    // A hidden modal dialog would give the window back to the operator under the running job.
    CFileIssueDlg dialog(nullptr);
    showAsJob(dialog);
    dialog.setProgressText(QStringLiteral("Printing..."));
    // Under "Printing..." the job has not ended, so each way of closing must be refused.
    closeBy(dialog, how);
    // Handles any events the close attempt posted, so a deferred hide would show up in the check
    // that follows.
    QCoreApplication::processEvents();
    QVERIFY(dialog.isVisible());
    // The dialog must still be the active modal window, not only visible.
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
}

void TestFileIssueDlg::waitEndsWith_data()
{
    addCloseWays();
}

void TestFileIssueDlg::waitEndsWith()
{
    QFETCH(QString, how);

    CFileIssueDlg dialog(nullptr);
    showAsJob(dialog);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okPB"));
    ok->click(); // pressed before the job ends: nothing happens
    QVERIFY(dialog.isVisible());

    // "Done..." is the status that lets closing through, as the following close shows.
    dialog.setProgressText(QStringLiteral("Done..."));
    bool visibleInWait = false;
    // The close is queued 50 ms ahead and so runs inside wait(), which must keep handling events.
    // It first records that the dialog was still shown and modal during the wait.
    QTimer::singleShot(50, &dialog, [&] {
        visibleInWait = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        closeBy(dialog, how);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If nothing else ends wait() within 5 seconds, the watchdog rejects the dialog so the test
    // cannot hang. A single-shot timer that has fired is no longer active, which the check after
    // wait() detects.
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&] { dialog.done(QDialog::Rejected); });
    watchdog.start(5000);
    QElapsedTimer clock;
    clock.start();
    dialog.wait();
    QVERIFY2(watchdog.isActive(), "wait() ended only by the watchdog");
    QVERIFY(visibleInWait);
    QVERIFY(!dialog.isVisible());
    // Closing leaves the status text at "Done...".
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pProgressText"))->text(), QStringLiteral("Done..."));
}

void TestFileIssueDlg::emptyJobStillWaitsForOk()
{
    // No items: a range of 0 to 0, which the bar shows as busy, and still "Done..." and OK.
    CFileIssueDlg dialog(nullptr);
    dialog.setProgressText(QStringLiteral("Printing..."));
    dialog.setProgressRange(0, 0);
    showAsJob(dialog);
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("ppbProgress"));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 0);
    dialog.setProgressText(QStringLiteral("Done..."));
    int clicks = 0;
    QTimer press;
    // OK is pressed every 20 ms. A count of 1 means the first press after "Done..." ended wait();
    // an ignored press would have been followed by more presses inside wait's event loop.
    QObject::connect(&press, &QTimer::timeout, &dialog, [&] {
        ++clicks;
        dialog.findChild<QPushButton *>(QStringLiteral("okPB"))->click();
    });
    press.start(20);
    dialog.wait();
    QCOMPARE(clicks, 1);
    QVERIFY(!dialog.isVisible());
}

// QTEST_MAIN creates a QApplication, which the dialogs need as widgets.
QTEST_MAIN(TestFileIssueDlg)
#include "tst_fileissuedlg.moc"
