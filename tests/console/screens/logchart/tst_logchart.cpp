// The log charts' graph data actions against a fake agent that answers
// through the agent's own reply converters, and the three chart windows'
// scales, labels and drawings, with a fixed clock in UTC and in
// Europe/Berlin across the spring summer-time change (2016-03-27).
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "ViewEventTransmit.h"
#include "common/ConsoleClock.h"
#include "logchart/DataLogGrap1DspAction.h"
#include "logchart/DataLogGraph.h"
#include "logchart/EventLogGraphAction.h"
#include "logchart/EventLogGraphEvent.h"
#include "logchart/EventLogGraphWeek.h"

#include <limits>

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include <ctime>

using namespace consolerig;
using namespace QtCharts;

namespace {

const QString EVENT_SCREEN = QStringLiteral("SCREEN_ID_EVENT_LOG");
const QString DATA_SCREEN = QStringLiteral("SCREEN_ID_DATA_LOG");
// The two handles differ so that a mix-up shows: the fake agent closes event-log search 500 and
// answers -1 for another handle, and a stored value of 77 proves that the screen's own search came
// back.
constexpr int SCREEN_HANDLE = 77;
constexpr int CHART_HANDLE = 500;
const QList<int> ZERO_BARS{0, 0, 0, 0, 0, 0, 0, 0};
// The position in this list is the bit of the type in a request's second number: 5 is 101 in
// binary, so bits 0 and 2, Over Load and Battery Low. The id lists 3015, 2010, 3001, 3022, 2001,
// 3019 follow the same order. The event box of the windows has another order, so an index there is
// not an index here.
const QStringList FLAG_ORDER{"Over Load",    "Communication error", "Battery Low",
                             "Battery Weak", "Power Failure",       "Over temperature"};

// The C library keeps the zone it last read, so changing TZ needs the tzset() call before local
// times follow it. Call this before turning any text into a local time.
void setZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// The text carries no zone, so the result is local time in the zone set at the moment of the call.
// Text that does not match the pattern, an empty one included, gives an invalid date and time.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss.zzz");
}

// Events of an id on a day, as the fake agent counts them.
int countOf(int id, const QDate &day)
{
    // For example id 3015 on 2016-02-18 gives 5 + 0 = 5, and on 2016-03-10 gives 5 + 1 = 6. The
    // result lies between 0 and 8. Because the day takes part, a search that starts a day off
    // usually gives a different count.
    return id % 7 + day.day() % 3;
}

// Takes what stands after the first bracket, drops the last character as the closing bracket and
// splits at commas: "END_SEARCH_EVENTLOG(500)" gives one entry, "500". Quotes are not looked at,
// so a comma inside a quoted name would split it too. Without a bracket the list is empty.
QStringList argumentsOf(const QString &inner)
{
    const int open = inner.indexOf('(');
    return open < 0 ? QStringList() : inner.mid(open + 1).chopped(1).split(',');
}

// The agent's event log: a BEGIN answers the handle and one count an id
// (the start's day counted), END succeeds for the chart's handle only.
QString eventLogAnswer(const QString &inner)
{
    // The arguments are start, end, then the ids. Start 2016-03-03 with id 3015 is answered
    // RES_BEGIN_SEARCH_EVENTLOG{0}{500}{5}, since 3015 % 7 is 5 and 3 % 3 is 0. The end is not
    // used for the counts.
    if (inner.startsWith("BEGIN_SEARCH_EVENTLOG(")) {
        const QStringList args = argumentsOf(inner);
        const QDate day = local(args.value(0)).date();
        QString reply = QString("RES_BEGIN_SEARCH_EVENTLOG{0}{%1}").arg(CHART_HANDLE);
        for (int i = 2; i < args.size(); ++i)
            reply += QString("{%1}").arg(countOf(args.at(i).toInt(), day));
        // A search without ids still gets one count, a 99 that countOf() cannot produce, so it
        // would stand out if an action stored it as the count of a type.
        return args.size() > 2 ? reply : reply + "{99}";
    }
    if (inner.startsWith("END_SEARCH_EVENTLOG(")) {
        return argumentsOf(inner).value(0).toInt() == CHART_HANDLE
                   ? QStringLiteral("RES_END_SEARCH_EVENTLOG{0}")
                   : QStringLiteral("RES_END_SEARCH_EVENTLOG{-1}");
    }
    // Any other command succeeds without data: the name up to the bracket is echoed with {0}.
    const int open = inner.indexOf('(');
    return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
}

// Voltages are in tenths of a volt, so 1999 stands for 199.9 V. The reply has 22 values; the three
// the tests set sit at positions 1 to 3 in the order step-up, rated, step-down, which is not the
// order of the parameters.
QString borderReply(int rated, int stepUp, int stepDown)
{
    QStringList values;
    for (int i = 0; i < 22; ++i)
        values << QStringLiteral("0");
    values[1] = QString::number(stepUp);
    values[2] = QString::number(rated);
    values[3] = QString::number(stepDown);
    return "RES_GET_UPS_STATUS_GRAPH_BORDER{0}{" + values.join(',') + "}";
}

// Time and input voltage, in tenths of a volt, are what the tests vary; the other fields are
// fixed. The second arg() call fills %2 because %1 is already replaced by then.
QString dataRecord(const QDateTime &at, int voltage)
{
    return QString("{%1,\"UPS-1\",%2,1000,500,500,30,250,3600,270,100}")
        .arg(at.toString("yyyy-MM-dd hh:mm:ss.zzz"))
        .arg(voltage);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot whose name ends in _data
// supplies the rows for the test of the same name. init() and cleanup() run around every row, so
// rows share nothing but the fields set up once in initTestCase().
class tst_LogChart : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void typeCountsAskOneSearchPerType_data();
    void typeCountsAskOneSearchPerType();
    void perDayCountsStepByCalendarDay_data();
    void perDayCountsStepByCalendarDay();
    void screenSearchIsBackAfterEveryRun_data();
    void screenSearchIsBackAfterEveryRun();
    void malformedRequestsSendNothing_data();
    void malformedRequestsSendNothing();
    void voltageDataComesFromTheChartsUps();
    void voltageEndFailureStillRestoresTheSearch();

    void countScale_data();
    void countScale();
    void perDayLabels_data();
    void perDayLabels();
    void periodLine_data();
    void periodLine();
    void typeChartDrawsTheChosenType_data();
    void typeChartDrawsTheChosenType();
    void perDayChartGroupsAndStacks();
    void hugeCountsKeepAShortScale_data();
    void hugeCountsKeepAShortScale();
    void setRequestsAllTypesAndKeepsTheBoxes();
    void failedRequestKeepsTheLastChart();
    void voltageScaleAndLines_data();
    void voltageScaleAndLines();
    void voltageThinning_data();
    void voltageThinning();
    void voltageTimeAxisAndPeriodEnds();

private:
    bool run(const char *action, const QString &screen, const QString &data);
    CommandClass *command(const char *entry, const char *name);
    void storeScreenSearch();
    void fixClock(const QString &zone, const QString &now);
    QList<QVariant> localList(const char *entry, const char *name, const char *item);
    void setDataReplies(int rated, int stepUp, int stepDown, const QStringList &records,
                        const QString &endReply = QStringLiteral("RES_END_SEARCH_DATALOG{0}"));

    // Removed with its contents when the test object is destroyed. VYX_ROOT points into it for the
    // whole run, so it has to be a field and not a local of initTestCase().
    QTemporaryDir root{QStringLiteral("/tmp/vlc-XXXXXX")};
    // Built anew for each test on that test's controller. The windows borrow it as a raw pointer
    // and are locals of the tests, so they are gone before cleanup() releases it.
    std::unique_ptr<ViewEventTransmit> transmit;
    // The application keeps a pointer to an installed translator and does not own it, so it must
    // live as long as the tests run.
    QTranslator english;
};

