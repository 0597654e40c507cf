// The data log screen's actions and its two list models against a fake agent
// that answers through the agent's own reply converters.
#include "AbstractAppEvent.h"
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "datalog/DataLogModel.h"
#include "datalog/DataLogStatisticsModel.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace consolerig;

namespace {

const QString SCREEN = QStringLiteral("SCREEN_ID_DATA_LOG");
const QString PERIOD = QStringLiteral("2026-12-10 00:00:00.000,2026-12-18 00:00:00.000");
const QString CHANGE = "CMD_ID_CHANGE " + SCREEN;
// The two searches differ in handle and in total, so a case can tell from either number which
// search a value came from.
constexpr int ALL_HANDLE = 600;
constexpr int UPS_HANDLE = 601;
constexpr int ALL_TOTAL = 50;
constexpr int UPS_TOTAL = 20;

// Nine values a group: maxima, minima, averages.
QString statistics(int base)
{
    // Each group starts 100 above the one before it. With base 1000 the maxima are 1000 to 1008,
    // the minima 1100 to 1108 and the averages 1200 to 1208, so one figure shows its search, its
    // group and its place.
    QString out;
    for (int group = 0; group < 3; ++group) {
        QStringList values;
        for (int v = 0; v < 9; ++v)
            values << QString::number(base + group * 100 + v);
        out += "{" + values.join(',') + "}";
    }
    return out;
}

// A search over every UPS (50 records) and one over the UPS "u" (20); only
// the UPS's search may be ended, once.
class DataLogAgent
{
public:
    QString operator()(const QString &inner)
    {
        if (inner.startsWith("BEGIN_SEARCH_DATALOG(")) {
            // Two commas mean three arguments: from, to and the UPS. A search over every UPS has
            // one comma.
            const bool byUps = inner.count(',') == 2;
            return byUps ? QString("RES_BEGIN_SEARCH_DATALOG{0}{%1}{%2}%3")
                               .arg(UPS_HANDLE)
                               .arg(UPS_TOTAL)
                               .arg(statistics(2000))
                         : QString("RES_BEGIN_SEARCH_DATALOG{0}{%1}{%2}%3")
                               .arg(ALL_HANDLE)
                               .arg(ALL_TOTAL)
                               .arg(statistics(1000));
        }
        if (inner.startsWith("GET_SEARCH_DATALOG(")) {
            // 19 is the length of "GET_SEARCH_DATALOG(", and chopped(1) drops the closing bracket.
            // "600,24,24" is then split into handle, first record and number of records.
            const QStringList args = inner.mid(19).chopped(1).split(',');
            // Pages are served for the search over every UPS alone; asking with the UPS's handle
            // fails.
            if (args.value(0).toInt() != ALL_HANDLE)
                return QStringLiteral("RES_GET_SEARCH_DATALOG{-1}");
            QString reply = QStringLiteral("RES_GET_SEARCH_DATALOG{0}");
            const int start = args.value(1).toInt();
            // The page ends with the last record: starting at 48 with 24 wanted, the bound is 50
            // and records 48 and 49 are sent. Three records share an hour, counting down from 23,
            // so record 49 is at 07:00. The input voltage is 1000 plus the record's number, and
            // the load is the number itself, which makes each row recognisable.
            for (int i = start; i < qMin(ALL_TOTAL, start + args.value(2).toInt()); ++i)
                reply += QString("{2026-12-17 %1:00:00.000,\"u\",%2,1000,600,600,%3,250,12,"
                                 "136,100}")
                             .arg(23 - i / 3, 2, 10, QChar('0'))
                             .arg(1000 + i)
                             .arg(i);
            return reply;
        }
        if (inner.startsWith("END_SEARCH_DATALOG(")) {
            // Ending any handle but 601 is refused, so an action that ended the screen's own
            // search here would show an error.
            const bool known = inner == QString("END_SEARCH_DATALOG(%1)").arg(UPS_HANDLE);
            return QString("RES_END_SEARCH_DATALOG{%1}").arg(known ? 0 : -1);
        }
        if (inner == "GET_DATALOG_TERM")
            return QStringLiteral("RES_GET_DATALOG_TERM{0}{4,60,30}");
        // Commands without a case above succeed with no data, under their own name cut at the
        // bracket.
        const int open = inner.indexOf('(');
        return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
    }
};

} // namespace

