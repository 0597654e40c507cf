// The real console on its own X display, logged on to the real agent with the
// UPS simulator, the agent recording every 5 seconds: the data log screen
// lists the records the agent took of the simulator's readings, and over a
// history of four weeks written into the agent's own day files the search of
// one week finds exactly the records of that week (its last page shows the
// oldest of them) with the maximum, minimum and average that the test
// computes from the same day files. What the screen shows is read through the
// desktop's accessibility service; screenshots under artefacts/, in English,
// Japanese and Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LogHistory.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString DATA_DIR = QStringLiteral("/var/lib/KAVEX/VYX/1.0/DATA");
constexpr int PAGE = 24;
constexpr int HISTORY_DAYS = 28;

// Points of the screen, in main-window coordinates.
const QPoint APPLY(957, 275);
const QRect CONTENTS(200, 0, 800, 730);
const QMap<QString, QPoint> BUTTONS = {
    {"first", {301, 711}}, {"next", {495, 711}}, {"last", {589, 711}}, {"option", {947, 711}}};

// One stored record: its time as the screen shows it and its nine values.
struct Record
{
    QString time;
    QString upsId;
    QList<int> values;
};

// Which of the nine values count tenths (shown with one decimal).
const bool TENTHS[9] = {true, true, true, true, false, true, false, true, false};

QString shown(int value, int index)
{
    if (!TENTHS[index])
        return QString::number(value);
    // As the console writes tenths: the point moved, never rounded.
    const QString sign = value < 0 ? "-" : "";
    const int magnitude = std::abs(value);
    return sign + QString::number(magnitude / 10) + "." + QString::number(magnitude % 10);
}

QStringList shownRow(const QString &first, const QList<int> &values)
{
    QStringList row{first};
    for (int i = 0; i < 9; ++i)
        row << shown(values.at(i), i);
    return row;
}

} // namespace

class tst_DataLogScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void weekSearchShowsTheRecordsAndTheirFigures();
    void screenInEveryLanguage_data();
    void screenInEveryLanguage();

private:
    // The agent's records from `from` on, newest first, as the day files hold
    // them now.
    QList<Record> stored(const QDateTime &from) const;
    // The rows the screen lists: the record rows (a date first) and the
    // statistics rows (a row name first), ten texts each.
    QList<QStringList> tableRows(bool records);
    void restartConsole(const QString &locale);

    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<ConsoleSession> session;
    QString upsId;
};

void tst_DataLogScreen::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    // A record every 5 seconds, on line and on battery.
    agent.addUpsParams(
        {{"PARAM_DATA_LOG_RECODE_INT_NORMAL", "5"}, {"PARAM_DATA_LOG_RECODE_INT_BACK", "5"}});
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    // The agent's first records name the simulator's UPS.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    QVERIFY(waitUntil([&] { return stored(today).size() >= 3; }, 60000, 1000));
    upsId = stored(today).first().upsId;
    QVERIFY(!upsId.isEmpty());
    // Four weeks of that UPS up to yesterday, a record every 30 minutes; the
    // agent's own day file of today is left alone.
    LogHistory::Shape shape;
    shape.upsId = upsId;
    shape.minutesApart = 30;
    shape.daysBeforeToday = 1;
    QVERIFY(LogHistory(agent.root(), HISTORY_DAYS, shape).write());
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The console joins the accessibility bus once the first walk raised it.
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