void tst_LogChart::initTestCase()
{
    // A check that fails here ends initTestCase(), and Qt Test then runs none of the test
    // functions. The root is set before init() opens the first bench.
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
    // The actions and windows store and find the types by English name.
    QVERIFY(english.load(QStringLiteral("Monivo_en"), QStringLiteral(":/translations")));
    QCoreApplication::installTranslator(&english);
}

void tst_LogChart::cleanupTestCase()
{
    ConsoleClock::setSource({});
}

// Starts each row in UTC with a new bench and the event-log answers. A test that needs another
// zone or other replies sets them afterwards, through fixClock(), setDataReplies() or setAnswer().
void tst_LogChart::init()
{
    setZone("UTC");
    QVERIFY(openBench());
    agent->setAnswer(eventLogAnswer);
    transmit = std::make_unique<ViewEventTransmit>(QLatin1String("VIEW_MAIN"), controller.get());
}

// The transmitter was given a pointer to the bench's controller, so it goes before the bench
// closes. Clock and zone are put back here and not in the tests, because a failed check returns
// from a test early and would leave Berlin time to the next row.
void tst_LogChart::cleanup()
{
    transmit.reset();
    closeBench();
    ConsoleClock::setSource({});
    setZone("UTC");
}

// Sends an action as a screen would, with the screen as the target and the request text as the
// value, and returns the controller's result. The payload is a local and the tests look at frames
// and tables straight after the call, so the action has to be finished when this returns.
bool tst_LogChart::run(const char *action, const QString &screen, const QString &data)
{
    EventData event;
    event.target = screen;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("tst"), controller.get());
}

// Looks up a command's live record in the table, so writing through the pointer changes what the
// actions and windows read. An unknown entry or name gives null.
CommandClass *tst_LogChart::command(const char *entry, const char *name)
{
    DataClass *found = table->dataClassMap.value(QLatin1String(entry));
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

QList<QVariant> tst_LogChart::localList(const char *entry, const char *name, const char *item)
{
    // The entry and the command must exist, since the pointer is used without a check. An item
    // that was not stored yet gives an empty list.
    return command(entry, name)->listMap.value(QLatin1String(item));
}

// The event-log and data-log screens' own open searches.
void tst_LogChart::storeScreenSearch()
{
    // The values are unlike anything a chart run stores: other dates, handle 77, UPS-SCREEN and a
    // page size of 24. Whatever an action leaves behind can therefore be told from what was put
    // back. Call it after fixClock(), because local() reads the dates in the current zone.
    CommandClass *events = command("DATA_ID_BEGIN_SEARCH_EVENTLOG", "BEGIN_SEARCH_EVENTLOG");
    events->argument1 = local("2016-01-01 00:00:00.000");
    events->argument2 = local("2016-01-02 00:00:00.000");
    events->argument3 = QVariant();
    events->itemMap["ITEM_EVENTLOG_SEARCH_HANDLE"] = SCREEN_HANDLE;
    events->itemMap["ITEM_EVENTLOG_TOTAL_NUMBER"] = "12,";
    CommandClass *data = command("DATA_ID_BEGIN_SEARCH_DATALOG", "BEGIN_SEARCH_DATALOG");
    data->argument1 = local("2016-01-01 00:00:00.000");
    data->argument2 = local("2016-01-02 00:00:00.000");
    data->argument3 = "UPS-SCREEN";
    data->itemMap["ITEM_DATALOG_SEARCH_HANDLE"] = SCREEN_HANDLE;
    data->itemMap["ITEM_DATALOG_TOTAL_NUMBER"] = 40;
    data->itemMap["ITEM_DATALOG_RECORD_MAX_INPUT_VOLTAGE"] = 1012;
    command("DATA_ID_GET_SEARCH_DATALOG", "GET_SEARCH_DATALOG")->argument3 = 24;
}

// Freezes the clock at one instant. It is held as milliseconds since the epoch, so it stays the
// same instant whatever the zone; 2016-03-28 00:30 in Berlin is 22:30 UTC on the 27th.
void tst_LogChart::fixClock(const QString &zone, const QString &now)
{
    // The zone comes first: the next line reads the text as local time, and in the old zone it
    // would be another instant.
    setZone(zone.toLatin1());
    const QDateTime at = local(now);
    // A failed check returns from this helper and not from the calling test. The failure is still
    // recorded, but the test goes on with the clock it had.
    QVERIFY2(at.isValid(), qPrintable(now));
    const qint64 ms = at.toMSecsSinceEpoch();
    ConsoleClock::setSource([ms] { return QDateTime::fromMSecsSinceEpoch(ms); });
}

// Sets up the whole data-log conversation: borders, begin, read and end. A negative rated voltage
// makes the border reply succeed without any values, and endReply lets a test refuse the closing
// of the search. Commands of the event log fall through to eventLogAnswer().
void tst_LogChart::setDataReplies(int rated, int stepUp, int stepDown, const QStringList &records,
                                  const QString &endReply)
{
    // The replies are captured by value, because the answer function is called long after the
    // arguments of this call are gone.
    agent->setAnswer([=](const QString &inner) {
        if (inner.startsWith("GET_UPS_STATUS_GRAPH_BORDER"))
            return rated < 0 ? QStringLiteral("RES_GET_UPS_STATUS_GRAPH_BORDER{0}")
                             : borderReply(rated, stepUp, stepDown);
        if (inner.startsWith("BEGIN_SEARCH_DATALOG(")) {
            // With two records the reply is {0}{500}{2} and three groups of nine statistics
            // values; with none it ends after {0}{500}{0}.
            QString reply = QString("RES_BEGIN_SEARCH_DATALOG{0}{%1}{%2}")
                                .arg(CHART_HANDLE)
                                .arg(records.size());
            if (!records.isEmpty())
                for (int i = 0; i < 3; ++i)
                    reply += "{1,2,3,4,5,6,7,8,9}";
            return reply;
        }
        // All records come back whatever offset and number were asked for.
        // voltageDataComesFromTheChartsUps() checks those two in the command that was sent.
        if (inner.startsWith("GET_SEARCH_DATALOG("))
            return "RES_GET_SEARCH_DATALOG{0}" + records.join(QString());
        if (inner.startsWith("END_SEARCH_DATALOG("))
            return endReply;
        return eventLogAnswer(inner);
    });
}

// The summary: a begin and an end a selected type, in flag order, from
// midnight 7 × weeks calendar days ago; one record a type.
void tst_LogChart::typeCountsAskOneSearchPerType_data()
{
    // The value is the number of weeks and the type flags: 63 has the six type bits set, and -1
    // has every bit set, which selects the same six. An id list that is shorter than six keeps the
    // flag order.
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("ids");
    const QList<int> all{3015, 2010, 3001, 3022, 2001, 3019};
    QTest::newRow("1,63 UTC") << "UTC"
                              << "2016-03-10 15:20:00.000"
                              << "1,63"
                              << "2016-03-03 00:00:00.000" << all;
    // Just after midnight, a week after the change: 7 × 24 hours back
    // would be the evening of 03-20.
    QTest::newRow("1,63 Berlin") << "Europe/Berlin"
                                 << "2016-03-28 00:30:00.000"
                                 << "1,63"
                                 << "2016-03-21 00:00:00.000" << all;
    // Four weeks are 28 calendar days: 04-10 back to 03-13, from summer time into winter time, and
    // the start is still midnight.
    QTest::newRow("4,-1 Berlin") << "Europe/Berlin"
                                 << "2016-04-10 12:00:00.000"
                                 << "4,-1"
                                 << "2016-03-13 00:00:00.000" << all;
    QTest::newRow("1,5") << "UTC"
                         << "2016-03-10 15:20:00.000"
                         << "1,5"
                         << "2016-03-03 00:00:00.000" << QList<int>{3015, 3001};
    // No weeks means today, from midnight up to the fixed time.
    QTest::newRow("0 weeks") << "UTC"
                             << "2016-03-10 15:20:00.000"
                             << "0,63"
                             << "2016-03-10 00:00:00.000" << all;
    // Without a type this action sends nothing and still succeeds. The per-day action differs: it
    // searches its days even then.
    QTest::newRow("no type") << "UTC"
                             << "2016-03-10 15:20:00.000"
                             << "1,0"
                             << "" << QList<int>{};
}

void tst_LogChart::typeCountsAskOneSearchPerType()
{
    QFETCH(QString, zone);
    QFETCH(QString, now);
    QFETCH(QString, value);
    QFETCH(QString, start);
    QFETCH(QList<int>, ids);
    fixClock(zone, now);
    QVERIFY(run("ACT_EVENT_LOG_GRAPH1_DSP", EVENT_SCREEN, value));
    // Begin and end of one type must stand next to each other, so a search is closed before the
    // next one opens. The end of the period is the fixed clock itself, in the same text form as
    // the row's.
    QStringList expected;
    for (int id : ids)
        expected
            << QString("EventLogComponent BEGIN_SEARCH_EVENTLOG(%1,%2,%3)").arg(start, now).arg(id)
            << QString("EventLogComponent END_SEARCH_EVENTLOG(%1)").arg(CHART_HANDLE);
    // The frames are joined into one list, so the order of the commands is checked but not how
    // they are spread over frames.
    QStringList sent;
    for (const QStringList &frame : agent->takeFrames())
        sent += frame;
    QCOMPARE(sent, expected);
    const QList<QVariant> records =
        localList("DATA_ID_LOCAL_EVENT_GRAPH1", "LOCAL_EVENT_GRAPH1", "ITEM_LOCAL_EVENT_GRAPH1");
    QCOMPARE(records.size(), ids.size());
    // In the row without a type the start is empty and this date invalid. It is not used then,
    // because there is no record to loop over.
    const QDate first = local(start).date();
    for (int i = 0; i < records.size(); ++i) {
        const CommandClass record = ConvertUtils().convToCommandClass(records.at(i));
        QCOMPARE(record.itemMap.value("STRUCT_EVENTLOG_GRAPH1_OCCURRENCE").toInt(),
                 countOf(ids.at(i), first));
        // The name has to come from the full list, as the row may hold a part of it: 3001 is
        // second in the row "1,5" but has flag position 2, Battery Low.
        const int flag = QList<int>{3015, 2010, 3001, 3022, 2001, 3019}.indexOf(ids.at(i));
        QCOMPARE(record.itemMap.value("STRUCT_EVENTLOG_GRAPH1_NUM").toString(),
                 FLAG_ORDER.at(flag));
    }
    // A run that succeeds tells the views nothing, neither a popup nor a change of screen.
    QCOMPARE(takeTold(), QStringList());
}

// The per-day chart's days are calendar days: in Berlin, across the
// change, 03-27 is counted once and no extra day comes in.
void tst_LogChart::perDayCountsStepByCalendarDay_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("firstDay");
    // Both ends of the period count, so n weeks make 7 × n + 1 days: 29 for four weeks, 03-01 to
    // 03-29.
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("types");
    QTest::newRow("4,-1 Berlin") << "Europe/Berlin"
                                 << "2016-03-29 10:00:00.000"
                                 << "4,-1"
                                 << "2016-03-01" << 29 << 6;
    QTest::newRow("1,63 Berlin after midnight") << "Europe/Berlin"
                                                << "2016-03-28 00:30:00.000"
                                                << "1,63"
                                                << "2016-03-21" << 8 << 6;
    QTest::newRow("1,5") << "UTC"
                         << "2016-03-10 12:00:00.000"
                         << "1,5"
                         << "2016-03-03" << 8 << 2;
    QTest::newRow("0 weeks") << "UTC"
                             << "2016-03-10 12:00:00.000"
                             << "0,-1"
                             << "2016-03-10" << 1 << 6;
    // The eight days are searched without ids and answered with the 99, and the test expects that
    // no record comes of it.
    QTest::newRow("no type") << "UTC"
                             << "2016-03-10 12:00:00.000"
                             << "1,0"
                             << "2016-03-03" << 8 << 0;
}

