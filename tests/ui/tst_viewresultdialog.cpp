// The player program viewer over real player folders: its form, the task list, which source of a
// task is shown, other ids typed in, and folders holding what no source should be.

#include "viewresultdialog.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace {

// What the viewer shows when a task has no readable source; several tests compare against it
// exactly.
const QString notFound = QStringLiteral("找不到答案文件");

// Creates any missing parent folders, then replaces the file's content; true only if the file
// opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A contest in home with one day per entry of days, each day holding tasks of those names.
std::unique_ptr<CSetupInfo> makeContest(const QString &home, const QList<QStringList> &days)
{
    // An empty inner list still adds a day, with no tasks; an empty outer list gives a contest
    // with no days.
    auto contest = std::make_unique<CSetupInfo>();
    contest->setHome(home);
    for (const QStringList &names : days) {
        auto *day = new CDayInfo;
        day->setHome(home);
        for (const QString &name : names) {
            auto *task = new CTaskInfo;
            task->setTaskname(name);
            day->addATask(task);
        }
        contest->addADay(day);
    }
    return contest;
}

// The viewer of one contest, reached through its widgets.
struct Viewer
{
    // dialog is declared before id, tasks and text, so it is built before the initializers that
    // search it; a widget name the form lacks leaves that pointer null.
    Viewer(const QString &id, CSetupInfo &contest)
        : dialog(id, contest.getDayInfoAll(), contest.getDayNum()),
          id(dialog.findChild<QLineEdit *>(QStringLiteral("idTL"))),
          tasks(dialog.findChild<QComboBox *>(QStringLiteral("taskCB"))),
          text(dialog.findChild<QTextEdit *>(QStringLiteral("showTE")))
    {
    }

    // Item texts in list order, duplicates kept.
    QStringList taskList() const
    {
        QStringList names;
        for (int i = 0; i < tasks->count(); ++i)
            names << tasks->itemText(i);
        return names;
    }

    QString shown() const { return text->toPlainText(); }

    // Chooses the entry at index in the list, as a click on it does.
    void choose(int index) { tasks->setCurrentIndex(index); }

    // Replaces the id by typing it key by key.
    void type(const QString &newId)
    {
        // Select-all then Backspace clears the field, and keyClicks types one key at a time, so
        // every prefix of newId is briefly the id: typing "b22" passes through "b" and "b2".
        id->setFocus();
        id->selectAll();
        QTest::keyClick(id, Qt::Key_Backspace);
        QTest::keyClicks(id, newId);
    }

    ViewResultDialog dialog;
    QLineEdit *id;
    QComboBox *tasks;
    QTextEdit *text;
};

} // namespace

class ViewResultDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void form();
    void taskListFollowsDaysAndTasks();
    void sourceOfATask_data();
    void sourceOfATask();
    void sourcesAreShownAsWritten_data();
    void sourcesAreShownAsWritten();
    void sameTaskNameOnTwoDays();
    void typingAnotherIdKeepsTheTask();
    void editsInTheViewAreNotKept();
    void idsNamingNoPlayerFolder_data();
    void idsNamingNoPlayerFolder();
    void contestWithoutDaysOrTasks();
    void largeSourceIsReadUpToOneMiB();

private:
    // Replaced in init before each test; destroying the old QTemporaryDir removes its folder and
    // everything planted in it.
    std::unique_ptr<QTemporaryDir> dir;
    QString home;
    // players/day<day>/<id>/<task>/<file>
    QString source(int day, const QString &id, const QString &task, const QString &file) const
    {
        // Builds the path from contestpaths::playerTaskDir, so tests and dialog agree on the
        // layout of player folders.
        return contestpaths::playerTaskDir(home, day, id, task) + QLatin1Char('/') + file;
    }
};

// Each test starts from a new empty contest home with the folder tree makeTree creates.
void ViewResultDialogTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    home = dir->path();
    QVERIFY(contestpaths::makeTree(home));
}