// Each case gets a fresh rig and two new models. Actions write the agent's replies into the table.
// The rows of both models follow the table when updateData() is called, while searchHandle() and
// searchTotal() show its present state without that call.
class tst_DataLogActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void periodApplyExchangeOrder_data();
    void periodApplyExchangeOrder();
    void failedUpsSearchKeepsTheScreensSearch();
    void failedFirstSearchLeavesNoHandle();
    void pageRequests_data();
    void pageRequests();
    void endAction_data();
    void endAction();
    void initAndUpsSelect();
    void periodErrorCodes_data();
    void periodErrorCodes();
    void outputsDeleteAndOptions_data();
    void outputsDeleteAndOptions();

    void divide10_data();
    void divide10();
    void listModelRows();
    void listModelEdges();
    void statisticsModelRows();

private:
    bool run(const char *action, const QString &data = QString());
    CommandClass *beginCommand();
    DataLogModel *list = nullptr;
    DataLogStatisticsModel *stats = nullptr;
    QTemporaryDir root{QStringLiteral("/tmp/vdl-XXXXXX")};
};

void tst_DataLogActions::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before the first init() opens a bench; the directory is a member and so lasts until the
    // last case is done.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_DataLogActions::init()
{
    QVERIFY(openBench());
    agent->setAnswer(DataLogAgent());
    // The models are built on the rig's table, so the bench has to be open first.
    list = new DataLogModel(table.get(), this);
    stats = new DataLogStatisticsModel(table.get(), this);
    // The tester watches the model's signals and row counts through the whole case and reports a
    // broken rule as a test failure. As a child of the model it is deleted together with it.
    new QAbstractItemModelTester(list, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 list);
    new QAbstractItemModelTester(stats, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 stats);
}

void tst_DataLogActions::cleanup()
{
    // The models were given a pointer to the bench's table, so they go before the bench is closed.
    // Deleting a null pointer does nothing, which lets this run again before init() has made new
    // models.
    delete list;
    delete stats;
    list = nullptr;
    stats = nullptr;
    closeBench();
}

bool tst_DataLogActions::run(const char *action, const QString &data)
{
    // The value is one comma-separated text, which each action splits for itself. The period apply
    // returns false even when it succeeds, so the cases judge by the requests and messages.
    EventData event;
    event.target = SCREEN;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("tst"), controller.get());
}

CommandClass *tst_DataLogActions::beginCommand()
{
    // Holds the handle, the total and the statistics of the last begun search. Neither lookup is
    // checked for null, so the table must have both entries.
    return table->dataClassMap.value("DATA_ID_BEGIN_SEARCH_DATALOG")
        ->commandMap.value("BEGIN_SEARCH_DATALOG");
}