void tst_LogChart::perDayCountsStepByCalendarDay()
{
    QFETCH(QString, zone);
    QFETCH(QString, now);
    QFETCH(QString, value);
    QFETCH(QString, firstDay);
    QFETCH(int, days);
    QFETCH(int, types);
    fixClock(zone, now);
    QVERIFY(run("ACT_EVENT_LOG_GRAPH2_DSP", EVENT_SCREEN, value));
    QStringList sent;
    for (const QStringList &frame : agent->takeFrames())
        sent += frame;
    // One begin and one end a day, however many types are selected, since one search carries the
    // ids of a whole day. The begins therefore stand at the even places.
    QCOMPARE(sent.size(), 2 * days);
    const QDate first = QDate::fromString(firstDay, "yyyy-MM-dd");
    for (int d = 0; d < days; ++d) {
        const QString day = first.addDays(d).toString("yyyy-MM-dd");
        // Today too is asked for up to its last millisecond, not up to the fixed time. The
        // comparison stops before the ids, which the counts below check instead.
        QVERIFY2(sent.at(2 * d).startsWith(QString("EventLogComponent BEGIN_SEARCH_EVENTLOG(%1 "
                                                   "00:00:00.000,%1 23:59:59.999")
                                               .arg(day)),
                 qPrintable(sent.at(2 * d)));
    }
    const QList<QVariant> records =
        localList("DATA_ID_LOCAL_EVENT_GRAPH2", "LOCAL_EVENT_GRAPH2", "ITEM_LOCAL_EVENT_GRAPH2");
    QCOMPARE(records.size(), days * types);
    const QList<int> ids =
        types == 2 ? QList<int>{3015, 3001} : QList<int>{3015, 2010, 3001, 3022, 2001, 3019};
    // Records run day by day and by type within a day: with six types, record 13 is day 13 / 6 = 2
    // and type 13 % 6 = 1. With no type the list is empty, so the division by zero types is never
    // reached.
    for (int i = 0; i < records.size(); ++i) {
        const CommandClass record = ConvertUtils().convToCommandClass(records.at(i));
        const QDate day = first.addDays(i / types);
        QCOMPARE(record.itemMap.value("STRUCT_EVENTLOG_GRAPH2_DATE").toString(),
                 day.toString("yyyy-MM-dd"));
        QCOMPARE(record.itemMap.value("STRUCT_EVENTLOG_GRAPH2OCCURRENCE").toInt(),
                 countOf(ids.at(i % types), day));
    }
}

// The screen's searches (handle, period, total, statistics) are as they
// were after every run of a chart action, a failed one included.
void tst_LogChart::screenSearchIsBackAfterEveryRun_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("told");
    // The number of per-day records expected afterwards; -1 leaves the check out for the actions
    // that do not fill that list.
    QTest::addColumn<int>("graph2Records");
    const QStringList refused{"CMD_ID_ERRORPOPUP 999"};
    QTest::newRow("types") << "ACT_EVENT_LOG_GRAPH1_DSP"
                           << "" << true << QStringList() << -1;
    QTest::newRow("types, begin refused") << "ACT_EVENT_LOG_GRAPH1_DSP"
                                          << "begin 3" << false << refused << -1;
    QTest::newRow("types, end refused") << "ACT_EVENT_LOG_GRAPH1_DSP"
                                        << "end" << false << refused << -1;
    // Eight days, 03-21 to 03-28, with six types make 48 records.
    QTest::newRow("per day") << "ACT_EVENT_LOG_GRAPH2_DSP"
                             << "" << true << QStringList() << 48;
    // The days done before the failure stay for the chart.
    QTest::newRow("per day, third begin refused") << "ACT_EVENT_LOG_GRAPH2_DSP"
                                                  << "begin 3" << false << refused << 12;
    // A lost link is told differently from a refusal: another popup number and then the move to
    // the agent list.
    QTest::newRow("per day, link lost")
        << "ACT_EVENT_LOG_GRAPH2_DSP"
        << "transport" << false
        << QStringList{"CMD_ID_ERRORPOPUP 22", "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"} << 0;
    QTest::newRow("voltage") << "ACT_DATA_LOG_GRAPH1_DSP"
                             << "" << true << QStringList() << -1;
    QTest::newRow("voltage, read refused") << "ACT_DATA_LOG_GRAPH1_DSP"
                                           << "get" << false << refused << -1;
}

