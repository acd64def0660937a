#ifndef QUARVEL_STATS_PRINTREPORT_H
#define QUARVEL_STATS_PRINTREPORT_H

#include <QDate>
#include <QObject>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class CDayInfo;
class QPainter;
class QPrinter;

// The month names of the sheet's date: "Jan" to "Dec", with "July" in full.
extern const std::array<QString, 12> monthname;

// One task block of a score sheet: the task's figures and what the player's result file holds for it.
class ScoreTable : public QObject
{
public:
    // Test points a block shows at most, as many as a task keeps marks for.
    static constexpr int MaxPoints = 99;

    ScoreTable() = default;
    ~ScoreTable() override = default;

    QString taskName;
    float timeLimit = 0;
    int sampleNum = 0;       // the task's test points, held within 0 to MaxPoints
    QVector<int> scores;     // index 0 is test point 1
    QVector<QString> results; // result text of each test point
    QVector<float> times;    // CPU seconds of each test point
    int total = 0;
    QString message;         // shown instead of the test point grid; null until set
    int resultRows = 0;      // sampleNum when the task's record carries test points, else 0
};

// The score sheet of one player on one day, printed from the player's result file of that day with
// the mark-adjusted scores of the statistics. One object prints one sheet; it is never shown.
class CPrintReport : public QWidget
{
public:
    // toFile: the printer writes outputFile (a name ending in ".pdf" gives PDF).
    CPrintReport(QString resultFile, QString outputFile, bool toFile);
    ~CPrintReport() override;

    // The day whose tasks the sheet lists; not owned, it must outlive the printing.
    void setDayinfo(CDayInfo *day);
    void setPrintInfo(QString contestName, QString playerName, QString playerId, QString machineId);
    // The date printed in the head; today's date unless set.
    void setDate(QDate date);

    // Prints the whole sheet: false when no day is set or painting cannot begin on the printer, true
    // otherwise (also when the result file is missing and the sheet holds its head only).
    bool print();

private:
    // The steps of print, each drawing step from the running baseline *y down.
    bool prepare();
    void drawTitle(int *y);
    bool drawBody(int *y);
    std::unique_ptr<ScoreTable[]> buildScoreTable();
    bool getScoreFromFile(ScoreTable *table);
    void drawTable(int *y, ScoreTable *table);
    void drawFoot(int *y, ScoreTable *table);

    QString resultFile;
    QString outputFile;
    QPrinter *printer;
    QPainter *painter;
    QString contestName;
    QString playerName;
    QString playerId;
    QString machineId;
    CDayInfo *dayInfo = nullptr;
    QDate date;
};

#endif