void tst_DataLogActions::periodApplyExchangeOrder_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expectedSent");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("statisticsBase");
    const QString all = "BEGIN_SEARCH_DATALOG(2026-12-10 00:00:00.000,2026-12-18 00:00:00.000)";
    const QString byUps =
        "BEGIN_SEARCH_DATALOG(2026-12-10 00:00:00.000,2026-12-18 00:00:00.000,\"u\")";
    // The first page is asked for between the two searches, with the handle of the first: 24
    // records from record 0.
    const QString page = QString("GET_SEARCH_DATALOG(%1,0,24)").arg(ALL_HANDLE);
    // The second search is begun for its statistics and ended at once, while the first stays open
    // for paging.
    const QString end = QString("END_SEARCH_DATALOG(%1)").arg(UPS_HANDLE);
    // Without a UPS the second search selects the same records; the agent
    // here answers it as the UPS's, so its end is the one accepted.
    QTest::newRow("no UPS chosen")
        << PERIOD + "," << QStringList{all, page, all, end} << true << 1000;
    // The value is split into from, to and UPS. With all three the full exchange runs, and the
    // figures come from base 2000, the UPS's search.
    QTest::newRow("UPS chosen") << PERIOD + ",u" << QStringList{all, page, byUps, end} << true
                                << 2000;
    QTest::newRow("parts after the UPS ignored")
        << PERIOD + ",u,x" << QStringList{all, page, byUps, end} << true << 2000;
    // Without the third part the action stops after the first page: no second search, no change of
    // screen, and the statistics remain those of the first search.
    QTest::newRow("no UPS part") << PERIOD << QStringList{all, page} << false << 1000;
    // A period needs both ends, so nothing is sent at all.
    QTest::newRow("one part") << "2026-12-10 00:00:00.000" << QStringList{} << false << 0;
    QTest::newRow("empty") << "" << QStringList{} << false << 0;
}

void tst_DataLogActions::periodApplyExchangeOrder()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expectedSent);
    QFETCH(bool, shown);
    QFETCH(int, statisticsBase);
    // True for the "no UPS chosen" row alone. Both of its begin requests read the same, so they
    // are told apart by counting: the first gets handle 600, the second 601. The counter sits
    // behind a shared pointer because a lambda that is not mutable cannot change a captured int,
    // and copies of it have to share one count.
    if (value.endsWith(",") && expectedSent.size() == 4)
        agent->setAnswer([begun = std::make_shared<int>(0)](const QString &inner) {
            // The unfiltered second search: counted as the UPS's.
            if (inner.startsWith("BEGIN_SEARCH_DATALOG(")) {
                return QString("RES_BEGIN_SEARCH_DATALOG{0}{%1}{%2}%3")
                    .arg(++*begun == 1 ? ALL_HANDLE : UPS_HANDLE)
                    .arg(ALL_TOTAL)
                    .arg(statistics(1000));
            }
            return DataLogAgent()(inner);
        });
    QCOMPARE(run("ACT_DATA_LOG_PERIOD_DATE_APPLY", value), false);
    QCOMPARE(agent->takeSent(), expectedSent);
    QCOMPARE(takeTold(), shown ? QStringList{CHANGE} : QStringList{});
    // Data log requests go to the UPSController, whichever search or page they belong to.
    for (const QStringList &frame : agent->takeFrames())
        QVERIFY2(frame.first().startsWith("UPSController "), qPrintable(frame.first()));
    // The rows that send nothing have begun no search, so there are no handle, figures or page to
    // check.
    if (expectedSent.isEmpty())
        return;
    // The screen pages and ends the search over every UPS; its number is
    // that of every UPS, the figures those of the second search.
    QCOMPARE(stats->searchHandle(), ALL_HANDLE);
    QCOMPARE(stats->searchTotal(), ALL_TOTAL);
    QCOMPARE(beginCommand()->itemMap.value("ITEM_DATALOG_SEARCH_HANDLE").toInt(), ALL_HANDLE);
    stats->updateData();
    // The first of the nine maxima is the base itself, in tenths: 1000 is shown as 100.0 and 2000
    // as 200.0.
    QCOMPARE(stats->data(stats->index(0), DataLogStatisticsModel::InputVoltageRole).toString(),
             DataLogModel::divide10(statisticsBase));
    // Row 2 holds the averages and the capacity is the ninth value, so it is the base plus 200
    // plus 8: 1208 or 2208. It is a whole number and is not divided by ten.
    QCOMPARE(stats->data(stats->index(2), DataLogStatisticsModel::BatteryCapacityRole).toString(),
             QString::number(statisticsBase + 208));
    list->updateData();
    // One page, not the 50 records of the search.
    QCOMPARE(list->rowCount(), 24);
}