void ViewResultDialogTest::form()
{
    auto contest = makeContest(home, {{QStringLiteral("sum")}});
    QVERIFY(writeFile(source(1, "a1", "sum", "sum.c"), "int main(void) { return 0; }\n"));
    Viewer v(QStringLiteral("a1"), *contest);

    QCOMPARE(v.dialog.objectName(), QStringLiteral("ViewResultDialog"));
    QCOMPARE(v.dialog.windowTitle(), QStringLiteral("查看选手程序"));
    QCOMPARE(v.dialog.size(), QSize(500, 530));
    QCOMPARE(v.dialog.minimumSize(), QSize(450, 250));
    // The dialog is built without a parent, so it is a top-level window of its own.
    QVERIFY(!v.dialog.parent());
    QCOMPARE(v.dialog.findChild<QLabel *>(QStringLiteral("textLabel1"))->text(), QStringLiteral("选手编号"));
    QCOMPARE(v.dialog.findChild<QLabel *>(QStringLiteral("textLabel2"))->text(), QStringLiteral("试题选择"));
    auto *frame = v.dialog.findChild<QFrame *>(QStringLiteral("frame"));
    QCOMPARE(frame->minimumHeight(), 60);
    QCOMPARE(frame->maximumHeight(), 60);
    QCOMPARE(v.id->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QVERIFY(!v.id->isReadOnly());
    // Neither the id field nor the view is read-only; editsInTheViewAreNotKept checks that typing
    // in the view leaves the file alone.
    QVERIFY(!v.text->isReadOnly());

    // The id given and the first task's source are there from the start.
    QCOMPARE(v.id->text(), QStringLiteral("a1"));
    QCOMPARE(v.tasks->currentIndex(), 0);
    QCOMPARE(v.shown(), QStringLiteral("int main(void) { return 0; }\n"));

    // Showing the dialog must not reload or clear what it read at construction.
    v.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.dialog));
    QCOMPARE(v.shown(), QStringLiteral("int main(void) { return 0; }\n"));
}

void ViewResultDialogTest::taskListFollowsDaysAndTasks()
{
    auto contest = makeContest(home, {{"sum", "max", "sort"}, {"path"}, {}, {"sum", "tree"}});
    Viewer v(QStringLiteral("a1"), *contest);
    // Tasks of every day in day order: the empty third day adds nothing and "sum" appears once per
    // day that has it.
    QCOMPARE(v.taskList(), QStringList({"sum", "max", "sort", "path", "sum", "tree"}));
    QCOMPARE(v.tasks->currentText(), QStringLiteral("sum"));
    // No file was planted, so the first task shows notFound.
    QCOMPARE(v.shown(), notFound);
}

// Each entry plants one thing in player a1's folder of task T on day 1: "file:name:content",
// "fifo:name", "dir:name" or "link:name:target" (target relative to the folder).
void ViewResultDialogTest::sourceOfATask_data()
{
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QString>("expected");

    // Suffix precedence is .c, then .cpp, then .pas; suffixes are matched case-sensitively, and a
    // name that is not a regular file is passed over for the next suffix.
    QTest::newRow("c before cpp and pas")
        << QStringList{"file:T.pas:pascal", "file:T.cpp:c++", "file:T.c:c"} << "c";
    QTest::newRow("cpp before pas") << QStringList{"file:T.pas:pascal", "file:T.cpp:c++"} << "c++";
    QTest::newRow("only pas") << QStringList{"file:T.pas:begin end.\n"} << "begin end.\n";
    QTest::newRow("empty source") << QStringList{"file:T.c:"} << "";
    QTest::newRow("nothing handed in") << QStringList{} << notFound;
    QTest::newRow("name in another case") << QStringList{"file:t.cpp:c++", "file:T.CPP:c++"} << notFound;
    QTest::newRow("other suffixes only") << QStringList{"file:T.java:java", "file:T.cc:c++", "file:T:exe"}
                                         << notFound;
    QTest::newRow("source of another task") << QStringList{"file:U.c:c"} << notFound;
    QTest::newRow("named pipe alone") << QStringList{"fifo:T.c"} << notFound;
    QTest::newRow("named pipe before a source") << QStringList{"fifo:T.c", "file:T.cpp:c++"} << "c++";
    QTest::newRow("folder before a source") << QStringList{"dir:T.c", "file:T.pas:pascal"} << "pascal";
    QTest::newRow("broken link before a source") << QStringList{"link:T.c:gone.c", "file:T.cpp:c++"} << "c++";
    QTest::newRow("link to a device") << QStringList{"link:T.c:/dev/zero"} << notFound;
    QTest::newRow("link to a source") << QStringList{"file:kept.txt:linked", "link:T.cpp:kept.txt"} << "linked";
    QTest::newRow("Chinese text") << QStringList{"file:T.c:// 求和\n"} << "// 求和\n";
}