void tst_LogChart::screenSearchIsBackAfterEveryRun()
{
    QFETCH(QString, action);
    QFETCH(QString, failure);
    QFETCH(bool, result);
    QFETCH(QStringList, told);
    QFETCH(int, graph2Records);
    fixClock("Europe/Berlin", "2016-03-28 10:00:00.000");
    storeScreenSearch();
    CommandClass *events = command("DATA_ID_BEGIN_SEARCH_EVENTLOG", "BEGIN_SEARCH_EVENTLOG");
    CommandClass *data = command("DATA_ID_BEGIN_SEARCH_DATALOG", "BEGIN_SEARCH_DATALOG");
    // Full copies, because the pointers above lead to the live records that the action is about to
    // change.
    const CommandClass eventsBefore(*events);
    const CommandClass dataBefore(*data);
    // The replies for the rows without a failure; the branches below replace them. Event-log
    // commands still reach eventLogAnswer() through it.
    setDataReplies(1000, 900, 1100, {dataRecord(local("2016-03-28 09:30:00.000"), 1000)});
    if (failure.startsWith("begin ")) {
        const int failing = failure.mid(6).toInt();
        // The counter is shared through a pointer because the lambda may be copied and cannot
        // change its own captures. It refuses just the one begin asked for and would answer later
        // ones, so an action that carried on after the refusal would show in the results.
        auto begins = std::make_shared<int>(0);
        agent->setAnswer([=](const QString &inner) {
            if (inner.startsWith("BEGIN_SEARCH_") && ++*begins == failing)
                return inner.startsWith("BEGIN_SEARCH_EVENTLOG")
                           ? QStringLiteral("RES_BEGIN_SEARCH_EVENTLOG{-1}")
                           : QStringLiteral("RES_BEGIN_SEARCH_DATALOG{-1}");
            if (inner.startsWith("GET_UPS_STATUS_GRAPH_BORDER"))
                return borderReply(1000, 900, 1100);
            return eventLogAnswer(inner);
        });
    } else if (failure == "get") {
        // The begin reports no records here and the row still expects the refusal of the read, so
        // the read has to be sent even for a total of 0.
        agent->setAnswer([](const QString &inner) {
            if (inner.startsWith("GET_UPS_STATUS_GRAPH_BORDER"))
                return borderReply(1000, 900, 1100);
            if (inner.startsWith("BEGIN_SEARCH_DATALOG("))
                return QString("RES_BEGIN_SEARCH_DATALOG{0}{%1}{0}").arg(CHART_HANDLE);
            return inner.startsWith("GET_SEARCH_DATALOG")
                       ? QStringLiteral("RES_GET_SEARCH_DATALOG{-1}")
                       : eventLogAnswer(inner);
        });
    } else if (failure == "end") {
        agent->setAnswer([](const QString &inner) {
            return inner.startsWith("END_SEARCH_EVENTLOG")
                       ? QStringLiteral("RES_END_SEARCH_EVENTLOG{-1}")
                       : eventLogAnswer(inner);
        });
    } else if (failure == "transport") {
        // The bench was opened with a working link, so cutting it here makes the action's first
        // command fail.
        logon->disconnectFromServer();
    }
    const QString value = action.startsWith("ACT_DATA")
                              ? QStringLiteral("2016-03-28 09:00:00.000,UPS-1")
                              : QStringLiteral("1,-1");
    // The temporary Latin-1 text lives until the whole expression ends, so the pointer into it
    // stays good for the call.
    QCOMPARE(run(action.toLatin1().constData(),
                 action.startsWith("ACT_DATA") ? DATA_SCREEN : EVENT_SCREEN, value),
             result);
    QCOMPARE(takeTold(), told);
    // Both searches are compared after either action, so one that touches the other log's search
    // fails as well. Comparing the whole item map also catches an item that was added or dropped.
    for (const auto &pair : {qMakePair(events, &eventsBefore), qMakePair(data, &dataBefore)}) {
        QCOMPARE(pair.first->argument1, pair.second->argument1);
        QCOMPARE(pair.first->argument2, pair.second->argument2);
        QCOMPARE(pair.first->argument3, pair.second->argument3);
        QCOMPARE(pair.first->itemMap, pair.second->itemMap);
    }
    if (graph2Records >= 0)
        QCOMPARE(
            localList("DATA_ID_LOCAL_EVENT_GRAPH2", "LOCAL_EVENT_GRAPH2", "ITEM_LOCAL_EVENT_GRAPH2")
                .size(),
            graph2Records);
}

// A request without its two parts, or with words or a negative count of
// weeks, is refused before anything is sent.
void tst_LogChart::malformedRequestsSendNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    for (const char *action : {"ACT_EVENT_LOG_GRAPH1_DSP", "ACT_EVENT_LOG_GRAPH2_DSP"}) {
        // Covers a missing second part, an empty one, words on either side, a negative number of
        // weeks and a third part. The tag skips the 14 characters of "ACT_EVENT_LOG_", which
        // leaves GRAPH1_DSP or GRAPH2_DSP in front of the value.
        for (const char *value : {"", "1", "1,", "x,63", "1,x", "-1,63", "1,63,2"})
            QTest::newRow(qPrintable(QString("%1 '%2'").arg(action + 14).arg(value)))
                << action << value;
    }
    // The voltage request is a start time and a UPS name: here both, the name with or without its
    // comma, or a readable time is missing.
    for (const char *value :
         {"", "2016-03-28 09:00:00.000", "2016-03-28 09:00:00.000,", "yesterday,UPS-1"})
        QTest::newRow(qPrintable(QString("voltage '%1'").arg(value)))
            << "ACT_DATA_LOG_GRAPH1_DSP" << value;
}

void tst_LogChart::malformedRequestsSendNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, value);
    QVERIFY(!run(action.toLatin1().constData(), EVENT_SCREEN, value));
    // No command and no popup: the refusal shows in the result of the run alone.
    QCOMPARE(agent->takeFrames(), QList<QStringList>());
    QCOMPARE(takeTold(), QStringList());
}

