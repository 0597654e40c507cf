// The log charts with the real agent and the UPS simulator, over four weeks
// of power failures and faults that the test wrote into the agent's day
// files (the benchmark's history). The real console under Xvfb opens the
// event-type and per-day charts from its event log screen and the voltage
// chart from its data log screen, in English, Japanese and Chinese; what
// they draw, read through the desktop's accessibility service (each chart
// names what it shows), is compared with what the test counts in the same
// day files. Set over four weeks, and every point of the voltage line, are
// checked on the console's own actions and windows in this process against
// the same agent. Screenshots of the three windows under artefacts/.

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AccessibleTree.h"
#include "ActionController.h"
#include "AppActionFactory.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConsoleSession.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "InterfaceAppController.h"
#include "LogHistory.h"
#include "RecordMetaTypes.h"
#include "ViewEventTransmit.h"
#include "common/ConsoleClock.h"
#include "logchart/DataLogGraph.h"
#include "logchart/EventLogGraphEvent.h"
#include "logchart/EventLogGraphWeek.h"
#include "logchart/LogChartWindows.h"

#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace AppEventNames;

namespace {

// Four events an hour cycle through these: power failures, faults, and two
// events no chart counts. 96 a day against 11 ids shifts the mix daily.
const QList<int> HISTORY_IDS{2001, 3015, 2001, 3001, 2010, 1001, 3022, 2001, 3019, 2002, 3015};
// The chart types from the top of the type chart, the event box's order.
const QList<int> WINDOW_ORDER{2010, 3015, 2001, 3022, 3019, 3001};
const QString SIMULATED_UPS = QStringLiteral("SIM0000001SIMUPS-1000");
const QString CONSOLE = QStringLiteral("Monivo");
const QString MAPPED_LOOPBACK = QStringLiteral("::ffff:127.0.0.1");

// Main-window points of the event log screen's chart buttons.
const QPoint CHART1(222, 711);
const QPoint CHART2(246, 711);
// The data log screen's chart button.
const QPoint VOLTAGE_CHART(223, 711);
const QRect CONTENTS(200, 0, 800, 730);

struct DayFileEvent
{
    QDateTime at;
    int id;
};

struct DataFileRecord
{
    QDateTime at;
    QString ups;
    int voltage;
};

// The real registry's actions; a message to the view is answered as the
// main view does and otherwise dropped.
class Controller : public ActionController
{
public:
    using ActionController::ActionController;

protected:
    bool toView(AbstractAppEvent *app) override
    {
        const QString target = app->targetName();
        const QString id = app->eventId();
        told << target + "/" + id;
        return target == VIEW_MAIN && id != CMD_ID_CHANGE && id != "CMD_ID_ITEM";
    }

public:
    QStringList told;
};

} // namespace

class tst_LogChartWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void eventChartsFromTheEventLogScreen_data();
    void eventChartsFromTheEventLogScreen();
    void fourWeeksAfterSet();
    void voltageChartShowsTheLoggedVoltages_data();
    void voltageChartShowsTheLoggedVoltages();

private:
    QList<DayFileEvent> dayFileEvents() const;
    // Today's data-log records.
    QList<DataFileRecord> dataFileRecords() const;
    // The simulated UPS's voltages in data-log records from `from` up to
    // `to`, both included.
    QList<int> voltagesBetween(const QList<DataFileRecord> &records, const QDateTime &from,
                               const QDateTime &to) const;
    // Counts of the window-order types from `from` up to `to`.
    QList<int> countsBetween(const QDateTime &from, const QDateTime &to) const;
    // Per type in window order, the bars oldest first: groups of `weeks`
    // days from today back, the oldest day alone.
    QList<QList<int>> perDayBars(int weeks, const QDateTime &to) const;
    ConsoleSession::Window chartWindow(int timeoutMs = 20000);
    bool closeChart(const ConsoleSession::Window &window);
    // The accessible names of the console's objects that match.
    QStringList shownNames(const QRegularExpression &pattern);
    QString waitForName(const QRegularExpression &pattern, const QStringList &other = {});
    void startTree();
    void saveWindow(const ConsoleSession::Window &window, const QString &name);
    void restartConsole(const QString &locale);
    bool logOnHere();
    void installLanguage(const QString &language);

    std::unique_ptr<ConsoleSession> session;
    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<LogHistory> history;
    // The console's code in this process, once the console has gone.
    DataClassController table;
    std::unique_ptr<ExternalCommClientAdpter> logon;
    std::unique_ptr<ExternalCommClientAdpter> search;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<ViewEventTransmit> transmit;
    std::unique_ptr<QTranslator> translator;
};