void tst_DataLogActions::failedUpsSearchKeepsTheScreensSearch()
{
    agent->setAnswer([](const QString &inner) {
        return inner.contains("\"u\"") ? QStringLiteral("RES_BEGIN_SEARCH_DATALOG{-1}")
                                       : DataLogAgent()(inner);
    });
    QVERIFY(!run("ACT_DATA_LOG_PERIOD_DATE_APPLY", PERIOD + ",u"));
    // The begin and the first page of the whole search, then the begin that fails. No end follows,
    // because the failed search never got a handle.
    QCOMPARE(agent->takeSent().size(), 3);
    // The agent's failed begin carries no handle: the reply check refuses it.
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 23"});
    // The first search stays the screen's, to page and to end.
    QCOMPARE(stats->searchHandle(), ALL_HANDLE);
    QCOMPARE(stats->searchTotal(), ALL_TOTAL);
}

void tst_DataLogActions::failedFirstSearchLeavesNoHandle()
{
    // A good run first, so that an old handle, total and 24 rows are there to be cleared by the
    // failing one.
    run("ACT_DATA_LOG_PERIOD_DATE_APPLY", PERIOD + ",u");
    list->updateData();
    QCOMPARE(list->rowCount(), 24);
    agent->takeSent();
    takeTold();
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("BEGIN_") ? QStringLiteral("RES_BEGIN_SEARCH_DATALOG{-1}")
                                          : DataLogAgent()(inner);
    });
    QVERIFY(!run("ACT_DATA_LOG_PERIOD_DATE_APPLY", PERIOD + ",u"));
    // The action stops at the failed begin: a page request would have to use the handle of the
    // earlier search.
    QCOMPARE(agent->takeSent().size(), 1);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 23"});
    // No handle of the earlier search is taken for this one, nor its rows.
    QCOMPARE(stats->searchHandle(), 0);
    QCOMPARE(stats->searchTotal(), 0);
    list->updateData();
    QCOMPARE(list->rowCount(), 0);
}

void tst_DataLogActions::pageRequests_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("rows");
    // The value gives the page size first and the starting record second, while the request puts
    // them the other way round after the handle: "24,48" becomes (600,48,24). Of 50 records, two
    // are left from record 48.
    QTest::newRow("second page") << "24,24"
                                 << QString("GET_SEARCH_DATALOG(%1,24,24)").arg(ALL_HANDLE) << 24;
    QTest::newRow("last of 50") << "24,48"
                                << QString("GET_SEARCH_DATALOG(%1,48,24)").arg(ALL_HANDLE) << 2;
    // A missing part, a negative number, text or a third part makes the action do nothing, so the
    // 24 rows of the first page stay. The value serves as the row's name too.
    for (const char *value : {"", "24", "24,", "24,-1", "-24,0", "x,y", "24,48,1"})
        QTest::newRow(value) << value << QString() << 24;
}

void tst_DataLogActions::pageRequests()
{
    QFETCH(QString, value);
    QFETCH(QString, request);
    QFETCH(int, rows);
    // Opens the search whose handle the page request uses; its own requests and messages are
    // dropped before the page is asked for.
    run("ACT_DATA_LOG_PERIOD_DATE_APPLY", PERIOD + ",u");
    agent->takeSent();
    takeTold();
    QCOMPARE(run("ACT_DATA_LOG_PAGE", value), false);
    QCOMPARE(agent->takeSent(), request.isEmpty() ? QStringList{} : QStringList{request});
    QCOMPARE(takeTold(), request.isEmpty() ? QStringList{} : QStringList{CHANGE});
    list->updateData();
    QCOMPARE(list->rowCount(), rows);
    // Nothing of the statistics changes with a page.
    QCOMPARE(stats->searchTotal(), ALL_TOTAL);
}