// The borders and the records are those of the UPS the chart was opened
// for, not the top page's nor the one the screen searched last.
void tst_LogChart::voltageDataComesFromTheChartsUps()
{
    fixClock("UTC", "2016-03-28 10:00:00.000");
    storeScreenSearch();
    // Three names are in play, UPS-TOP here, UPS-SCREEN in the stored search and UPS-1 in the
    // request, so a wrong source shows by name in the commands.
    command("DATA_LOCAL_ID_TOP_UPS_INFO", "UPS_INFO_LOCALDATA")
        ->itemMap["ITEM_UPS_TOP_SELECT_LOCALDATA"] = "UPS-TOP";
    const QStringList records{dataRecord(local("2016-03-28 09:59:00.000"), 1010),
                              dataRecord(local("2016-03-28 09:58:00.000"), 1005)};
    setDataReplies(1000, 900, 1100, records);
    QVERIFY(run("ACT_DATA_LOG_GRAPH1_DSP", DATA_SCREEN, "2016-03-28 09:00:00.000,UPS-1"));
    // Here the split into frames counts too: four frames of one command. The read starts at 0 and
    // asks for 2 records, the total from the begin's reply, and both later commands use the
    // chart's handle.
    QCOMPARE(agent->takeFrames(),
             (QList<QStringList>{
                 {"UPSController GET_UPS_STATUS_GRAPH_BORDER(\"UPS-1\")"},
                 {"UPSController BEGIN_SEARCH_DATALOG(2016-03-28 09:00:00.000,2016-03-28 "
                  "10:00:00.000,\"UPS-1\")"},
                 {QString("UPSController GET_SEARCH_DATALOG(%1,0,2)").arg(CHART_HANDLE)},
                 {QString("UPSController END_SEARCH_DATALOG(%1)").arg(CHART_HANDLE)}}));
    const QList<QVariant> list =
        localList("DATA_ID_GET_SEARCH_DATALOG", "GET_SEARCH_DATALOG", "ITEM_DATALOG_LIST");
    QCOMPARE(list.size(), 2);
    // 1100 is the step-down voltage at position 3 of the border reply. A mistaken position would
    // give 1000 or 900.
    QCOMPARE(command("DATA_ID_TOP_UPS_GRAPH_BORDER", "GET_UPS_STATUS_GRAPH_BORDER")
                 ->itemMap.value("ITEM_UPS_GRAPH_INPUT_VOLTAGE_HW")
                 .toInt(),
             1100);
    // The screen's next page asks for its own page size again.
    QCOMPARE(command("DATA_ID_GET_SEARCH_DATALOG", "GET_SEARCH_DATALOG")->argument3.toInt(), 24);
}

void tst_LogChart::voltageEndFailureStillRestoresTheSearch()
{
    fixClock("UTC", "2016-03-28 10:00:00.000");
    storeScreenSearch();
    setDataReplies(1000, 900, 1100, {}, QStringLiteral("RES_END_SEARCH_DATALOG{-1}"));
    // Everything up to the end command succeeds, so the failure comes at the last step, when the
    // screen's values still have to be put back.
    QVERIFY(!run("ACT_DATA_LOG_GRAPH1_DSP", DATA_SCREEN, "2016-03-28 09:00:00.000,UPS-1"));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
    CommandClass *data = command("DATA_ID_BEGIN_SEARCH_DATALOG", "BEGIN_SEARCH_DATALOG");
    QCOMPARE(data->itemMap.value("ITEM_DATALOG_SEARCH_HANDLE").toInt(), SCREEN_HANDLE);
    QCOMPARE(data->argument3.toString(), QString("UPS-SCREEN"));
}

// The count scale: marks 0, step, ... up to the first above the maximum.
void tst_LogChart::countScale_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("axisEnd");
    // Maximum, step and end of the axis. The step is 1 up to 10, 5 up to 50, 10 up to 100 and 100
    // up to 1000, and the axis ends at least at 5. The rows sit on both sides of each limit: 50
    // gives 55 in steps of 5, 51 gives 60 in steps of 10.
    const int rows[][3] = {{0, 1, 5},      {3, 1, 5},       {4, 1, 5},        {7, 1, 8},
                           {10, 1, 11},    {11, 5, 15},     {50, 5, 55},      {51, 10, 60},
                           {100, 10, 110}, {101, 100, 200}, {1000, 100, 1100}};
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QString::number(row[0]))) << row[0] << row[1] << row[2];
}

void tst_LogChart::countScale()
{
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, axisEnd);
    QCategoryAxis axis;
    // The second argument says that there is nothing to show, which in these rows is a maximum of
    // 0.
    EventChartWindow::setCountScale(&axis, maximum == 0, maximum);
    QStringList marks;
    for (int mark = 0; mark <= axisEnd; mark += (maximum <= 4 ? 1 : step))
        marks << QString::number(mark);
    QCOMPARE(axis.categoriesLabels(), marks);
    QCOMPARE(int(axis.max()), axisEnd);
    // Each label must end its category at its own number; otherwise the bars would be read against
    // the wrong marks.
    for (const QString &label : marks)
        QCOMPARE(int(axis.endValue(label)), label.toInt());
    // Up to 4 the axis has the fixed marks 0 to 5, so the step function is checked above that.
    if (maximum > 4)
        QCOMPARE(EventChartWindow::getGraphOffset(maximum), step);
}

// Eight bars whatever the period; each label the earliest day of its group.
void tst_LogChart::perDayLabels_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("today");
    // The index in the week box, one less than the number of weeks.
    QTest::addColumn<int>("week");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("1 week") << "UTC"
                            << "2016-03-10" << 0
                            << QString("03-03～ 03-04～ 03-05～ 03-06～ 03-07～ 03-08～ 03-09～ "
                                       "03-10～")
                                   .split(' ');
    QTest::newRow("2 weeks") << "UTC"
                             << "2016-03-10" << 1
                             << QString("02-25～ 02-26～ 02-28～ 03-01～ 03-03～ 03-05～ 03-07～ "
                                        "03-09～")
                                    .split(' ');
    // 29 days make eight groups: the oldest day, 02-11, alone, then seven groups of four from
    // 02-12 on. 02-28 is followed by 03-03 because 2016 has a 29th of February.
    QTest::newRow("4 weeks") << "UTC"
                             << "2016-03-10" << 3
                             << QString("02-11～ 02-12～ 02-16～ 02-20～ 02-24～ 02-28～ 03-03～ "
                                        "03-07～")
                                    .split(' ');
    QTest::newRow("1 week over the change")
        << "Europe/Berlin"
        << "2016-03-28" << 0
        << QString("03-21～ 03-22～ 03-23～ 03-24～ 03-25～ 03-26～ 03-27～ 03-28～").split(' ');
    QTest::newRow("2 weeks over the change")
        << "Europe/Berlin"
        << "2016-03-28" << 1
        << QString("03-14～ 03-15～ 03-17～ 03-19～ 03-21～ 03-23～ 03-25～ 03-27～").split(' ');
}

void tst_LogChart::perDayLabels()
{
    QFETCH(QString, zone);
    QFETCH(QString, today);
    QFETCH(int, week);
    QFETCH(QStringList, labels);
    // Half past midnight just after the change is the hour at which counting back in steps of 24
    // hours would land on the day before.
    fixClock(zone, today + " 00:30:00.000");
    EventLogGraphWeek window;
    window.dataController = table.get();
    window.init();
    window.showGraph2(week, 0);
    QCOMPARE(window.categories(), labels);
    // The list holds both today and the same weekday at the start of the period, hence the extra
    // day.
    QCOMPARE(EventLogGraphWeek::dateList(ConsoleClock::today(), week + 1).size(),
             7 * (week + 1) + 1);
}

void tst_LogChart::periodLine_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("period");
    QTest::newRow("1 week") << "UTC"
                            << "2016-03-10 12:00:00.000" << 0 << "2016-03-03 ～ 2016-03-10";
    QTest::newRow("4 weeks") << "UTC"
                             << "2016-03-10 12:00:00.000" << 3 << "2016-02-11 ～ 2016-03-10";
    QTest::newRow("over the change")
        << "Europe/Berlin"
        << "2016-03-28 00:30:00.000" << 0 << "2016-03-21 ～ 2016-03-28";
    // The week box has entries for indexes 0 to 3 in these rows; one past them is taken as today
    // alone.
    QTest::newRow("index 4 reads as 0 weeks")
        << "UTC"
        << "2016-03-10 12:00:00.000" << 4 << "2016-03-10 ～ 2016-03-10";
}