// Plants each entry in a1's folder for task T on day 1, adds decoys, then checks what the viewer
// shows for T.
void ViewResultDialogTest::sourceOfATask()
{
    QFETCH(QStringList, planted);
    QFETCH(QString, expected);

    const QString folder = contestpaths::playerTaskDir(home, 1, "a1", "T");
    QVERIFY(QDir().mkpath(folder));
    for (const QString &entry : planted) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        const QString path = folder + QLatin1Char('/') + parts[1];
        // section keeps everything after the second colon, so content or a link target may hold
        // colons of its own.
        const QString rest = entry.section(QLatin1Char(':'), 2);
        if (parts[0] == "file")
            QVERIFY(writeFile(path, rest.toUtf8()));
        else if (parts[0] == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (parts[0] == "dir")
            QVERIFY(QDir().mkpath(path + "/inner"));
        else
            QVERIFY(QFile::link(rest.startsWith('/') ? rest : folder + '/' + rest, path));
    }

    // A player folder beside this one and a day beside this one must not be looked into.
    QVERIFY(writeFile(source(1, "b2", "T", "T.c"), "other player"));
    QVERIFY(writeFile(source(2, "a1", "T", "T.c"), "other day"));

    auto contest = makeContest(home, {{"T"}});
    Viewer v(QStringLiteral("a1"), *contest);
    QCOMPARE(v.shown(), expected);
}

// Each source is expected back exactly as its UTF-8 text; markup such as <b> or &lt; appears
// literally, so the view shows plain text, not rich text.
void ViewResultDialogTest::sourcesAreShownAsWritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const QByteArray &content) {
        QTest::newRow(name) << content << QString::fromUtf8(content);
    };
    row("include of map", "#include <map>\n#include <b>\nint main() { return 1 &lt; 2; }\n");
    row("markup in the first line", "{ <b>sum</b> &amp; <i>more</i> }\nbegin end.\n");
    row("a whole page", "<!DOCTYPE html>\n<html><body><p>x</p></body></html>\n");
    row("tabs", "int\tmain()\n{\n\treturn 0;\n}");
    // A source written on another system reads as lines all the same.
    QTest::newRow("carriage returns") << QByteArray("int main()\r\n{\r\n}\r\n") << "int main()\n{\n}\n";
}

void ViewResultDialogTest::sourcesAreShownAsWritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    // Written as sum.cpp, the only source of task sum.
    QVERIFY(writeFile(source(1, "a1", "sum", "sum.cpp"), content));
    auto contest = makeContest(home, {{QStringLiteral("sum")}});
    Viewer v(QStringLiteral("a1"), *contest);
    QCOMPARE(v.shown(), expected);
}