void tst_DataLogActions::endAction_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("linkLost");
    QTest::addColumn<QStringList>("expectedTold");
    // The fake agent accepts 601 and refuses the unknown 12345, which shows as popup 999.
    QTest::newRow("open search") << UPS_HANDLE << false << QStringList{};
    QTest::newRow("stale handle") << 12345 << false << QStringList{"CMD_ID_ERRORPOPUP 999"};
    // The screen is being left: no way back to the agent list from here.
    QTest::newRow("link lost") << UPS_HANDLE << true << QStringList{"CMD_ID_ERRORPOPUP 22"};
}

void tst_DataLogActions::endAction()
{
    QFETCH(int, handle);
    QFETCH(bool, linkLost);
    QFETCH(QStringList, expectedTold);
    if (linkLost)
        logon->disconnectFromServer();
    // The handle to end has an item of its own, apart from the one filled by a begun search, so
    // the case can set it without a search.
    table->setDataClassVar("ITEM_DATALOG_SEARCH_HANDLE_END", handle);
    QVERIFY(!run("ACT_DATA_LOG_END"));
    QCOMPARE(takeTold(), expectedTold);
    // With the link lost the request never reaches the agent, and popup 22 stands alone.
    QCOMPARE(agent->takeSent(),
             linkLost ? QStringList{} : QStringList{QString("END_SEARCH_DATALOG(%1)").arg(handle)});
}

void tst_DataLogActions::initAndUpsSelect()
{
    run("ACT_DATA_LOG_INIT");
    QCOMPARE(agent->takeSent(), QStringList{"INIT_SEARCH_DATALOG"});
    QCOMPARE(takeTold(), QStringList{CHANGE});
    // Choosing a UPS is no search: nothing is sent and nothing shown until the period is applied.
    QVERIFY(!run("ACT_DATA_LOG_UPS_SELECT", "u"));
    QVERIFY(agent->takeSent().isEmpty());
    QVERIFY(takeTold().isEmpty());
    run("ACT_DATA_LOG_DSP");
    QCOMPARE(takeTold(), QStringList{CHANGE});
}

void tst_DataLogActions::periodErrorCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expectedTold");
    // The value is the result of a check already made: 0 shows nothing, 1 and 2 have their own
    // messages, and an unknown code still opens a popup, with no number after the blank.
    QTest::newRow("valid") << "0" << QStringList{};
    QTest::newRow("from after to") << "1" << QStringList{"CMD_ID_ERRORPOPUP 73"};
    QTest::newRow("empty field") << "2" << QStringList{"CMD_ID_ERRORPOPUP 74"};
    QTest::newRow("unknown code") << "5" << QStringList{"CMD_ID_ERRORPOPUP "};
}

void tst_DataLogActions::periodErrorCodes()
{
    QFETCH(QString, code);
    QFETCH(QStringList, expectedTold);
    QVERIFY(!run("ACT_DATA_LOG_PERIOD_DATE_APPLY_ERROR", code));
    QCOMPARE(takeTold(), expectedTold);
    // These errors are shown by the console alone, without asking the agent.
    QVERIFY(agent->takeSent().isEmpty());
}

