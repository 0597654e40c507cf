// The event log screen's actions and its record model against a fake agent
// that answers through the agent's own reply converters.
#include "AbstractAppEvent.h"
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "eventlog/EventLogModel.h"
#include "eventlog/EventLogOptionDspAction.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace consolerig;

namespace {

// Drives the event log screen's actions through the controller and compares the frames sent to the
// fake agent, the commands told to the screen and the rows the model then shows. A search runs in
// two steps: a begin request yields a handle and a total, and page requests under that handle
// fetch the records. The replies land in the data table, and EventLogModel shows them only after
// updateData. Tests swap the agent's answer function halfway to make a later step fail while
// earlier results are still present.
const QString SCREEN = QStringLiteral("SCREEN_ID_EVENT_LOG");
// The value of a period apply: start and end time joined by a comma.
const QString PERIOD = QStringLiteral("2026-12-10 00:00:00.000,2026-12-18 00:00:00.000");
constexpr int HANDLE = 300;

// An open search of 50 records under HANDLE: the page asked for is answered
// with the records of that range, newest first, ids 2001 and 1001 in turn.
QString searchAnswer(const QString &inner)
{
    // For handle 300 this gives {0}{300}{50}: result, handle, total.
    if (inner.startsWith("BEGIN_SEARCH_EVENTLOG("))
        return QString("RES_BEGIN_SEARCH_EVENTLOG{0}{%1}{50}").arg(HANDLE);
    if (inner.startsWith("GET_SEARCH_EVENTLOG(")) {
        // "GET_SEARCH_EVENTLOG(" is 20 characters long and chopped(1) drops the closing bracket,
        // so "GET_SEARCH_EVENTLOG(300,24,24)" leaves handle, start and count.
        const QStringList args = inner.mid(20).chopped(1).split(',');
        if (args.value(0).toInt() != HANDLE)
            return QStringLiteral("RES_GET_SEARCH_EVENTLOG{-1}");
        QString reply = QStringLiteral("RES_GET_SEARCH_EVENTLOG{0}");
        const int start = args.value(1).toInt();
        // The upper bound stops at 50 records: start 48 with count 24 yields records 48 and 49,
        // and start 72 yields none but still a successful reply.
        for (int i = start; i < qMin(50, start + args.value(2).toInt()); ++i)
            reply += QString("{2026-12-17 %1:00:00.000,%2,\"r%3\"}")
                         .arg(23 - i / 3, 2, 10, QChar('0'))
                         .arg(i % 2 ? 1001 : 2001)
                         .arg(i);
        return reply;
    }
    if (inner == "GET_EVENTLOG_TERM")
        return QStringLiteral("RES_GET_EVENTLOG_TERM{0}{4}");
    // Other requests succeed under their own name without arguments: "SET_EVENTLOG_TERM(6)" is
    // answered with "RES_SET_EVENTLOG_TERM{0}".
    const int open = inner.indexOf('(');
    return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
}

} // namespace

// Qt Test runs init and cleanup around each test and each data row, so bench, agent and model are
// new every time. The model reads the same data table that the actions write to, which is how the
// effect of an action becomes visible as rows.
class tst_EventLogActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void periodApplySearchesAndFetchesTheFirstPage();
    void failedBeginFetchesNothing();
    void pagingAsksForCountAtStart_data();
    void pagingAsksForCountAtStart();
    void malformedPageRequestsAreRefused_data();
    void malformedPageRequestsAreRefused();
    void staleHandleShowsTheErrorAndNoRows();
    void requestTemplateFailures_data();
    void requestTemplateFailures();
    void upsCountIsReadAtMostEveryFiveSeconds();
    void fileOutputsAndDeleteReportTheAgentsResult_data();
    void fileOutputsAndDeleteReportTheAgentsResult();
    void periodErrorCodes_data();
    void periodErrorCodes();
    void displayActionLeavesAShowingScreenAlone();
    void modelRows_data();
    void modelRows();

private:
    // Sends the run event for the action and returns the controller's verdict. Some tests ignore
    // it and judge by frames and commands instead.
    bool run(const char *action, const QString &data = QString());
    EventLogModel *model = nullptr;
    QTemporaryDir root{QStringLiteral("/tmp/vel-XXXXXX")};
};