// A console started later does not join a running accessibility bus: each
// start gets a bus of its own.
void tst_DataLogScreen::restartConsole(const QString &locale)
{
    session->stopConsole();
    session->setLocale(locale);
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->startConsole(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

QList<Record> tst_DataLogScreen::stored(const QDateTime &from) const
{
    QList<Record> records;
    const QDir dir(session->agent().rooted(DATA_DIR));
    for (const QString &name : dir.entryList({"datalog*.txt"}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // time,"id",nine values
            const QList<QByteArray> fields = line.split(',');
            if (fields.size() != 11)
                continue;
            const QDateTime time =
                QDateTime::fromString(QString::fromLatin1(fields.at(0)), "yyyy-MM-dd hh:mm:ss.zzz");
            if (!time.isValid() || time < from)
                continue;
            Record record{time.toString("yyyy-MM-dd hh:mm:ss"),
                          QString::fromUtf8(fields.at(1)).remove('"'),
                          {}};
            for (int i = 2; i < 11; ++i)
                record.values << fields.at(i).toInt();
            records << record;
        }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const Record &a, const Record &b) { return a.time > b.time; });
    return records;
}

QList<QStringList> tst_DataLogScreen::tableRows(bool records)
{
    static const QRegularExpression date("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
    static const QStringList statisticsNames{"Max. Value", "Min. Value", "Av. Value"};
    const QList<AccessibleTree::Node> nodes = tree->nodes(CONSOLE);
    QList<QStringList> rows;
    for (int i = 0; i + 9 < nodes.size(); ++i) {
        const AccessibleTree::Node &node = nodes.at(i);
        const bool first =
            records ? date.match(node.name).hasMatch() : statisticsNames.contains(node.name);
        if (node.role != "label" || !first)
            continue;
        QStringList row;
        for (int k = 0; k < 10; ++k)
            row << nodes.at(i + k).name;
        rows << row;
        i += 9;
    }
    return rows;
}

void tst_DataLogScreen::weekSearchShowsTheRecordsAndTheirFigures()
{
    QVERIFY2(session->openPage("SCREEN_ID_DATA_LOG", CONTENTS), qPrintable(session->lastError()));
    session->screenshot("01_opened_en");
    // One week, by default: from the start of the day seven days ago.
    const QDateTime from(QDate::currentDate().addDays(-7), QTime(0, 0));
    QVERIFY(session->clickMain(APPLY));
    const bool listed = waitUntil([&] { return tableRows(true).size() == PAGE; }, 20000);
    if (!listed) {
        session->screenshot("fail_search");
        qWarning().noquote() << session->consoleOutput().right(4000);
    }
    QVERIFY2(listed, qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("02_week_en");

    // What the search found: every record up to the newest it lists; the
    // agent goes on recording after it.
    const QList<QStringList> firstPage = tableRows(true);
    QList<Record> expected = stored(from);
    QList<Record> newer;
    while (!expected.isEmpty() && expected.first().time > firstPage.first().first())
        newer << expected.takeFirst();
    const int history = 7 * 48;
    QVERIFY2(expected.size() > history, qPrintable(QString::number(expected.size())));
    for (int i = 0; i < PAGE; ++i)
        QCOMPARE(firstPage.at(i), shownRow(expected.at(i).time, expected.at(i).values));
    // The newest records are the agent's own, of the simulator's readings:
    // 100 V in and out, 60 Hz, a quarter of the load, a full battery.
    const QStringList live = firstPage.first();
    QCOMPARE(live.at(1), QStringLiteral("100.0"));
    QCOMPARE(live.at(2), QStringLiteral("100.0"));
    QCOMPARE(live.at(3), QStringLiteral("60.0"));
    QCOMPARE(live.at(5), QStringLiteral("25"));
    QCOMPARE(live.at(9), QStringLiteral("100"));

    // The figures of the chosen UPS over the week, computed from the files.
    // They come from a second search, over that UPS alone, made just after
    // the listed one: the records the agent wrote in between count too.
    const auto figuresOf = [](const QList<Record> &records) {
        QList<int> maximum, minimum;
        QList<qint64> sum;
        for (int v = 0; v < 9; ++v) {
            maximum << INT_MIN;
            minimum << INT_MAX;
            sum << 0;
        }
        for (const Record &record : records) {
            for (int v = 0; v < 9; ++v) {
                maximum[v] = qMax(maximum[v], record.values.at(v));
                minimum[v] = qMin(minimum[v], record.values.at(v));
                sum[v] += record.values.at(v);
            }
        }
        QList<int> average;
        const qint64 n = records.size();
        for (int v = 0; v < 9; ++v)
            average << int((sum[v] + n / 2) / n);
        return QList<QStringList>{shownRow("Max. Value", maximum), shownRow("Min. Value", minimum),
                                  shownRow("Av. Value", average)};
    };
    const QList<QStringList> figures = tableRows(false);
    QCOMPARE(figures.size(), 3);
    QList<Record> searched = expected;
    QList<QList<QStringList>> candidates{figuresOf(searched)};
    for (int k = 0; k < newer.size(); ++k) {
        searched.prepend(newer.at(newer.size() - 1 - k));
        candidates << figuresOf(searched);
    }
    if (!candidates.contains(figures))
        QCOMPARE(figures, candidates.first());

    // The number of records: the last page starts at the last multiple of
    // 24 below it and ends with the oldest record of the week.
    QVERIFY(session->clickMain(BUTTONS.value("last")));
    const int lastStart = (expected.size() - 1) / PAGE * PAGE;
    QVERIFY2(
        waitUntil(
            [&] {
                return tableRows(true).size() == expected.size() - lastStart &&
                       tableRows(true).first().first() == expected.at(lastStart).time;
            },
            20000),
        qPrintable(
            QString("%1 records, last page %2").arg(expected.size()).arg(tableRows(true).size())));
    const QList<QStringList> lastPage = tableRows(true);
    for (int i = 0; i < lastPage.size(); ++i)
        QCOMPARE(lastPage.at(i),
                 shownRow(expected.at(lastStart + i).time, expected.at(lastStart + i).values));
    QCOMPARE(lastPage.last().first(), from.toString("yyyy-MM-dd hh:mm:ss"));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("03_last_page_en");
    QVERIFY(session->clickMain(BUTTONS.value("first")));
    QVERIFY(waitUntil([&] { return tableRows(true) == firstPage; }, 20000));
}

void tst_DataLogScreen::screenInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("maximum");
    QTest::newRow("Japanese") << "ja_JP"
                              << "ja" << QString::fromUtf8("最大値");
    QTest::newRow("Chinese") << "zh_CN"
                             << "zh" << QString::fromUtf8("最大值");
}

void tst_DataLogScreen::screenInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    QFETCH(QString, maximum);
    restartConsole(locale);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(session->openPage("SCREEN_ID_DATA_LOG", CONTENTS), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(APPLY));
    QVERIFY2(waitUntil([&] { return tableRows(true).size() == PAGE; }, 20000),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    QVERIFY2(tree->names(CONSOLE, "label").contains(maximum),
             qPrintable(tree->names(CONSOLE, "label").join('|')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("10_week_" + tag);
    QVERIFY(session->clickMain(BUTTONS.value("option")));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("11_log_option_" + tag);
}

QTEST_MAIN(tst_DataLogScreen)
#include "tst_datalogscreen.moc"