void tst_LogChartWindows::initTestCase()
{
    registerRecordMetaTypes();
    table.init();
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    LogHistory::Shape shape;
    shape.upsId = SIMULATED_UPS;
    shape.eventIds = HISTORY_IDS;
    history = std::make_unique<LogHistory>(agent.root(), 29, shape);
    QVERIFY(history->write());
    // A measurement every 5 s, so the last hour ends with the agent's own.
    agent.addUpsParams(
        {{"PARAM_DATA_LOG_RECODE_INT_NORMAL", "5"}, {"PARAM_DATA_LOG_RECODE_INT_BACK", "5"}});
    QVERIFY(agent.writeShutdownTimes(600, 1, 1, 14));
    startTree();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The console joins the accessibility bus once the first walk raised it.
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

// A console started later does not join a running accessibility bus: each
// start gets a bus of its own.
void tst_LogChartWindows::startTree()
{
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
}

void tst_LogChartWindows::cleanupTestCase()
{
    ConsoleClock::setSource({});
    transmit.reset();
    controller.reset();
    if (logon)
        logon->disconnectFromServer();
    logon.reset();
    search.reset();
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
}

QList<DayFileEvent> tst_LogChartWindows::dayFileEvents() const
{
    QList<DayFileEvent> events;
    const QString dir = session->agent().rooted("/var/lib/KAVEX/VYX/1.0/LOG");
    QDirIterator files(dir, {"eventlog*.txt"}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(',');
            if (fields.size() < 2)
                continue;
            const QDateTime at =
                QDateTime::fromString(QString::fromLatin1(fields.at(0)), "yyyy-MM-dd hh:mm:ss.zzz");
            if (at.isValid())
                events.append({at, fields.at(1).toInt()});
        }
    }
    return events;
}

QList<DataFileRecord> tst_LogChartWindows::dataFileRecords() const
{
    // The charts look an hour back, which after midnight reaches into
    // yesterday's file.
    QList<DataFileRecord> out;
    const QDate today = QDate::currentDate();
    for (const QDate &day : {today.addDays(-1), today}) {
        QFile file(session->agent().rooted("/var/lib/KAVEX/VYX/1.0/DATA/datalog") +
                   day.toString("MMdd") + ".txt");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(',');
            if (fields.size() < 3)
                continue;
            out.append({QDateTime::fromString(QString::fromLatin1(fields.at(0)),
                                              "yyyy-MM-dd hh:mm:ss.zzz"),
                        QString::fromUtf8(fields.at(1)).remove('"'), fields.at(2).toInt()});
        }
    }
    return out;
}

QList<int> tst_LogChartWindows::voltagesBetween(const QList<DataFileRecord> &records,
                                                const QDateTime &from, const QDateTime &to) const
{
    QList<int> voltages;
    for (const DataFileRecord &record : records) {
        if (record.ups == SIMULATED_UPS && record.at >= from && record.at <= to)
            voltages << record.voltage;
    }
    return voltages;
}

QList<int> tst_LogChartWindows::countsBetween(const QDateTime &from, const QDateTime &to) const
{
    QList<int> counts;
    const QList<DayFileEvent> events = dayFileEvents();
    for (int id : WINDOW_ORDER) {
        int n = 0;
        for (const DayFileEvent &event : events)
            n += event.id == id && event.at >= from && event.at <= to;
        counts << n;
    }
    return counts;
}

QList<QList<int>> tst_LogChartWindows::perDayBars(int weeks, const QDateTime &to) const
{
    const QDate today = to.date();
    const QList<DayFileEvent> events = dayFileEvents();
    QList<QList<int>> bars;
    for (int id : WINDOW_ORDER) {
        QList<int> bar = QVector<int>(8, 0).toList();
        for (const DayFileEvent &event : events) {
            const qint64 back = event.at.date().daysTo(today);
            if (event.id != id || back < 0 || back > 7 * weeks || event.at > to)
                continue;
            bar[7 - int(back / weeks)] += 1;
        }
        bars << bar;
    }
    return bars;
}