void tst_EventLogActions::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_EventLogActions::init()
{
    QVERIFY(openBench());
    agent->setAnswer(searchAnswer);
    // Created after openBench because it is built on the bench's table.
    model = new EventLogModel(table.get(), this);
}

void tst_EventLogActions::cleanup()
{
    // Deleted before closeBench, so the model does not outlive the table it was built on.
    delete model;
    model = nullptr;
    closeBench();
}

bool tst_EventLogActions::run(const char *action, const QString &data)
{
    EventData event;
    event.target = SCREEN;
    event.value = data;
    // Lives on the stack and is passed by address, so it is valid only during the send call.
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("tst"), controller.get());
}

void tst_EventLogActions::periodApplySearchesAndFetchesTheFirstPage()
{
    run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD);
    const QList<QStringList> frames = agent->takeFrames();
    // Two frames, because the page request needs the handle that comes back in the reply to the
    // first one.
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).size(), 1);
    const QString begin = frames.at(0).first();
    QVERIFY2(begin.startsWith("EventLogComponent BEGIN_SEARCH_EVENTLOG("), qPrintable(begin));
    // The two times, and nothing more.
    QVERIFY2(begin.contains("2026-12-10") && begin.contains("2026-12-18"), qPrintable(begin));
    // One comma means exactly two arguments, so no further filter is sent along.
    QCOMPARE(begin.count(','), 1);
    // The first page is start 0 with 24 records, under the handle the agent has just given out.
    QCOMPARE(frames.at(1),
             QStringList{QString("EventLogComponent GET_SEARCH_EVENTLOG(%1,0,24)").arg(HANDLE)});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // Handle and total can be read before updateData; only the rows wait for it.
    QCOMPARE(model->searchHandle(), HANDLE);
    QCOMPARE(model->searchTotal(), 50);
    model->updateData();
    // One page, not the total of 50.
    QCOMPARE(model->rowCount(), 24);
}

void tst_EventLogActions::failedBeginFetchesNothing()
{
    // A successful search comes first, so that there are a handle and rows which the failed one
    // has to drop.
    run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD);
    agent->takeFrames();
    // Only the begin fails. A page request would still be answered, so a wrongly kept handle would
    // bring rows back.
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("BEGIN_") ? QStringLiteral("RES_BEGIN_SEARCH_EVENTLOG{-1}")
                                          : searchAnswer(inner);
    });
    takeTold();
    QVERIFY(!run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD));
    // A single frame: after the refused begin no page is requested.
    QCOMPARE(agent->takeFrames().size(), 1);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
    // The screen keeps no handle of the earlier search, nor its rows.
    QCOMPARE(model->searchHandle(), 0);
    model->updateData();
    QCOMPARE(model->rowCount(), 0);
}

void tst_EventLogActions::pagingAsksForCountAtStart_data()
{
    // value is the screen's order, count then start, while the request carries handle, start,
    // count. Only rows where the two differ show the swap: "24,48" becomes (300,48,24).
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstRecord");
    QTest::newRow("second page") << "24,24"
                                 << "GET_SEARCH_EVENTLOG(300,24,24)" << 24 << "r24";
    // Records 48 and 49 are all that is left of the 50.
    QTest::newRow("last of 50") << "24,48"
                                << "GET_SEARCH_EVENTLOG(300,48,24)" << 2 << "r48";
    // A start beyond the total is not an error: the request goes out and the page is empty.
    QTest::newRow("past the end") << "24,72"
                                  << "GET_SEARCH_EVENTLOG(300,72,24)" << 0 << "";
}

void tst_EventLogActions::pagingAsksForCountAtStart()
{
    QFETCH(QString, value);
    QFETCH(QString, request);
    QFETCH(int, rows);
    QFETCH(QString, firstRecord);
    // Opens the search that supplies handle 300; its frames and commands are drained so that only
    // the page action is compared.
    run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD);
    agent->takeFrames();
    takeTold();
    run("ACT_EVENTLOG_PAGE", value);
    QCOMPARE(agent->takeFrames(), QList<QStringList>{{"EventLogComponent " + request}});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    model->updateData();
    QCOMPARE(model->rowCount(), rows);
    // The content is the event's message text followed by the record's detail, so only its end
    // identifies the record. An empty page has no row to look at.
    if (rows > 0)
        QVERIFY(model->data(model->index(0), EventLogModel::ContentRole)
                    .toString()
                    .endsWith(firstRecord));
}