void ViewResultDialogTest::sameTaskNameOnTwoDays()
{
    // One entry per name: the last day with that name decides what both list entries show.
    QVERIFY(writeFile(source(1, "a1", "sum", "sum.c"), "day one"));
    QVERIFY(writeFile(source(1, "a1", "max", "max.c"), "max"));
    auto contest = makeContest(home, {{"sum", "max"}, {"sum"}});
    {
        Viewer v(QStringLiteral("a1"), *contest);
        QCOMPARE(v.taskList(), QStringList({"sum", "max", "sum"}));
        // Day 2 has no sum source, so both sum entries show notFound even though day 1 has one.
        QCOMPARE(v.shown(), notFound);
        v.choose(1);
        QCOMPARE(v.shown(), QStringLiteral("max"));
        v.choose(2);
        QCOMPARE(v.shown(), notFound);
    }

    // The first viewer was scoped and is gone; a fresh one reads again and finds the day-two
    // source for both entries.
    QVERIFY(writeFile(source(2, "a1", "sum", "sum.pas"), "day two"));
    Viewer v(QStringLiteral("a1"), *contest);
    QCOMPARE(v.shown(), QStringLiteral("day two"));
    v.choose(2);
    QCOMPARE(v.shown(), QStringLiteral("day two"));
}

void ViewResultDialogTest::typingAnotherIdKeepsTheTask()
{
    QVERIFY(writeFile(source(1, "a1", "sum", "sum.c"), "a1 sum"));
    QVERIFY(writeFile(source(2, "a1", "path", "path.c"), "a1 path"));
    QVERIFY(writeFile(source(2, "b22", "path", "path.cpp"), "b22 path"));
    QVERIFY(writeFile(source(2, "b2", "path", "path.pas"), "b2 path"));
    auto contest = makeContest(home, {{"sum"}, {"path"}});
    Viewer v(QStringLiteral("a1"), *contest);
    v.choose(1);
    QCOMPARE(v.shown(), QStringLiteral("a1 path"));

    // Every keystroke reads the programs of the id typed so far.
    QStringList seen;
    connect(v.text, &QTextEdit::textChanged, this, [&] { seen << v.shown(); });
    v.type(QStringLiteral("b22"));
    QCOMPARE(v.id->text(), QStringLiteral("b22"));
    QCOMPARE(v.tasks->currentIndex(), 1);
    QCOMPARE(v.shown(), QStringLiteral("b22 path"));
    // "b2" was the id after the second key, so its source appeared on the way to "b22".
    QVERIFY(seen.contains(QStringLiteral("b2 path")));
    QCOMPARE(seen.last(), QStringLiteral("b22 path"));

    v.choose(0);
    // b22 has no day-1 sum source.
    QCOMPARE(v.shown(), notFound);
    v.type(QStringLiteral("a1"));
    QCOMPARE(v.shown(), QStringLiteral("a1 sum"));
}

void ViewResultDialogTest::editsInTheViewAreNotKept()
{
    QVERIFY(writeFile(source(1, "a1", "sum", "sum.c"), "int main() {}\n"));
    auto contest = makeContest(home, {{"sum", "max"}});
    Viewer v(QStringLiteral("a1"), *contest);
    v.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.dialog));
    v.text->setFocus();
    v.text->moveCursor(QTextCursor::End);
    QTest::keyClicks(v.text, "typed");
    QCOMPARE(v.shown(), QStringLiteral("int main() {}\ntyped"));

    v.choose(1);
    QCOMPARE(v.shown(), notFound);
    v.choose(0);
    QCOMPARE(v.shown(), QStringLiteral("int main() {}\n"));
    // "int main() {}\n" is 14 bytes, so the typed text never reached the file.
    QCOMPARE(QFile(source(1, "a1", "sum", "sum.c")).size(), qint64(14));
}