ConsoleSession::Window tst_LogChartWindows::chartWindow(int timeoutMs)
{
    ConsoleSession::Window found;
    waitUntil(
        [&] {
            for (const ConsoleSession::Window &window : session->visibleWindows()) {
                if (window.geometry.width() >= 908 && window.geometry.height() >= 630 &&
                    window.geometry.width() != ConsoleSession::MAIN_WIDTH) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool tst_LogChartWindows::closeChart(const ConsoleSession::Window &window)
{
    // The key goes to the window under the pointer: there is no window manager.
    if (!session->click(window.geometry.center()) || !session->key("Escape"))
        return false;
    return waitUntil(
        [&] {
            for (const ConsoleSession::Window &shown : session->visibleWindows()) {
                if (shown.id == window.id)
                    return false;
            }
            return true;
        },
        10000);
}

QStringList tst_LogChartWindows::shownNames(const QRegularExpression &pattern)
{
    QStringList names;
    for (const AccessibleTree::Node &node : tree->nodes(CONSOLE)) {
        if (pattern.match(node.name).hasMatch())
            names << node.name;
    }
    return names;
}

// A name that matches and is none of `other`: what a chart shows after a
// new drawing.
QString tst_LogChartWindows::waitForName(const QRegularExpression &pattern,
                                         const QStringList &other)
{
    QString found;
    waitUntil(
        [&] {
            for (const QString &name : shownNames(pattern)) {
                if (!other.contains(name)) {
                    found = name;
                    return true;
                }
            }
            return false;
        },
        20000);
    return found;
}

void tst_LogChartWindows::saveWindow(const ConsoleSession::Window &window, const QString &name)
{
    // Drawn once the window stands still.
    QImage last;
    waitUntil(
        [&] {
            const QImage now = session->grab().copy(window.geometry);
            const bool still = !now.isNull() && now == last;
            last = now;
            return still;
        },
        10000, 400);
    QDir().mkpath(ARTEFACTS_DIR);
    QVERIFY(last.save(QStringLiteral(ARTEFACTS_DIR "/") + name + ".png", "PNG"));
}

void tst_LogChartWindows::restartConsole(const QString &locale)
{
    session->stopConsole();
    session->setLocale(locale);
    startTree();
    QVERIFY2(session->startConsole(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

void tst_LogChartWindows::eventChartsFromTheEventLogScreen_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "";
    QTest::newRow("ja") << "ja_JP";
    QTest::newRow("zh") << "zh_CN";
}

// Each chart opens from the event log screen on the last week with all
// types, and draws the counts of the day files.
void tst_LogChartWindows::eventChartsFromTheEventLogScreen()
{
    QFETCH(QString, locale);
    const QString language = QString(QTest::currentDataTag());
    if (!locale.isEmpty())
        restartConsole(locale);
    QVERIFY2(session->openPage("SCREEN_ID_EVENT_LOG", CONTENTS), qPrintable(session->lastError()));
    session->screenshot("event_log_screen_" + language);

    // The type chart's bars, from the top: six "name count" joined by ", ".
    static const QRegularExpression typeBars("^([^,;:]+ \\d+, ){5}[^,;:]+ \\d+$");
    // The per-day chart's eight bars: "MM-dd～: name count, ..." joined by "; ".
    static const QRegularExpression dayBars(
        "^(\\d\\d-\\d\\d\uFF5E: [^;]+; ){7}\\d\\d-\\d\\d\uFF5E: [^;]+$");
    // "yyyy-MM-dd ～ yyyy-MM-dd": the chart's week ends on the console's day.
    static const QRegularExpression periods(
        "^(\\d{4}-\\d\\d-\\d\\d) \uFF5E (\\d{4}-\\d\\d-\\d\\d)$");
    const QStringList typesBefore = shownNames(typeBars);
    const QStringList periodsBefore = shownNames(periods);
    const QDateTime clickedAt = QDateTime::currentDateTime();
    QVERIFY(session->clickMain(CHART1));
    ConsoleSession::Window window = chartWindow();
    QVERIFY2(!window.id.isEmpty(), "the event-type chart did not open");
    const QString types = waitForName(typeBars, typesBefore);
    const QString periodShown = waitForName(periods, periodsBefore);
    const QDateTime drawnAt = QDateTime::currentDateTime();
    QVERIFY2(!types.isEmpty() && !periodShown.isEmpty(),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    // The day of the console's drawing, which a run across midnight leaves
    // to either side of it.
    const QRegularExpressionMatch periodRead = periods.match(periodShown);
    const QDate today = QDate::fromString(periodRead.captured(2), "yyyy-MM-dd");
    QVERIFY2(today == clickedAt.date() || today == drawnAt.date(), qPrintable(periodShown));
    QCOMPARE(periodRead.captured(1), today.addDays(-7).toString("yyyy-MM-dd"));
    QList<int> shown;
    for (const QString &bar : types.split(", "))
        shown << bar.section(' ', -1).toInt();
    QCOMPARE(shown, countsBetween(QDateTime(today.addDays(-7), QTime(0, 0)),
                                  qMin(drawnAt, QDateTime(today.addDays(1), QTime(0, 0)))));
    // Power failures are the most frequent.
    QVERIFY(shown.at(2) > shown.at(0) && shown.at(0) > 0);
    saveWindow(window, "event_types_" + language);
    QVERIFY(closeChart(window));

    const QStringList daysBefore = shownNames(dayBars);
    QVERIFY(session->clickMain(CHART2));
    window = chartWindow();
    QVERIFY2(!window.id.isEmpty(), "the per-day chart did not open");
    const QDateTime daysClicked = QDateTime::currentDateTime();
    const QString days = waitForName(dayBars, daysBefore);
    const QDateTime daysAt = QDateTime::currentDateTime();
    QVERIFY2(!days.isEmpty(), qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    QStringList labels;
    QList<QList<int>> bars(QVector<QList<int>>(6).toList());
    for (const QString &bar : days.split("; ")) {
        labels << bar.section(": ", 0, 0);
        const QStringList segments = bar.section(": ", 1).split(", ");
        QCOMPARE(segments.size(), 6);
        for (int type = 0; type < 6; ++type)
            bars[type] << segments.at(type).section(' ', -1).toInt();
    }
    // The newest bar is the console's day at its drawing.
    const QDate drawnDay = daysAt.date().toString("MM-dd") + "\uFF5E" == labels.last()
                               ? daysAt.date()
                               : daysClicked.date();
    QStringList expectedLabels;
    for (int back = 7; back >= 0; --back)
        expectedLabels << drawnDay.addDays(-back).toString("MM-dd") + "\uFF5E";
    QCOMPARE(labels, expectedLabels);
    QCOMPARE(bars, perDayBars(1, qMin(daysAt, QDateTime(drawnDay.addDays(1), QTime(0, 0)))));
    saveWindow(window, "per_day_events_" + language);
    QVERIFY(closeChart(window));

    // The voltage chart of the UPS the data log screen chose, the past hour:
    // "Input Voltage: N records, low V to high V" in the console's language.
    QVERIFY2(session->openPage("SCREEN_ID_DATA_LOG", CONTENTS), qPrintable(session->lastError()));
    static const QRegularExpression voltages("^.+\\D(\\d+)\\D+(\\d+\\.\\d) V\\D+(\\d+\\.\\d) V$");
    const QStringList voltagesBefore = shownNames(voltages);
    // What the agent had logged before the click; its search sees at least that.
    const QList<DataFileRecord> loggedBefore = dataFileRecords();
    const QDateTime opened = QDateTime::currentDateTime();
    QVERIFY(session->clickMain(VOLTAGE_CHART));
    window = chartWindow();
    if (window.id.isEmpty())
        session->screenshot("voltage_not_opened_" + language);
    QVERIFY2(!window.id.isEmpty(), "the voltage chart did not open");
    const QString line = waitForName(voltages, voltagesBefore);
    const QDateTime described = QDateTime::currentDateTime();
    QVERIFY2(!line.isEmpty(), qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    const QRegularExpressionMatch read = voltages.match(line);
    // The console's hour ends at a moment between the click and the
    // description, and its axis at that moment's whole second: it holds
    // every record logged before the click's second from an hour before the
    // description on, and none outside the hour before the click's second up
    // to the description.
    const QDateTime openedSecond = QDateTime::fromSecsSinceEpoch(opened.toSecsSinceEpoch());
    const QList<int> surely =
        voltagesBetween(loggedBefore, described.addSecs(-3600), openedSecond.addMSecs(-1));
    const QList<int> atMost =
        voltagesBetween(dataFileRecords(), openedSecond.addSecs(-3600), described);
    const int drawn = read.captured(1).toInt();
    QVERIFY2(drawn >= surely.size() && drawn <= atMost.size(),
             qPrintable(QStringLiteral("%1 against %2 to %3 records")
                            .arg(line)
                            .arg(surely.size())
                            .arg(atMost.size())));
    // The history's voltages repeat every 40 minutes: both sets hold the
    // same lowest and highest.
    QVERIFY(!surely.isEmpty());
    const auto [lowest, highest] = std::minmax_element(surely.cbegin(), surely.cend());
    const auto [lowestAtMost, highestAtMost] = std::minmax_element(atMost.cbegin(), atMost.cend());
    QCOMPARE(*lowest, *lowestAtMost);
    QCOMPARE(*highest, *highestAtMost);
    QCOMPARE(read.captured(2), QString::number(*lowest / 10.0, 'f', 1));
    QCOMPARE(read.captured(3), QString::number(*highest / 10.0, 'f', 1));
    saveWindow(window, "voltage_" + language);
    QVERIFY(closeChart(window));
}

// The console's code in this process logs on over TLS, as the console does.
bool tst_LogChartWindows::logOnHere()
{
    session->stopConsole();
    logon = std::make_unique<ExternalCommClientAdpter>();
    search = std::make_unique<ExternalCommClientAdpter>();
    controller = std::make_unique<Controller>(
        new AppActionFactory(&table, logon.get(), search.get(), nullptr));
    transmit = std::make_unique<ViewEventTransmit>(QLatin1String("VIEW_MAIN"), controller.get());
    CommandClass *local = table.dataClassMap.value("DATA_LOCAL_ID_AGENT_LIST")
                              ->commandMap.value("AGENT_LIST_LOCALDATA");
    local->itemMap["ITEM_LOGIN_AGENT_IPADDRESS"] = MAPPED_LOOPBACK;
    local->itemMap["ITEM_LOGIN_AGENT_PORT"] = session->agentPort();
    local->itemMap["ITEM_LOGIN_INPUT_PASS"] = "admin";
    local->itemMap["ITEM_DSP_MASTER_AGENT_NAME"] = "e2e-agent";
    table.dataClassMap.value("DATA_ID_LOGIN")
        ->commandMap.value("LOGIN_AGENT")
        ->itemMap["ITEM_LOGIN_ID"] = "Admin";
    AbstractAppData payload{QVariant()};
    AppEventTransmit::sendEventToController(QLatin1String("ACT_LOGIN"), EVT_ID_RUN, &payload,
                                            QLatin1String("test"), controller.get());
    return controller->told.contains("VIEW_MAIN/CMD_ID_CHANGE");
}

void tst_LogChartWindows::installLanguage(const QString &language)
{
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator = std::make_unique<QTranslator>();
    QVERIFY(translator->load("Monivo_" + language, ":/translations"));
    QCoreApplication::installTranslator(translator.get());
}

// Set over four weeks asks the agent again and draws the whole history.
void tst_LogChartWindows::fourWeeksAfterSet()
{
    QVERIFY2(logOnHere(), qPrintable(controller->told.join(' ')));
    installLanguage("en");
    // One moment for the console and the counts, on whichever side of
    // midnight the run is.
    const QDateTime typesAt = QDateTime::currentDateTime();
    const QDate today = typesAt.date();
    ConsoleClock::setSource([typesAt] { return typesAt; });
    LogChartWindows windows(&table, transmit.get());
    EventLogGraphEvent *types = windows.eventTypes();
    types->resize(908, 630);
    types->weekComboBox()->setCurrentIndex(3);
    types->setButton()->click();
    QCOMPARE(types->periodText(),
             today.addDays(-28).toString("yyyy-MM-dd") + " ～ " + today.toString("yyyy-MM-dd"));
    const QMap<QString, int> drawn = types->drawnCounts();
    const QList<int> expected = countsBetween(QDateTime(today.addDays(-28), QTime(0, 0)), typesAt);
    const QStringList names{"Communication error", "Over Load",        "Power Failure",
                            "Battery Weak",        "Over temperature", "Battery Low"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(drawn.value(names.at(i)), expected.at(i));
    QVERIFY(expected.at(2) > 28 * 20);
    QVERIFY(types->grab().save(QStringLiteral(ARTEFACTS_DIR "/event_types_4_weeks_en.png")));

    EventLogGraphWeek *days = windows.perDay();
    days->resize(908, 630);
    days->weekComboBox()->setCurrentIndex(3);
    days->setButton()->click();
    ConsoleClock::setSource({});
    const QList<QList<int>> bars = perDayBars(4, typesAt);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(days->drawnSegments().value(names.at(i)), bars.at(i));
    QCOMPARE(days->categories().first(), today.addDays(-28).toString("MM-dd") + "～");
    QVERIFY(days->grab().save(QStringLiteral(ARTEFACTS_DIR "/per_day_events_4_weeks_en.png")));
    QCOMPARE(controller->told.filter("ERRORPOPUP"), QStringList());
}

void tst_LogChartWindows::voltageChartShowsTheLoggedVoltages_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
}

// The last hour of the simulated UPS: the history's minutes and the
// agent's own records since it started, with the UPS's border lines.
void tst_LogChartWindows::voltageChartShowsTheLoggedVoltages()
{
    QFETCH(QString, language);
    if (!controller)
        QVERIFY2(logOnHere(), qPrintable(controller->told.join(' ')));
    installLanguage(language);
    using Record = DataFileRecord;
    // Two of the agent's own records after the history's end, so that one
    // lies before the newest.
    QList<Record> logged;
    QVERIFY2(waitUntil(
                 [&] {
                     logged = dataFileRecords();
                     return std::count_if(logged.cbegin(), logged.cend(), [&](const Record &r) {
                                return r.ups == SIMULATED_UPS && r.at > history->end();
                            }) >= 2;
                 },
                 30000),
             "the agent logged no measurements");
    const QString ups = logged.last().ups;
    QCOMPARE(ups, SIMULATED_UPS);

    // The chart's hour ends at the newest record's whole second: every
    // record before it is in the day file (the agent appends in order), and
    // the newest itself lies after the end.
    const QDateTime end = QDateTime::fromSecsSinceEpoch(logged.last().at.toSecsSinceEpoch());
    ConsoleClock::setSource([end] { return end; });
    LogChartWindows windows(&table, transmit.get());
    DataLogGraph *chart = windows.voltage();
    chart->resize(908, 630);
    chart->showGraph(0, ups);
    ConsoleClock::setSource({});
    const QStringList labels = chart->timeLabels();
    QCOMPARE(labels.size(), 7);
    const QDateTime first = end.addSecs(-3600);
    QCOMPARE(labels.first(), first.toString("yyyy MM-dd HH:mm:ss"));
    QVector<QPointF> expected;
    for (const Record &record : logged) {
        const qint64 position = record.at.toSecsSinceEpoch() - first.toSecsSinceEpoch();
        if (record.ups == ups && position >= 0 && record.at < end)
            expected << QPointF(position, record.voltage);
    }
    QVector<QPointF> shown;
    QStringList lines;
    for (QtCharts::QAbstractSeries *series : chart->chart()->series()) {
        lines << series->name();
        if (series == chart->chart()->series().first())
            shown = static_cast<QtCharts::QLineSeries *>(series)->pointsVector();
    }
    std::sort(expected.begin(), expected.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    std::sort(shown.begin(), shown.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    QCOMPARE(shown, expected);
    // The history's minutes of the hour and the agent's own measurements.
    const qint64 historyEnd = first.secsTo(history->end());
    const int fromHistory = int(std::count_if(
        expected.cbegin(), expected.cend(), [&](const QPointF &p) { return p.x() < historyEnd; }));
    QVERIFY2(fromHistory >= 55 && expected.size() > fromHistory,
             qPrintable(QString("%1 of %2").arg(fromHistory).arg(expected.size())));
    // The border lines the agent reports for the UPS; one it reports as
    // none (9999 above, -1 below) is left out.
    const CommandClass *borders = table.dataClassMap.value("DATA_ID_TOP_UPS_GRAPH_BORDER")
                                      ->commandMap.value("GET_UPS_STATUS_GRAPH_BORDER");
    const QVariant stepDown = borders->itemMap.value("ITEM_UPS_GRAPH_INPUT_VOLTAGE_HW");
    const QVariant stepUp = borders->itemMap.value("ITEM_UPS_GRAPH_INPUT_VOLTAGE_LW");
    QVERIFY(stepDown.isValid() && stepUp.isValid());
    qInfo("borders of %s: step-down %d, step-up %d", qPrintable(ups), stepDown.toInt(),
          stepUp.toInt());
    QCOMPARE(lines.size(), 1 + (stepDown.toInt() != 9999) + (stepUp.toInt() != -1));
    QCOMPARE(chart->agentNameText(), QString("e2e-agent"));
    QVERIFY(chart->grab().save(QStringLiteral(ARTEFACTS_DIR "/voltage_every_point_") + language +
                               ".png"));
    QCOMPARE(controller->told.filter("ERRORPOPUP"), QStringList());
}

QTEST_MAIN(tst_LogChartWindows)
#include "tst_logchartwindows.moc"