void tst_EventLogActions::malformedPageRequestsAreRefused_data()
{
    QTest::addColumn<QString>("value");
    // Covers a missing or empty part, a negative count or start, text, and a third part. The value
    // doubles as the row's name.
    for (const char *value : {"", "24", "24,", "24,-1", "-24,0", "x,y", "24,48,1"})
        QTest::newRow(value) << value;
}

void tst_EventLogActions::malformedPageRequestsAreRefused()
{
    QFETCH(QString, value);
    // With a search open, the refusal can only come from the value and not from a missing handle.
    run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD);
    agent->takeFrames();
    takeTold();
    QVERIFY(!run("ACT_EVENTLOG_PAGE", value));
    // The refusal happens before anything is sent, and no popup is shown for it.
    QVERIFY(agent->takeFrames().isEmpty());
    QVERIFY(takeTold().isEmpty());
}

void tst_EventLogActions::staleHandleShowsTheErrorAndNoRows()
{
    run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD);
    model->updateData();
    QCOMPARE(model->rowCount(), 24);
    takeTold();
    // The agent restarted: it holds no search under the handle any more.
    agent->setAnswer([](const QString &inner) {
        // Begin requests would still succeed; only the page request under the old handle fails.
        return inner.startsWith("GET_SEARCH_") ? QStringLiteral("RES_GET_SEARCH_EVENTLOG{-1}")
                                               : searchAnswer(inner);
    });
    QVERIFY(!run("ACT_EVENTLOG_PAGE", "24,24"));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
    // Clearing first makes the next update meaningful: rows would return if the failed page had
    // left the earlier records in the table.
    model->deleteData();
    model->updateData();
    QCOMPARE(model->rowCount(), 0);
}

void tst_EventLogActions::requestTemplateFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expectedTold");
    // Logged out and connection lost both lead to the agent list but in opposite order: the first
    // changes screen and then shows popup 21, the second shows popup 22 and then changes.
    const QStringList agentList{"CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"};
    QTest::newRow("accepted") << "" << QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_TOAST 0"};
    QTest::newRow("refused by the agent") << "-1" << QStringList{"CMD_ID_ERRORPOPUP 999"};
    // A blank reply fails without telling the user anything.
    QTest::newRow("busy adapter") << "empty" << QStringList{};
    QTest::newRow("logged out") << "commu -2" << (agentList + QStringList{"CMD_ID_ERRORPOPUP 21"});
    QTest::newRow("agent busy") << "commu -3" << QStringList{"CMD_ID_ERRORPOPUP 23"};
    QTest::newRow("connection lost")
        << "transport" << (QStringList{"CMD_ID_ERRORPOPUP 22"} + agentList);
}

// The option apply stands for every action built on the request template:
// only an accepted request changes the screen and confirms.
void tst_EventLogActions::requestTemplateFailures()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, expectedTold);
    // The failure text selects the fault. The "commu " prefix is 6 characters long, so mid(6)
    // turns "commu -3" into -3.
    if (failure == "-1")
        agent->setAnswer(
            [](const QString &) { return QStringLiteral("RES_SET_EVENTLOG_TERM{-1}"); });
    else if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else if (failure.startsWith("commu "))
        agent->setCommuError(failure.mid(6).toInt());
    // The apply takes the term from this item, so the 6 must reappear in the request.
    table->setDataClassVar("ITEM_EVENTLOG_TERM_SET", 6);
    run("ACT_EVENT_LOG_OPTION_APPLY");
    QCOMPARE(takeTold(), expectedTold);
    // What was sent is checked for the accepted row only; the other rows are about what the user
    // is told.
    if (failure.isEmpty())
        QCOMPARE(agent->takeSent(), QStringList{"SET_EVENTLOG_TERM(6)"});
}