void tst_LogChart::periodLine()
{
    QFETCH(QString, zone);
    QFETCH(QString, now);
    QFETCH(int, week);
    QFETCH(QString, period);
    fixClock(zone, now);
    // The windows take the agent's name from this local entry, so it has to be stored before the
    // chart is shown.
    command("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA")
        ->itemMap["ITEM_DSP_MASTER_AGENT_NAME"] = "agent-7";
    EventLogGraphEvent types;
    types.dataController = table.get();
    types.init();
    types.showGraph1(week, 0);
    QCOMPARE(types.periodText(), period);
    QCOMPARE(types.agentNameText(), QString("agent-7"));
    // Both windows have to show the same period for the same index, so each row is checked on the
    // two of them.
    EventLogGraphWeek days;
    days.dataController = table.get();
    days.init();
    days.showGraph2(week, 0);
    QCOMPARE(days.periodText(), period);
}

using CountMap = QMap<QString, int>;

void tst_LogChart::typeChartDrawsTheChosenType_data()
{
    // The index in the event box: 0 is all events, 2 Over Load and 3 Power Failure.
    QTest::addColumn<int>("type");
    QTest::addColumn<CountMap>("drawn");
    QTest::addColumn<QStringList>("marks");
    QMap<QString, int> zero;
    for (const QString &name : FLAG_ORDER)
        zero.insert(name, 0);
    // With one type chosen the other five stay in the result with 0, so the chart keeps its six
    // bars. The scale follows what is drawn: 7 gives marks up to 8, 9 up to 10, and nothing at all
    // the shortest scale, up to 5.
    QMap<QString, int> overLoad = zero;
    overLoad["Over Load"] = 7;
    QMap<QString, int> all = overLoad;
    all["Battery Low"] = 9;
    QMap<QString, int> powerFailure = zero;
    QTest::newRow("Over Load") << 2 << overLoad << QString("0 1 2 3 4 5 6 7 8").split(' ');
    QTest::newRow("All Events") << 0 << all << QString("0 1 2 3 4 5 6 7 8 9 10").split(' ');
    QTest::newRow("Power Failure, none") << 3 << powerFailure << QString("0 1 2 3 4 5").split(' ');
}