void tst_DataLogActions::outputsDeleteAndOptions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("expectedTold");
    // The request carries the name of the default locale, so the expected text is built from it at
    // run time.
    const QString save = "SAVE_DATALOG(\"u\",\"" + QLocale().name() + "\")";
    // Save and PDF redisplay the screen whether or not the agent accepts; just the message before
    // it changes. A refused delete or option apply shows popup 999 and leaves the screen as it is.
    QTest::newRow("save") << "ACT_DATA_LOG_SAVE"
                          << "RES_SAVE_DATALOG{0}" << save
                          << QStringList{"CMD_ID_ERRORPOPUP 54 (/Users/Shared/KAVEX/VYX/1.0) +box",
                                         CHANGE};
    QTest::newRow("save refused") << "ACT_DATA_LOG_SAVE"
                                  << "RES_SAVE_DATALOG{-1}" << save
                                  << QStringList{"CMD_ID_ERRORPOPUP 70 +box", CHANGE};
    QTest::newRow("pdf") << "ACT_DATA_LOG_PDF"
                         << "RES_MAKE_PDF_DATALOG{0}"
                         << "MAKE_PDF_DATALOG(\"u\")"
                         << QStringList{"CMD_ID_ERRORPOPUP 54 (/Users/Shared/KAVEX/VYX/1.0) +box",
                                        CHANGE};
    QTest::newRow("pdf refused") << "ACT_DATA_LOG_PDF"
                                 << "RES_MAKE_PDF_DATALOG{-1}"
                                 << "MAKE_PDF_DATALOG(\"u\")"
                                 << QStringList{"CMD_ID_ERRORPOPUP 71 +box", CHANGE};
    QTest::newRow("delete") << "ACT_DATA_LOG_DELETE"
                            << "RES_DELETE_ALL_DATALOG{0}"
                            << "DELETE_ALL_DATALOG(\"\")" << QStringList{"CMD_ID_TOAST 2", CHANGE};
    QTest::newRow("delete refused")
        << "ACT_DATA_LOG_DELETE"
        << "RES_DELETE_ALL_DATALOG{-1}"
        << "DELETE_ALL_DATALOG(\"\")" << QStringList{"CMD_ID_ERRORPOPUP 999"};
    // The three numbers are the items set in the test body. Here the screen is shown before the
    // toast, while the delete gives its toast first.
    QTest::newRow("option apply") << "ACT_DATA_LOG_OPTION_APPLY"
                                  << "RES_SET_DATALOG_TERM{0}"
                                  << "SET_DATALOG_TERM(6,5,30)"
                                  << QStringList{CHANGE, "CMD_ID_TOAST 0"};
    QTest::newRow("option apply refused")
        << "ACT_DATA_LOG_OPTION_APPLY"
        << "RES_SET_DATALOG_TERM{-1}"
        << "SET_DATALOG_TERM(6,5,30)" << QStringList{"CMD_ID_ERRORPOPUP 999"};
    // Cancel sends no request, so the reply is left empty and is never used.
    QTest::newRow("option cancel") << "ACT_DATA_LOG_OPTION_CANCEL"
                                   << "" << QString() << QStringList{"CMD_ID_TOAST 1"};
}

void tst_DataLogActions::outputsDeleteAndOptions()
{
    QFETCH(QString, action);
    QFETCH(QString, reply);
    QFETCH(QString, request);
    QFETCH(QStringList, expectedTold);
    // Any request gets the same reply, which suffices because each action here sends at most one.
    agent->setAnswer([reply](const QString &) { return reply; });
    table->setDataClassVar("ITEM_DATALOG_MAX_RECORD_TIME_SET", 6);
    table->setDataClassVar("ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_SET", 5);
    table->setDataClassVar("ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_SET", 30);
    // The byte array made by toLatin1() lives until the end of this statement, so the pointer
    // stays valid for the whole call.
    run(action.toLatin1().constData(), "u");
    QCOMPARE(agent->takeSent(), request.isEmpty() ? QStringList{} : QStringList{request});
    QCOMPARE(takeTold(), expectedTold);
    // Holds for refused requests as well: the box must not stay open after an error.
    QVERIFY(!progressBoxShown());
}

void tst_DataLogActions::divide10_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");
    // The values from -1 to -9 are the delicate ones: dividing them by ten gives 0, which has no
    // sign, so the minus must be kept some other way. 32767 and -32768 are the ends of the signed
    // 16-bit range.
    const QList<QPair<int, QString>> cases = {
        {0, "0.0"},      {7, "0.7"},        {9, "0.9"},         {10, "1.0"},  {1000, "100.0"},
        {1053, "105.3"}, {1234, "123.4"},   {-1, "-0.1"},       {-9, "-0.9"}, {-10, "-1.0"},
        {-123, "-12.3"}, {32767, "3276.7"}, {-32768, "-3276.8"}};
    for (const auto &c : cases)
        QTest::newRow(qPrintable(QString::number(c.first))) << c.first << c.second;
}