void tst_EventLogActions::upsCountIsReadAtMostEveryFiveSeconds()
{
    // Declared before the action because the clock lambda holds a reference to it.
    qint64 now = 1000000;
    EventLogOptionDspAction action;
    // The action is set up by hand instead of being run through the controller, which gives the
    // test access to setClock and keeps the same object across runs.
    action.initParam(QLatin1String("ACT_EVENT_LOG_OPTION_DSP"), controller.get(), table.get(),
                     logon.get(), search.get());
    action.setClock([&now] { return now; });
    auto runOnce = [&] {
        AbstractAppData payload(ConvertUtils().convToVariant(EventData()));
        AbstractAppEvent event(QLatin1String("ACT_EVENT_LOG_OPTION_DSP"), EVT_ID_RUN, &payload,
                               QLatin1String("tst"), 1);
        action.execActionEvent(&event);
    };
    // Runs fall at 1000000, 1005000, 1005001 and 1010000. The first two cause no read, since 5000
    // is still within the limit. The third is 5001 after the first and reads; the fourth is 4999
    // after that read and does not.
    runOnce();
    now += 5000;
    runOnce();
    QCOMPARE(agent->takeUpsCountReads(), 0);
    now += 1;
    runOnce();
    now += 4999;
    runOnce();
    QCOMPARE(agent->takeUpsCountReads(), 1);
    // The limit concerns the UPS count alone: all four runs sent their request, and the term of 4
    // from the agent's reply is stored.
    QCOMPARE(agent->takeSent().size(), 4);
    QCOMPARE(table->getDataClassVar(QLatin1String("ITEM_EVENTLOG_TERM_GET")).toInt(), 4);
}

void tst_EventLogActions::fileOutputsAndDeleteReportTheAgentsResult_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("expectedTold");
    // The save request names the current locale, so the expected text is built at run time and
    // holds on machines with other settings.
    const QString save = "OutputLogController SAVE_EVENTLOG(\"" + QLocale().name() + "\")";
    const QString pdf = QStringLiteral("OutputLogController MAKE_PDF_EVENTLOG");
    const QString del = QStringLiteral("EventLogComponent DELETE_ALL_EVENTLOG");
    const QString change = "CMD_ID_CHANGE " + SCREEN;
    // A successful save tells the folder in the popup and then shows the event log screen.
    QTest::newRow("save") << "ACT_EVENT_LOG_SAVE"
                          << "RES_SAVE_EVENTLOG{0}" << save
                          << QStringList{"CMD_ID_ERRORPOPUP 54 (/Users/Shared/KAVEX/VYX/1.0) +box",
                                         change};
    // The screen change follows even when the save is refused; only the popup differs.
    QTest::newRow("save refused") << "ACT_EVENT_LOG_SAVE"
                                  << "RES_SAVE_EVENTLOG{-1}" << save
                                  << QStringList{"CMD_ID_ERRORPOPUP 60 +box", change};
    // Success is 0 alone: a positive result is reported like a negative one.
    QTest::newRow("save result 1")
        << "ACT_EVENT_LOG_SAVE"
        << "RES_SAVE_EVENTLOG{1}" << save << QStringList{"CMD_ID_ERRORPOPUP 60 +box", change};
    // A reply that is no answer is refused by the reply check.
    QTest::newRow("save unanswered") << "ACT_EVENT_LOG_SAVE"
                                     << "" << save << QStringList{"CMD_ID_ERRORPOPUP 23 +box"};
    // PDF output follows the same pattern as saving, with popup 61 in place of 60 for a refusal.
    QTest::newRow("pdf") << "ACT_EVENT_LOG_PDF"
                         << "RES_MAKE_PDF_EVENTLOG{0}" << pdf
                         << QStringList{"CMD_ID_ERRORPOPUP 54 (/Users/Shared/KAVEX/VYX/1.0) +box",
                                        change};
    QTest::newRow("pdf refused") << "ACT_EVENT_LOG_PDF"
                                 << "RES_MAKE_PDF_EVENTLOG{-1}" << pdf
                                 << QStringList{"CMD_ID_ERRORPOPUP 61 +box", change};
    // Deleting confirms with a toast and carries no box mark.
    QTest::newRow("delete") << "ACT_EVENT_LOG_DELETE"
                            << "RES_DELETE_ALL_EVENTLOG{0}" << del
                            << QStringList{"CMD_ID_TOAST 2", change};
    // Unlike a refused save, a refused delete does not change the screen.
    QTest::newRow("delete refused")
        << "ACT_EVENT_LOG_DELETE"
        << "RES_DELETE_ALL_EVENTLOG{-1}" << del << QStringList{"CMD_ID_ERRORPOPUP 999"};
}