// Ids that, joined into a path, would reach files of no player: each case plants such a file where
// the joined path points (relative to players/).
void ViewResultDialogTest::idsNamingNoPlayerFolder_data()
{
    // Each planted path is where the id, joined into the players path, would lead: "" and "." lead
    // to day1/sum, ".." to players/sum, and "../day1/a1" loops back to a1's own folder, which must
    // still not count.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("planted");
    QTest::newRow("empty") << "" << "day1/sum/sum.c";
    QTest::newRow("dot") << "." << "day1/sum/sum.c";
    QTest::newRow("dot dot") << ".." << "sum/sum.c";
    QTest::newRow("with a slash") << "../day1/a1" << "day1/a1/sum/sum.c";
}

void ViewResultDialogTest::idsNamingNoPlayerFolder()
{
    QFETCH(QString, id);
    QFETCH(QString, planted);
    QVERIFY(writeFile(contestpaths::playersDir(home) + '/' + planted, "not a player's"));
    // The day's folder exists, as it does once any player handed in, so ".." below it resolves.
    QVERIFY(QDir().mkpath(contestpaths::playersDir(home) + "/day1"));
    auto contest = makeContest(home, {{QStringLiteral("sum")}});
    // The id is given at construction, then typed into a second viewer, and both routes must show
    // notFound.
    Viewer v(id, *contest);
    QCOMPARE(v.shown(), notFound);

    // Typed in, too.
    Viewer typed(QStringLiteral("a1"), *contest);
    typed.type(id);
    QCOMPARE(typed.id->text(), id);
    QCOMPARE(typed.shown(), notFound);
}

void ViewResultDialogTest::contestWithoutDaysOrTasks()
{
    QVERIFY(writeFile(source(1, "a1", "sum", "sum.c"), "int main() {}\n"));
    // Covers no days at all and two days without tasks; either way the list is empty and the view
    // stays empty rather than showing notFound.
    for (const QList<QStringList> &days : {QList<QStringList>{}, QList<QStringList>{{}, {}}}) {
        auto contest = makeContest(home, days);
        QCOMPARE(contest->getDayNum(), days.size());
        Viewer v(QStringLiteral("a1"), *contest);
        QCOMPARE(v.tasks->count(), 0);
        QCOMPARE(v.shown(), QString());
        v.type(QStringLiteral("b2"));
        QCOMPARE(v.shown(), QString());
    }
}

void ViewResultDialogTest::largeSourceIsReadUpToOneMiB()
{
    // 50 MB whose first MiB ends inside a three-byte character: the cut character is left out.
    const qint64 mib = 1024 * 1024;
    QByteArray head;
    while (head.size() < mib)
        head += "int a[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};\n";
    // head is ASCII lines truncated to 1048575 bytes, so the three-byte character that follows
    // starts on the last byte of the first MiB and is cut.
    head.truncate(mib - 1);
    const QString path = source(1, "a1", "sum", "sum.c");
    // After the character come 4 MiB of 'x'; resize then extends the file to 50,000,000 bytes.
    QVERIFY(writeFile(path, head + "中\n" + QByteArray(4 * mib, 'x')));
    {
        QFile file(path);
        QVERIFY(file.resize(50 * 1000 * 1000));
    }
    QVERIFY(writeFile(source(1, "a1", "max", "max.c"), "small"));

    auto contest = makeContest(home, {{"sum", "max"}});
    Viewer v(QStringLiteral("a1"), *contest);
    // Only head's 1048575 ASCII characters remain, so fromLatin1 gives the same text the UTF-8
    // reading does.
    QCOMPARE(v.shown().size(), head.size());
    QVERIFY(v.shown() == QString::fromLatin1(head));
    // The other task's small source still reads in full after the large one.
    v.choose(1);
    QCOMPARE(v.shown(), QStringLiteral("small"));
}

// Sources are read in the codec the program sets at start-up.
int main(int argc, char **argv)
{
    // A QApplication is needed because the dialog is a widget.
    QApplication app(argc, argv);
    // The locale codec is set to UTF-8 before any test runs, so the Chinese sources decode as
    // written.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    ViewResultDialogTest test;
    // qExec runs every slot of the test object and returns the number of failed tests as the exit
    // code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewresultdialog.moc"