// Counts Over Load 7 and Battery Low 4 then 9: the later record counts.
void tst_LogChart::typeChartDrawsTheChosenType()
{
    QFETCH(int, type);
    QFETCH(CountMap, drawn);
    QFETCH(QStringList, marks);
    QList<QVariant> records;
    for (const auto &pair :
         {qMakePair(QString("Over Load"), 7), qMakePair(QString("Battery Low"), 4),
          qMakePair(QString("Battery Low"), 9)}) {
        CommandClass record;
        record.itemMap["STRUCT_EVENTLOG_GRAPH1_NUM"] = pair.first;
        record.itemMap["STRUCT_EVENTLOG_GRAPH1_OCCURRENCE"] = pair.second;
        records << ConvertUtils().convToVariant(record);
    }
    command("DATA_ID_LOCAL_EVENT_GRAPH1", "LOCAL_EVENT_GRAPH1")
        ->listMap["ITEM_LOCAL_EVENT_GRAPH1"] = records;
    EventLogGraphEvent window;
    window.dataController = table.get();
    window.init();
    // The window has no transmitter in this test: showGraph1() draws what the table holds and
    // sends nothing.
    window.showGraph1(1, type);
    QCOMPARE(window.drawnCounts(), drawn);
    // From the top in the event box's order: the first category is the bottom bar.
    auto *categories =
        qobject_cast<QBarCategoryAxis *>(window.chart()->axes(Qt::Vertical).value(0));
    // value(0) gives null when there is no such axis and the cast gives null for another kind of
    // axis, so this check has to come before the use.
    QVERIFY(categories);
    QCOMPARE(categories->categories().last(), QString("Communication error"));
    QCOMPARE(categories->categories().first(), QString("Battery Low"));
    auto *scale = qobject_cast<QCategoryAxis *>(window.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(scale);
    QCOMPARE(scale->categoriesLabels(), marks);
    // The boxes are back on their first entries although the chart was shown for index 1 and the
    // row's type.
    QCOMPARE(window.weekComboBox()->currentIndex(), 0);
    QCOMPARE(window.eventComboBox()->currentIndex(), 0);
}

// Days of a two-week period stack by type into eight bars of two days
// (the oldest a day alone); a day an earlier request brought is not drawn.
void tst_LogChart::perDayChartGroupsAndStacks()
{
    fixClock("UTC", "2016-03-10 12:00:00.000");
    EventLogGraphWeek window;
    window.dataController = table.get();
    window.init();
    // Replaces the stored list as a whole, as a new request would, so nothing of the first call is
    // left in the table for the second chart.
    auto store = [&](const QList<std::tuple<QString, QString, int>> &days) {
        QList<QVariant> records;
        for (const auto &day : days) {
            CommandClass record;
            record.itemMap["STRUCT_EVENTLOG_GRAPH2_DATE"] = std::get<0>(day);
            record.itemMap["STRUCT_EVENTLOG_GRAPH2_NAME"] = std::get<1>(day);
            record.itemMap["STRUCT_EVENTLOG_GRAPH2OCCURRENCE"] = std::get<2>(day);
            records << ConvertUtils().convToVariant(record);
        }
        command("DATA_ID_LOCAL_EVENT_GRAPH2", "LOCAL_EVENT_GRAPH2")
            ->listMap["ITEM_LOCAL_EVENT_GRAPH2"] = records;
    };
    store({{"2016-02-26", "Over Load", 9}});
    window.showGraph2(1, 0);
    // The bars are 02-25, then 02-26/27, 02-28/29 and so on to 03-09/10. Over Load has 2 + 1 = 3
    // in the third bar, with 2 of Battery Low on top, which makes the stack of 5. The second bar
    // must be empty now, as its 9 came from the earlier list.
    store({{"2016-02-25", "Power Failure", 1},
           {"2016-02-28", "Over Load", 2},
           {"2016-02-29", "Over Load", 1},
           {"2016-02-29", "Battery Low", 2},
           {"2016-03-10", "Battery Low", 4}});
    window.showGraph2(1, 0);
    const QMap<QString, QList<int>> segments = window.drawnSegments();
    QCOMPARE(segments.value("Power Failure"), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(segments.value("Over Load"), (QList<int>{0, 0, 3, 0, 0, 0, 0, 0}));
    QCOMPARE(segments.value("Battery Low"), (QList<int>{0, 0, 2, 0, 0, 0, 0, 4}));
    QCOMPARE(segments.value("Communication error"), ZERO_BARS);
    QCOMPARE(segments.size(), 6);
    // The highest stack is 5: marks 0 to 6.
    auto *scale = qobject_cast<QCategoryAxis *>(window.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(scale);
    QCOMPARE(scale->categoriesLabels(), QString("0 1 2 3 4 5 6").split(' '));
    // One type chosen: the others are empty, the legend keeps all six.
    window.createGraph(1, 6);
    QCOMPARE(window.drawnSegments().value("Battery Low"), (QList<int>{0, 0, 2, 0, 0, 0, 0, 4}));
    QCOMPARE(window.drawnSegments().value("Over Load"), ZERO_BARS);
    QCOMPARE(window.drawnSegments().size(), 6);
}

// Counts far beyond what a log holds, up to the largest int and its sum over
// days and types, still give a scale of about ten marks reaching the highest
// bar, so the window is drawn at once.
void tst_LogChart::hugeCountsKeepAShortScale_data()
{
    // A 64-bit column, because the last row does not fit an int.
    QTest::addColumn<qlonglong>("count");
    QTest::newRow("10^7") << qlonglong(10000000);
    QTest::newRow("2^31-1") << qlonglong(std::numeric_limits<int>::max());
    QTest::newRow("beyond int") << qlonglong(5000000000LL);
}

void tst_LogChart::hugeCountsKeepAShortScale()
{
    QFETCH(qlonglong, count);
    fixClock("UTC", "2016-03-10 12:00:00.000");
    // A failed check in the lambda returns from the lambda; it is recorded, but the test goes on.
    // Twelve marks are the limit because a step of 1 would need millions of labels here.
    const auto checkScale = [](QCategoryAxis *scale, qlonglong highest) {
        QVERIFY(scale);
        const QStringList marks = scale->categoriesLabels();
        QVERIFY2(marks.size() >= 2 && marks.size() <= 12, qPrintable(marks.join(' ')));
        QVERIFY2(marks.last().toLongLong() >= highest, qPrintable(marks.join(' ')));
        QCOMPARE(qlonglong(scale->max()), marks.last().toLongLong());
    };
    QElapsedTimer drawing;
    drawing.start();
    {
        QList<QVariant> records;
        for (const QString &name : {QString("Over Load"), QString("Battery Low")}) {
            CommandClass record;
            record.itemMap["STRUCT_EVENTLOG_GRAPH1_NUM"] = name;
            record.itemMap["STRUCT_EVENTLOG_GRAPH1_OCCURRENCE"] = count;
            records << ConvertUtils().convToVariant(record);
        }
        command("DATA_ID_LOCAL_EVENT_GRAPH1", "LOCAL_EVENT_GRAPH1")
            ->listMap["ITEM_LOCAL_EVENT_GRAPH1"] = records;
        EventLogGraphEvent window;
        window.dataController = table.get();
        window.init();
        window.showGraph1(0, 0);
        // Counts are drawn as int, so 5000000000 is expected as 2147483647 and not as a wrapped,
        // possibly negative number.
        const qlonglong drawn = qMin<qlonglong>(count, std::numeric_limits<int>::max());
        QCOMPARE(qlonglong(window.drawnCounts().value("Over Load")), drawn);
        checkScale(qobject_cast<QCategoryAxis *>(window.chart()->axes(Qt::Horizontal).value(0)),
                   drawn);
    }
    {
        // Every day of two weeks, two types: the stacks sum past the largest int.
        QList<QVariant> records;
        // Fifteen days, both ends included, so the full bars hold two days of two types.
        for (QDate day(2016, 2, 25); day <= QDate(2016, 3, 10); day = day.addDays(1)) {
            for (const QString &name : {QString("Over Load"), QString("Battery Low")}) {
                CommandClass record;
                record.itemMap["STRUCT_EVENTLOG_GRAPH2_DATE"] = day.toString(Qt::ISODate);
                record.itemMap["STRUCT_EVENTLOG_GRAPH2_NAME"] = name;
                record.itemMap["STRUCT_EVENTLOG_GRAPH2OCCURRENCE"] = count;
                records << ConvertUtils().convToVariant(record);
            }
        }
        command("DATA_ID_LOCAL_EVENT_GRAPH2", "LOCAL_EVENT_GRAPH2")
            ->listMap["ITEM_LOCAL_EVENT_GRAPH2"] = records;
        EventLogGraphWeek window;
        window.dataController = table.get();
        window.init();
        window.showGraph2(1, 0);
        // The highest bar is four counts. Each count is capped at the largest int first and the
        // sum once more: 10^7 gives 40000000, the other two rows 2147483647. The product is formed
        // in 64 bits, so it cannot overflow before the cap.
        const qlonglong highest =
            qMin<qlonglong>(qMin<qlonglong>(count, std::numeric_limits<int>::max()) * 4,
                            std::numeric_limits<int>::max());
        checkScale(qobject_cast<QCategoryAxis *>(window.chart()->axes(Qt::Vertical).value(0)),
                   highest);
    }
    // The time is reported and not checked, since it depends on the machine.
    qInfo("both charts drawn in %lld ms", drawing.elapsed());
}

// Set asks for the chosen weeks and every type and draws the chosen type;
// the boxes keep their entries. Opening again starts on the first entries.
void tst_LogChart::setRequestsAllTypesAndKeepsTheBoxes()
{
    fixClock("UTC", "2016-03-10 12:00:00.000");
    EventLogGraphEvent window;
    window.dataController = table.get();
    // Set sends a request, so this window needs the transmitter.
    window.transmit = transmit.get();
    window.init();
    // Index 2 is three weeks, 21 days back from 03-10 to 02-18; index 2 of the event box is Over
    // Load.
    window.weekComboBox()->setCurrentIndex(2);
    window.eventComboBox()->setCurrentIndex(2);
    QTest::mouseClick(window.setButton(), Qt::LeftButton);
    QStringList sent;
    for (const QStringList &frame : agent->takeFrames())
        sent += frame;
    // Six types with a begin and an end each, though one type is chosen: the choice limits the
    // drawing, not the request.
    QCOMPARE(sent.size(), 12);
    QVERIFY2(sent.first().contains("BEGIN_SEARCH_EVENTLOG(2016-02-18 00:00:00.000,"),
             qPrintable(sent.first()));
    QCOMPARE(window.periodText(), QString("2016-02-18 ～ 2016-03-10"));
    QMap<QString, int> drawn;
    for (const QString &name : FLAG_ORDER)
        drawn.insert(name, 0);
    // 3015 % 7 = 5 and 18 % 3 = 0, so the bar is 5. The other types have counts in the table as
    // well but are drawn as 0.
    drawn["Over Load"] = countOf(3015, QDate(2016, 2, 18));
    QCOMPARE(window.drawnCounts(), drawn);
    QCOMPARE(window.weekComboBox()->currentIndex(), 2);
    QCOMPARE(window.eventComboBox()->currentIndex(), 2);
    window.showGraph1(0, 0);
    QCOMPARE(window.weekComboBox()->currentIndex(), 0);
    QCOMPARE(window.eventComboBox()->currentIndex(), 0);
}

// A request that fails leaves the chart, its period and its agent as they
// were, instead of drawing what the table held from before.
void tst_LogChart::failedRequestKeepsTheLastChart()
{
    fixClock("UTC", "2016-03-10 12:00:00.000");
    EventLogGraphWeek window;
    window.dataController = table.get();
    window.transmit = transmit.get();
    window.init();
    window.weekComboBox()->setCurrentIndex(0);
    QTest::mouseClick(window.setButton(), Qt::LeftButton);
    const QMap<QString, QList<int>> before = window.drawnSegments();
    // Makes sure that the first chart really has bars, 5 + 1 = 6 in the last one, so that the
    // comparison further down is not between two empty charts.
    QCOMPARE(before.value("Over Load").last(), countOf(3015, QDate(2016, 3, 10)));
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("BEGIN") ? QStringLiteral("RES_BEGIN_SEARCH_EVENTLOG{-1}")
                                         : eventLogAnswer(inner);
    });
    // Four weeks are chosen, so a window that took over the period before the request succeeded
    // would show 2016-02-11 as its start.
    window.weekComboBox()->setCurrentIndex(3);
    QTest::mouseClick(window.setButton(), Qt::LeftButton);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
    QCOMPARE(window.drawnSegments(), before);
    QCOMPARE(window.periodText(), QString("2016-03-03 ～ 2016-03-10"));
}

void tst_LogChart::voltageScaleAndLines_data()
{
    QTest::addColumn<int>("rated");
    QTest::addColumn<int>("stepUp");
    QTest::addColumn<int>("stepDown");
    QTest::addColumn<int>("scaleEnd");
    QTest::addColumn<QStringList>("lines");
    const QStringList both{"Input Voltage", "Drop Start Voltage", "Rise Start Voltage"};
    // The scale ends at 140 V below a rated voltage of 200.0 V and at 280 V from there on; these
    // two rows are one tenth apart.
    QTest::newRow("rated 199.9 V") << 1999 << 900 << 1100 << 140 << both;
    QTest::newRow("rated 200.0 V") << 2000 << 1800 << 2200 << 280 << both;
    // 9999 as step-down and -1 as step-up mean that the UPS has no such border, and the line is
    // left out instead of being drawn at that value.
    QTest::newRow("no step-down") << 1000 << 900 << 9999 << 140
                                  << QStringList{"Input Voltage", "Rise Start Voltage"};
    QTest::newRow("no step-up") << 1000 << -1 << 1100 << 140
                                << QStringList{"Input Voltage", "Drop Start Voltage"};
    QTest::newRow("neither") << 1000 << -1 << 9999 << 140 << QStringList{"Input Voltage"};
    // A border reply without the borders is a failed request: nothing is
    // drawn, and no line at 0 V.
    QTest::newRow("borders missing") << -1 << 0 << 0 << 140 << QStringList{};
}

void tst_LogChart::voltageScaleAndLines()
{
    QFETCH(int, rated);
    QFETCH(int, stepUp);
    QFETCH(int, stepDown);
    QFETCH(int, scaleEnd);
    QFETCH(QStringList, lines);
    fixClock("UTC", "2016-03-28 10:00:00.000");
    setDataReplies(rated, stepUp, stepDown, {dataRecord(local("2016-03-28 09:30:00.000"), 1000)});
    DataLogGraph window;
    window.dataController = table.get();
    window.init();
    window.transmit = transmit.get();
    // Unlike showGraph1() and showGraph2(), this call sends the request itself, so the transmitter
    // must be set before it.
    window.showGraph(0, "UPS-1");
    QStringList drawn;
    for (QAbstractSeries *series : window.chart()->series())
        drawn << series->name();
    QCOMPARE(drawn, lines);
    // The failed request must also have been told by a popup. There is no scale to check without a
    // chart, so the row ends here.
    if (lines.isEmpty()) {
        QVERIFY(!takeTold().filter("CMD_ID_ERRORPOPUP").isEmpty());
        return;
    }
    QStringList marks;
    // Fifteen marks, 10 V apart up to 140 or 20 V apart up to 280.
    for (int v = 0; v <= scaleEnd; v += scaleEnd / 14)
        marks << QString::number(v);
    QCOMPARE(window.valueAxis()->categoriesLabels(), marks);
    // The labels are in volts but the axis runs in tenths, like the records: 140 V is at 1400, and
    // the middle mark, 70, at 700.
    QCOMPARE(int(window.valueAxis()->max()), scaleEnd * 10);
    QCOMPARE(int(window.valueAxis()->endValue(marks.at(7))), marks.at(7).toInt() * 10);
    for (QAbstractSeries *series : window.chart()->series()) {
        auto *line = static_cast<QLineSeries *>(series);
        // A border is a level line across the period, from second 0 to 3600. The qreal() casts are
        // needed because braces do not allow an int variable to be narrowed to a double.
        if (series->name() == "Drop Start Voltage")
            QCOMPARE(line->points(),
                     (QList<QPointF>{{0, qreal(stepDown)}, {3600, qreal(stepDown)}}));
        if (series->name() == "Rise Start Voltage")
            QCOMPARE(line->at(1), QPointF(3600, stepUp));
    }
}

void tst_LogChart::voltageThinning_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("firstDrawn");
    QTest::newRow("720, 12 hours") << 720 << 12 << 720 << 0;
    // Above 720 records one record per as many as the period has hours is drawn, the last of each
    // group. For 12 hours these are 11, 23 and so on to 719, which is 60 points; the record left
    // over, 720, falls away.
    QTest::newRow("721, 12 hours") << 721 << 12 << 60 << 11;
    // For one hour the step is 1, so nothing is dropped although there are more than 720 records.
    QTest::newRow("721, 1 hour") << 721 << 1 << 721 << 0;
    // 10080 / 168 = 60 points, the first at index 167.
    QTest::newRow("10080, a week") << 10080 << 168 << 60 << 167;
}