void tst_EventLogActions::fileOutputsAndDeleteReportTheAgentsResult()
{
    QFETCH(QString, action);
    QFETCH(QString, reply);
    QFETCH(QString, request);
    QFETCH(QStringList, expectedTold);
    // Every request gets the same reply, so the row alone determines the outcome.
    agent->setAnswer([reply](const QString &) { return reply; });
    // The temporary Latin-1 bytes live until the end of this statement, which covers the whole
    // call.
    run(action.toLatin1().constData());
    // Exactly one frame with one request, whatever the agent answers.
    QCOMPARE(agent->takeFrames(), QList<QStringList>{{request}});
    QCOMPARE(takeTold(), expectedTold);
    // The progress box must be gone after failures too, or it would stay over the screen.
    QVERIFY(!progressBoxShown());
}

void tst_EventLogActions::periodErrorCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expectedTold");
    QTest::newRow("valid") << "0" << QStringList{};
    QTest::newRow("from after to") << "1" << QStringList{"CMD_ID_ERRORPOPUP 63"};
    QTest::newRow("empty field") << "2" << QStringList{"CMD_ID_ERRORPOPUP 64"};
    // An unlisted code still opens a popup, but with no message number after the command, hence
    // the trailing blank.
    QTest::newRow("unknown code") << "7" << QStringList{"CMD_ID_ERRORPOPUP "};
    // Text that is no number is treated like code 0: nothing is shown.
    QTest::newRow("no number") << "x" << QStringList{};
}

void tst_EventLogActions::periodErrorCodes()
{
    QFETCH(QString, code);
    QFETCH(QStringList, expectedTold);
    // The action returns false for every code, the valid one included, so success cannot be read
    // from the result.
    QVERIFY(!run("ACT_EVENT_LOG_PERIOD_DATE_APPLY_ERROR", code));
    QCOMPARE(takeTold(), expectedTold);
    QVERIFY(agent->takeFrames().isEmpty());
}

void tst_EventLogActions::displayActionLeavesAShowingScreenAlone()
{
    run("ACT_EVENT_LOG_DSP");
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // Marks the screen as already showing; the same action that changed to it a moment ago must
    // now refuse and tell nothing.
    table->dataClassMap.value(SCREEN)->displayed = true;
    QVERIFY(!run("ACT_EVENT_LOG_DSP"));
    QVERIFY(takeTold().isEmpty());
}

void tst_EventLogActions::modelRows_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("content");
    // An id without a message text gives an empty content, and the detail "x" is dropped with it.
    QTest::newRow("no pattern") << "{2026-12-17 10:00:00.000,9999,\"x\"}"
                                << "";
    // The expected text is built from the model's own message for 2001, so the row checks only
    // that the detail is appended.
    QTest::newRow("detail follows the text")
        << "{2026-12-17 10:00:00.000,2001,\"abc\"}" << EventLogModel::messageText(2001, "") + "abc";
}

void tst_EventLogActions::modelRows()
{
    QFETCH(QString, record);
    QFETCH(QString, content);
    // The record is returned for any page request, whatever range was asked for.
    agent->setAnswer([record](const QString &inner) {
        return inner.startsWith("GET_SEARCH_") ? "RES_GET_SEARCH_EVENTLOG{0}" + record
                                               : searchAnswer(inner);
    });
    run("ACT_EVENT_LOG_PERIOD_DATE_APPLY", PERIOD);
    model->updateData();
    // Updating twice must still leave one row, because an update replaces the rows instead of
    // adding to them.
    model->updateData();
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex row = model->index(0);
    // The milliseconds of the record are cut off for display.
    QCOMPARE(model->data(row, EventLogModel::DateRole).toString(), QString("2026-12-17 10:00:00"));
    QCOMPARE(model->data(row, EventLogModel::ContentRole).toString(), content);
    // The model answers its own roles only: the display role 0, the number after the last role and
    // a row past the end all give an invalid value.
    QVERIFY(!model->data(row, 0).isValid());
    QVERIFY(!model->data(row, EventLogModel::ContentRole + 1).isValid());
    QVERIFY(!model->data(model->index(1), EventLogModel::DateRole).isValid());
    QCOMPARE(model->roleNames().value(EventLogModel::DateRole), QByteArray("eventLogDate"));
    // Clears the rows at once, without waiting for an update.
    model->deleteData();
    QCOMPARE(model->rowCount(), 0);
}

// Supplies main; the moc output is included below because the class with Q_OBJECT is declared in
// this source file.
QTEST_MAIN(tst_EventLogActions)
#include "tst_eventlogactions.moc"