void tst_DataLogActions::divide10()
{
    QFETCH(int, tenths);
    QFETCH(QString, text);
    // The separator stays "." in a locale that writes ",".
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(DataLogModel::divide10(tenths), text);
    QCOMPARE(DataLogStatisticsModel::divide10(tenths), text);
    // The default locale belongs to the whole process, so the C locale is set here to keep German
    // out of the cases that follow.
    QLocale::setDefault(QLocale::c());
}

void tst_DataLogActions::listModelRows()
{
    QCOMPARE(list->rowCount(), 0);
    run("ACT_DATA_LOG_PERIOD_DATE_APPLY", PERIOD + ",u");
    list->updateData();
    // The second call has to rebuild the rows; appending would give 48.
    list->updateData();
    QCOMPARE(list->rowCount(), 24);
    const QModelIndex row = list->index(1);
    // Record 1 as the fake agent sends it: 1001 tenths become 100.1, while the load, the 12 and
    // the final 100 are whole numbers and stay as they are. The date loses its milliseconds, and
    // the UPS's name is not among the roles.
    const QStringList expected = {
        "2026-12-17 23:00:00", "100.1", "100.0", "60.0", "60.0", "1", "25.0", "12", "13.6", "100"};
    // The loop relies on the ten roles being consecutive from DateRole in the order of the
    // expected list.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(list->data(row, DataLogModel::DateRole + i).toString(), expected.at(i));
    const QHash<int, QByteArray> names = list->roleNames();
    QCOMPARE(names.size(), 10);
    // DateRole is 257, one above Qt::UserRole, so 263 is the seventh role, the one that shows 25.0
    // above.
    QCOMPARE(names.value(257), QByteArray("dataLogDate"));
    QCOMPARE(names.value(263), QByteArray("dataLogInternaltemp"));
    QCOMPARE(list->roleNames(), names);
    list->deleteData();
    QCOMPARE(list->rowCount(), 0);
}

void tst_DataLogActions::listModelEdges()
{
    // A record without its input voltage and load, one element that holds
    // no record at all.
    CommandClass record;
    record.itemMap.insert("STRUCT_DATALOG_DATE", "2026-12-17 10:00:00");
    record.itemMap.insert("STRUCT_DATALOG_OUTPUT_VOLTAGE", 1001);
    CommandClass *page = table->dataClassMap.value("DATA_ID_GET_SEARCH_DATALOG")
                             ->commandMap.value("GET_SEARCH_DATALOG");
    // Put into the table directly, since the second element is something the reply converters
    // would not produce.
    page->listMap.insert("ITEM_DATALOG_LIST",
                         {ConvertUtils().convToVariant(record), QVariant(QStringLiteral("x"))});
    // Removing rows from an empty model would announce the range 0 to -1, which Qt does not allow,
    // so no signal may be sent.
    QSignalSpy removed(list, &QAbstractItemModel::rowsAboutToBeRemoved);
    list->deleteData();
    QCOMPARE(removed.count(), 0);
    list->updateData();
    QCOMPARE(list->rowCount(), 2);
    // An absent value in tenths counts as zero and reads "0.0", while an absent whole number or
    // date reads as empty text. The element that holds no record behaves like a record with
    // nothing in it.
    QCOMPARE(list->data(list->index(0), DataLogModel::InputVoltageRole).toString(), "0.0");
    QCOMPARE(list->data(list->index(0), DataLogModel::OutputVoltageRole).toString(), "100.1");
    QCOMPARE(list->data(list->index(0), DataLogModel::LoadCapacityRole).toString(), "");
    QCOMPARE(list->data(list->index(1), DataLogModel::BatteryVoltageRole).toString(), "0.0");
    QCOMPARE(list->data(list->index(1), DataLogModel::DateRole).toString(), "");
    // 256 is one below the first role, and 267 is one above the tenth, 266.
    for (int role : {256, 267, 0})
        QVERIFY(!list->data(list->index(0), role).isValid());
    // With two rows, index(2) and index(-1) are invalid indexes, and data() has to answer them
    // with an invalid value.
    QVERIFY(!list->data(list->index(2), DataLogModel::DateRole).isValid());
    QVERIFY(!list->data(list->index(-1), DataLogModel::DateRole).isValid());
    page->listMap.insert("ITEM_DATALOG_LIST", {});
    list->updateData();
    QCOMPARE(list->rowCount(), 0);
}