void tst_LogChart::voltageThinning()
{
    QFETCH(int, records);
    QFETCH(int, hours);
    QFETCH(int, drawn);
    QFETCH(int, firstDrawn);
    const QList<int> indexes = DataLogGraph::drawnIndexes(records, hours);
    QCOMPARE(indexes.size(), drawn);
    QCOMPARE(indexes.first(), firstDrawn);
    if (indexes.size() > 1)
        QCOMPARE(indexes.at(1) - indexes.at(0), records > 720 ? hours : 1);
}

// The hour: 0 to 3600 with seven labels 600 apart, the last the time of the
// drawing; a record at the first label's second is at 0, one at the last
// label's second is not drawn. A week ends at 604800 with eight labels.
void tst_LogChart::voltageTimeAxisAndPeriodEnds()
{
    fixClock("Europe/Berlin", "2016-03-28 10:00:00.000");
    command("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA")
        ->itemMap["ITEM_DSP_MASTER_AGENT_NAME"] = "agent-7";
    // Newest first. In the hour from 09:00:00 to 10:00:00 the first record lies on the closing end
    // and the last one a second before the start, so the middle two are left to draw.
    setDataReplies(1000, 900, 1100,
                   {dataRecord(local("2016-03-28 10:00:00.000"), 1030),
                    dataRecord(local("2016-03-28 09:10:00.000"), 1020),
                    dataRecord(local("2016-03-28 09:00:00.000"), 1010),
                    dataRecord(local("2016-03-28 08:59:59.000"), 990)});
    DataLogGraph window;
    window.dataController = table.get();
    window.init();
    window.transmit = transmit.get();
    // The text the window shows until a chart brings the name of the stored agent.
    QCOMPARE(window.agentNameText(), QString("PC0001"));
    window.showGraph(0, "UPS-1");
    QCOMPARE(window.agentNameText(), QString("agent-7"));
    QCOMPARE(int(window.timeAxis()->max()), 3600);
    QCOMPARE(window.timeLabels(),
             QString("2016 03-28 09:00:00|2016 03-28 09:10:00|2016 03-28 09:20:00|2016 03-28 "
                     "09:30:00|2016 03-28 09:40:00|2016 03-28 09:50:00|2016 03-28 10:00:00")
                 .split('|'));
    // The third label, 09:20:00, ends 1200 seconds after the start.
    QCOMPARE(int(window.timeAxis()->endValue(window.timeAxis()->categoriesLabels().at(2))), 1200);
    auto *input = static_cast<QLineSeries *>(window.chart()->series().first());
    // x is the number of seconds since the start of the period, and the points keep the order of
    // the records: 09:10:00 at 600 comes before 09:00:00 at 0.
    QCOMPARE(input->points(), (QList<QPointF>{{600, 1020}, {0, 1010}}));

    // Changing the box alone draws nothing; Set does. The week crosses the
    // change: it is 168 hours long, so it starts an hour off on the clock.
    window.periodComboBox()->setCurrentIndex(3);
    QCOMPARE(int(window.timeAxis()->max()), 3600);
    // Throws away the frames of the first chart, so that the four counted below belong to the
    // click: borders, begin, read and end.
    agent->takeFrames();
    QTest::mouseClick(window.setButton(), Qt::LeftButton);
    const QList<QStringList> frames = agent->takeFrames();
    QCOMPARE(frames.size(), 4);
    // 168 hours before 10:00 summer time is 09:00 winter time on 03-21. The event charts count
    // calendar days instead, so the two ways of going back a week must not be merged.
    QVERIFY2(frames.at(1).first().contains("(2016-03-21 09:00:00.000,2016-03-28 10:00:00.000,"),
             qPrintable(frames.at(1).first()));
    // 168 × 3600 = 604800 seconds, with a label a day and one for the end: 7 + 1 = 8.
    QCOMPARE(int(window.timeAxis()->max()), 604800);
    QCOMPARE(window.timeLabels().size(), 8);
    QCOMPARE(window.timeLabels().first(), QString("2016 03-21 09:00:00"));
    QCOMPARE(window.timeLabels().last(), QString("2016 03-28 10:00:00"));
}

// The windows are widgets, so the generated main() has to create a QApplication, which it does
// when the widgets module is in use. The include after it is needed because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_LogChart)
#include "tst_logchart.moc"