void tst_DataLogActions::statisticsModelRows()
{
    // The dictionary's zeros before any search.
    QCOMPARE(stats->rowCount(), 3);
    QCOMPARE(stats->data(stats->index(0), DataLogStatisticsModel::InputVoltageRole).toString(),
             "0.0");
    QCOMPARE(stats->data(stats->index(0), DataLogStatisticsModel::LoadCapacityRole).toString(),
             "0");
    CommandClass *begin = beginCommand();
    // The item's name picks the row: MAX is row 0, MIN row 1 and AVERAGE row 2. Voltages and
    // temperatures are in tenths, so 1053 reads 105.3 and -5 reads -0.5, while the backup time of
    // 12 stays 12.
    begin->itemMap.insert("ITEM_DATALOG_RECORD_MAX_INPUT_VOLTAGE", 1053);
    begin->itemMap.insert("ITEM_DATALOG_RECORD_MIN_INTERNAL_TEMP", -5);
    begin->itemMap.insert("ITEM_DATALOG_RECORD_AVERAGE_BACKUP_TIME", 12);
    // Taken out to tell an absent value from a zero one: the load read "0" above and must now be
    // empty.
    begin->itemMap.remove("ITEM_DATALOG_RECORD_AVERAGE_LOAD_CAPACITY");
    // Twice, because a refresh must replace the three rows and not add to them.
    for (int i = 0; i < 2; ++i)
        stats->updateData();
    QCOMPARE(stats->rowCount(), 3);
    QCOMPARE(stats->data(stats->index(0), DataLogStatisticsModel::InputVoltageRole).toString(),
             "105.3");
    QCOMPARE(stats->data(stats->index(1), DataLogStatisticsModel::InternalTempRole).toString(),
             "-0.5");
    QCOMPARE(stats->data(stats->index(2), DataLogStatisticsModel::BackupTimeRole).toString(), "12");
    QCOMPARE(stats->data(stats->index(2), DataLogStatisticsModel::LoadCapacityRole).toString(), "");
    // This model's roles run from 0 to 8, unlike the list model's, so 9 is the first past the end
    // and 257, the list's date role, means nothing here.
    for (int role : {9, 257, -1})
        QVERIFY(!stats->data(stats->index(0), role).isValid());
    QVERIFY(!stats->data(stats->index(3), 0).isValid());
    const QHash<int, QByteArray> names = stats->roleNames();
    QCOMPARE(names.size(), 9);
    QCOMPARE(names.value(0), QByteArray("dataLogInputVoltage"));
    QCOMPARE(names.value(5), QByteArray("dataLogInternaltemp"));
    QCOMPARE(names.value(8), QByteArray("dataLogBatteryCapacity"));
    stats->deleteData();
    QCOMPARE(stats->rowCount(), 0);
    // The spy is set up after the first deletion, so it counts just the second one, on a model
    // that is already empty.
    QSignalSpy removed(stats, &QAbstractItemModel::rowsAboutToBeRemoved);
    stats->deleteData();
    QCOMPARE(removed.count(), 0);
}

QTEST_MAIN(tst_DataLogActions)
#include "tst_datalogactions.moc"
