// The log output component against fake log owners, a fake retarder and a
// clock driven by hand: collection in batches, the walk over empty days, the
// pause, terms and deletions, the saves, and the collection's own thread.

#include "LogOutputFixture.h"

#include "AddressBuilder.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "DeferredReply.h"
#include "EscapeSequence.h"
#include "LogDB.h"
#include "MessageGrammar.h"
#include "OutputCSVLogLine.h"
#include "OutputLogClock.h"
#include "OutputLogCollector.h"
#include "OutputLogController.h"
#include "OutputLogPaths.h"
#include "OutputLogger.h"
#include "SharedConstants.h"

#include <QProcess>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace LogOutputFixture;

namespace {

// Builds a bus address from the instance name alone. The fakes connect with it and Rig::sendNow
// names sender and receiver with it, so a command sent "from" a component carries the same form of
// address under which that component is connected.
Address named(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// The two times are separate members and nothing moves them but the test, so a step of the wall
// clock can be played without the monotonic time taking part, and the reverse. Neither is guarded
// by a lock: the collection thread may read them, so a test changes them only after the collection
// has been waited for.
class FakeClock : public OutputLogClock
{
public:
    QDateTime currentDateTime() const override { return wall; }
    long long nowMs() const override { return mono; }
    // The date must equal kToday, from which the records and file names are reckoned. The time of
    // day shows in the archive names the cases expect: 15:30 on 14 March 2017 gives
    // EventLogCSV201703141530.zip.
    QDateTime wall{QDate(2017, 3, 14), QTime(15, 30)};
    // The starting value has no meaning of its own; the cases only add to it, and it never goes
    // back.
    long long mono = 1000000;
};

// An aggregate, so a case lists records in braces. Data-log records give only time and UPS
// identifier and leave the id at 0; event records add the event number as the third value.
struct Record
{
    long long ms;
    std::string text; // UPS identifier or event detail
    long long id = 0;
};

// The time is taken as local time, the default of QDateTime, so a record lands on the calendar day
// that the case names whatever zone the machine runs in.
long long at(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toMSecsSinceEpoch();
}

// Tells the three search requests from the term and system information requests. The owner holds
// back only these, so a term asked for on the test's own thread is still answered while a search
// is held. With start position 0, rfind can match only at the beginning of the text.
bool isSearch(const std::string &request)
{
    for (const char *prefix : {"BEGIN_SEARCH_", "GET_SEARCH_", "END_SEARCH_"}) {
        if (request.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// A log owner: answers the term, the search requests and (as the UPS
// controller) the system UPS information, and records every request with
// the thread it came on. Held, it keeps a search waiting until released.
class FakeOwner : public Receivable
{
public:
    // The longest a held search waits: a caller that waited for it would
    // see the search go on, and the test fail rather than hang.
    static constexpr int HOLD_MS = 10000;

    // The flag picks the log this owner speaks for: true answers the DATALOG requests, false the
    // EVENTLOG ones. Connecting comes in the body, when the mutex and the lists that receive()
    // uses are already built.
    FakeOwner(const std::string &address, bool data) : address(address), data(data)
    {
        bus.connect(named(address), this);
    }
    // Leaves the bus under the same name before the members go, so no later request is routed to
    // an owner that is being destroyed.
    ~FakeOwner() override { bus.disconnect(named(address), this); }

    // Runs on the thread of whoever calls over the bus. The request is noted first, under the
    // lock; a held search then waits; the answer is made after the lock is given up. The records,
    // the term and the failure count are therefore read without the lock, which is why a test
    // changes them only while the collection is idle.
    CommunicationData receive(CommunicationData message) override
    {
        const std::string text = message.getMessage();
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Text and thread are added together under one lock, so the same index in both lists
            // speaks of the same request. seen() and searchedOnlyOffThread() rely on that.
            requests.push_back(text);
            threads.push_back(std::this_thread::get_id());
            // The request is already in the list when the wait begins, so seen() also shows a
            // search that is still held. The wait gives up the mutex, which lets the test call
            // holding() or release() meanwhile. If nobody releases it, the search goes on after
            // HOLD_MS and waiting turns false, so a later holding() check fails.
            if (held && isSearch(text)) {
                waiting = true;
                changed.notify_all();
                changed.wait_for(lock, std::chrono::milliseconds(HOLD_MS),
                                 [this] { return !held; });
                waiting = false;
            }
        }
        const std::string upper = data ? "DATALOG" : "EVENTLOG";
        // The term is told in weeks: 1 makes the controller report 7 days, 15 makes 105. The text
        // is compared whole, not by its prefix, and the data log's answer carries two further
        // numbers in the same braces.
        if (text == "GET_" + upper + "_TERM")
            return CommunicationData(
                data ? "RES_GET_DATALOG_TERM{0}{" + std::to_string(weeks) + ",60,30}"
                     : "RES_GET_EVENTLOG_TERM{0}{" + std::to_string(weeks) + "}");
        std::vector<parameter> values;
        std::vector<char> area;
        // The text after the command name must parse as two times. A request that does not parse
        // falls through the branches below and ends as UNKNOWN_COMMAND.
        const std::string begin = "BEGIN_SEARCH_" + upper + "_ASC";
        if (text.rfind(begin, 0) == 0 &&
            parseRecordLine(text.substr(begin.size()), "(%t,%t)", &values, &area)) {
            // The search takes a copy of the matching records now. A record added afterwards is
            // not seen by later fetches of this search, only by the next BEGIN, just as the cases
            // about records written late need it.
            found.clear();
            for (const Record &record : records) {
                // The start belongs to the range and the end does not. A record at 2017-03-08
                // 00:00:00.000 is found by the search that starts there and not by the one for the
                // 7th that ends there, so searches of neighbouring days never share a record.
                if (record.ms >= values[0].value.number && record.ms < values[1].value.number)
                    found.push_back(record);
            }
            // Result 0, then the handle, then the number of records found. The handle is 7 for
            // each search, so the expected requests can name it. For 120 records the answer ends
            // in {0}{7}{120}, and from that count come the fetches of 50, 50 and 20.
            return CommunicationData("RES_" + begin + "{0}{7}{" + std::to_string(found.size()) +
                                     "}");
        }
        const std::string get = "GET_SEARCH_" + upper;
        if (text.rfind(get, 0) == 0 &&
            parseRecordLine(text.substr(get.size()), "(%n,%n,%n)", &values, &area)) {
            // Fails as many fetches as the test asked for and counts down. The result list is left
            // as it is, so the same batch can be fetched again with the same content once the
            // count has reached 0.
            if (failGets > 0) {
                --failGets;
                return CommunicationData("RES_" + get + "{-1}");
            }
            std::string reply = "RES_" + get + "{0}";
            const long long offset = values[1].value.number;
            // The three numbers are handle, offset and count; the handle is not looked at. The
            // second bound cuts the batch at the end of the list: offset 100 and count 50 over 120
            // records give 20 rows, and an offset past the end gives a result of 0 with no rows.
            for (long long i = offset;
                 i < offset + values[2].value.number && i < static_cast<long long>(found.size());
                 ++i) {
                const Record &r = found[size_t(i)];
                reply += "{" + recordTimeText(r.ms) + ",";
                // A data-log row holds the time, the encoded UPS identifier and nine values that
                // are the same for every record; an event row holds the time, the event number and
                // the encoded text.
                reply +=
                    data ? EscapeSequence::encode(r.text) + ",1000,1000,600,600,20,250,30,270,100"
                         : std::to_string(r.id) + "," + EscapeSequence::encode(r.text);
                reply += "}";
            }
            return CommunicationData(reply);
        }
        // Succeeds for any handle and leaves the result list alone; the next BEGIN replaces it.
        if (text.rfind("END_SEARCH_" + upper, 0) == 0)
            return CommunicationData("RES_END_SEARCH_" + upper + "{0}");
        // Only "UPS1" is known. Any other name gets -1, which is how a case makes a system
        // information save fail. The first value holds a comma on purpose, so that the saved CSV
        // line can show whether its fields are quoted.
        if (text.rfind("GET_SYSTEM_UPS_INFO", 0) == 0) {
            if (text != "GET_SYSTEM_UPS_INFO(\"UPS1\")")
                return CommunicationData("RES_GET_SYSTEM_UPS_INFO{-1}");
            return CommunicationData("RES_GET_SYSTEM_UPS_INFO{0}{\"Model, 1500\",\"S1\",\"2020\","
                                     "\"1\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"a\"}");
        }
        return CommunicationData("UNKNOWN_COMMAND");
    }

    // Hands over the requests noted so far and empties the list, so that the next check sees only
    // what came afterwards. The threads are cleared in the same lock, as the two lists have to
    // keep the same length.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> taken;
        taken.swap(requests);
        threads.clear();
        return taken;
    }
    // The requests so far that start with prefix, and their threads.
    std::vector<std::pair<std::string, std::thread::id>> seen(const char *prefix)
    {
        // Unlike take(), this leaves the list as it is, so the same requests can be looked at
        // again or waited for in a loop.
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::pair<std::string, std::thread::id>> kept;
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].rfind(prefix, 0) == 0)
                kept.emplace_back(requests[i], threads[i]);
        }
        return kept;
    }
    // The searches asked so far came on one thread, and not on thread.
    bool searchedOnlyOffThread(std::thread::id thread)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A default thread id stands for no thread, so it marks that no search has been met yet.
        // The first search sets it, and a later one from another thread ends the check. With no
        // search in the list the result is true, so callers that need proof also check that a
        // search was made.
        std::thread::id searcher;
        for (size_t i = 0; i < requests.size(); ++i) {
            if (!isSearch(requests[i]))
                continue;
            if (threads[i] == thread || (searcher != std::thread::id() && threads[i] != searcher))
                return false;
            searcher = threads[i];
        }
        return true;
    }

    // Takes effect with the next search request. It has to be called while the collection is idle
    // if a case needs to know which search will be the held one.
    void hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = true;
    }
    // True once a search waits in the owner.
    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns false when no search has come within HOLD_MS, so a case whose step never
        // searches fails here and does not hang.
        return changed.wait_for(lock, std::chrono::milliseconds(HOLD_MS),
                                [this] { return waiting; });
    }
    // Looks once and does not wait. True means that the search is still unanswered at this moment,
    // so whatever the test has received by then cannot have waited for that search.
    bool holding()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return waiting;
    }
    // The flag changes under the mutex that the waiting search checks it with, so the wake-up
    // cannot be lost between its check and its wait.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
        changed.notify_all();
    }

    Communication bus;
    std::string address;
    bool data;
    // Changed by the test only while the collection is idle.
    int weeks = 1;
    // The number of coming fetches to answer with -1. It counts down by itself, so a case sets it
    // once.
    int failGets = 0;
    std::vector<Record> records;
    // The result of the last BEGIN, from which the fetches are cut. The fake keeps one result
    // list, so it serves one search at a time.
    std::vector<Record> found;

private:
    // Guards the request and thread lists and the two flags. It does not cover the records, the
    // term or the failure count.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> requests;
    std::vector<std::thread::id> threads;
    bool held = false;
    bool waiting = false;
};

// Stands in for a neighbour whose reply does not matter in detail: each message gets the same
// fixed answer. The requests are noted without a lock, so the list is to be read only while nobody
// is calling the component.
class FakeComponent : public Receivable
{
public:
    FakeComponent(const std::string &address, std::string answer)
        : address(address), answer(std::move(answer))
    {
        bus.connect(named(address), this);
    }
    ~FakeComponent() override { bus.disconnect(named(address), this); }
    CommunicationData receive(CommunicationData message) override
    {
        requests.push_back(message.getMessage());
        return CommunicationData(answer);
    }
    Communication bus;
    std::string address;
    std::string answer;
    std::vector<std::string> requests;
};

// The component with its neighbours; commands are sent as the named sender.
// Each call waits for the collection work it posted, so the collection's
// state and the clock are touched only while the collection thread is idle.
struct Rig
{
    // The two names are the ones under which the controller looks for the owners of the data log
    // and the event log. The controller itself is not built here, so that a case can first set
    // records, terms and the wall clock, all of which the start may already use.
    Rig() : dataOwner("UPSController", true), eventOwner("EventLogComponent", false) {}

    void start()
    {
        // The bus, the language callback and the clock are members of the rig, and the controller
        // keeps using them after this call. The callback only notes each language, which shows
        // whether a save got as far as choosing one.
        controller = std::make_unique<OutputLogController>(
            &bus, [this](const QString &language) { languages << language; }, &clock);
        controller->waitForCollection();
    }
    std::string send(const std::string &from, const std::string &command)
    {
        // The reply is taken before the wait, so it is the answer the command got at once, not a
        // result of the work it posted. After the return, the posted collection work is done and
        // records and clock may be changed again.
        const std::string reply = sendNow(from, command);
        controller->waitForCollection();
        return reply;
    }
    // The reply only, the collection may still be working.
    std::string sendNow(const std::string &from, const std::string &command)
    {
        CommunicationData reply;
        // The first address is the sender. The controller decides by it whether to take a command,
        // so a case about refused commands varies only this name.
        bus.call(named(from), named("OutputLogController"), CommunicationData(command), &reply);
        return reply.getMessage();
    }
    // Sends what the retarder sends when the data log's delay has run out. The event log has no
    // such shortcut: those cases send INTERNAL_OUTPUT_EVENT_LOG themselves.
    std::string step() { return send("RetarderController", "INTERNAL_OUTPUT_DATA_LOG"); }
    // Runs one data-log pass by calling the controller directly, without the bus. The cases use it
    // where a pass is wanted at once: after catching up, step() is expected to stay quiet until
    // the pause is over, while this call is expected to search again with the monotonic time
    // unmoved.
    void dataSeq()
    {
        controller->outputDataLogSeq();
        controller->waitForCollection();
    }

    Communication bus;
    FakeClock clock;
    FakeOwner dataOwner;
    FakeOwner eventOwner;
    FakeComponent retarder{"RetarderController", "OK"};
    // The host name and system name here turn up again in the line that savesSystemInformation()
    // expects.
    FakeComponent os{"OSController", "RES_GET_SYSTEM_PC_INFO{0}{\"host\",\"Debian 12\"}"};
    QStringList languages;
    // Declared last so that it is destroyed first: members go in reverse order, and the bus, the
    // clock, the owners and the language list must outlive the controller and its collection
    // thread.
    std::unique_ptr<OutputLogController> controller;
};

// The name of a complete day, such as DataLog20170314.csv. A day still being written ends in
// _tmp.csv instead, so looking for this name also tells that the day has been completed.
QString dayFile(const QString &folder, const QString &prefix, const QDate &day)
{
    return folder + QLatin1Char('/') + prefix + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".csv");
}

QString dataFolder()
{
    return QString::fromStdString(OutputLogPaths::getCsvDataLogFilePath());
}

QString eventFolder()
{
    return QString::fromStdString(OutputLogPaths::getCsvEventLogFilePath());
}

// Filters a list already taken from an owner and keeps its order, so the result can be compared
// with the exact sequence of searches that a case expects.
std::vector<std::string> filtered(const std::vector<std::string> &requests, const char *prefix)
{
    std::vector<std::string> kept;
    for (const std::string &request : requests) {
        if (request.rfind(prefix, 0) == 0)
            kept.push_back(request);
    }
    return kept;
}

// Has to stay the date FakeClock starts with. Day files, terms and expected names are counted from
// here.
const QDate kToday(2017, 3, 14);

} // namespace

class TestOutputLogController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startArmsBothSteps();
    void fetchesInBatches();
    void failedBatchIsFetchedAgain();
    void batchThatKeepsFailingIsSkipped();
    void recordsOfOneMillisecondAllReachTheDayFile();
    void recordsStampedBeforeTheLastAreCopiedOnce();
    void recordsOfTheDayBeforeAfterAStepBackOverMidnight();
    void copiesFollowTheRecordsOverClockSteps_data();
    void copiesFollowTheRecordsOverClockSteps();
    void stepBackLeavesNoDayBehindByMoreThanAPause_data();
    void stepBackLeavesNoDayBehindByMoreThanAPause();
    void walksOverEmptyDays();
    void searchTimes_data();
    void searchTimes();
    void walkEndsPastTheEndDate();
    void pausesAfterCatchingUp();
    void startKeepsFilesOfTheTerm_data();
    void startKeepsFilesOfTheTerm();
    void termChangePrunes();
    void internalCommandsCheckTheSender_data();
    void internalCommandsCheckTheSender();
    void unknownCommandGetsEmptyReply();
    void dateChangeCompletesTheDay();
    void savesEventLogInTheLanguage();
    void savesSystemInformation();
    void makesThePdfOfTheLog_data();
    void makesThePdfOfTheLog();
    void savesOfAClosedConsoleAreDropped();
    void heldCollectionHoldsNoCommand_data();
    void heldCollectionHoldsNoCommand();
};

// Qt Test calls this before each test function and also before each row of a data-driven one, so
// no row finds day files, settings or archives of the row before.
void TestOutputLogController::init()
{
    useRoot();
    // Each case starts from empty folders.
    QDir(root()).removeRecursively();
    // Removing the tree took the root folder as well, so it is made again for the files the cases
    // write before the controller starts.
    QDir().mkpath(root());
}

void TestOutputLogController::startArmsBothSteps()
{
    Rig rig;
    rig.start();
    // The order counts here: the data log is armed first with 60 s, then the event log with 180 s.
    QCOMPARE(rig.retarder.requests,
             (std::vector<std::string>{
                 "SET_RETARD(OutputLogController,60000,\"INTERNAL_OUTPUT_DATA_LOG\")",
                 "SET_RETARD(OutputLogController,180000,\"INTERNAL_OUTPUT_EVENT_LOG\")"}));
    QCOMPARE(rig.controller->dataLogTermDays(), 7);
    // One week back from the 14th is the 7th, and the 14th itself belongs to the range, so a term
    // of 7 days is walked as eight days.
    QCOMPARE(rig.controller->dataLogCollector()->getStartDate(), std::string("2017-03-07"));
    QCOMPARE(rig.controller->dataLogCollector()->getEndDate(), std::string("2017-03-14"));
    QCOMPARE(rig.step(), std::string("OK"));
    // Two requests came from the start; the third shows that a step arms the next one. Without it
    // the collection would stop after its first step.
    QCOMPARE(rig.retarder.requests.size(), size_t(3));
}

void TestOutputLogController::fetchesInBatches()
{
    Rig rig;
    // One record a second from 10:00:00 to 10:01:59, which is more than two batches of 50 and
    // leaves a short third one.
    for (int i = 0; i < 120; ++i)
        rig.dataOwner.records.push_back({at(QDate(2017, 3, 7), QTime(10, 0).addSecs(i)), "UPS1"});
    rig.start();
    rig.dataOwner.take();

    // The first step only opens the search and learns the count; nothing is fetched until the next
    // step.
    rig.step();
    QCOMPARE(filtered(rig.dataOwner.take(), "BEGIN"),
             (std::vector<std::string>{"BEGIN_SEARCH_DATALOG_ASC(2017-03-07 00:00:00.000,"
                                       "2017-03-08 00:00:00.000)"}));
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_SEARCHING);
    rig.step();
    rig.step();
    QCOMPARE(rig.dataOwner.take(), (std::vector<std::string>{"GET_SEARCH_DATALOG(7,0,50)",
                                                             "GET_SEARCH_DATALOG(7,50,50)"}));
    // The step that ends the day goes on with the days after it in the pass,
    // all empty here: the walk is up to date.
    rig.step();
    // The third fetch asks for 20, the rest of the 120, and not for a full 50. The search is
    // closed before the next day's is opened, hence the check on the first two requests and then
    // on the first BEGIN.
    const std::vector<std::string> last = rig.dataOwner.take();
    QCOMPARE(std::vector<std::string>(last.begin(), last.begin() + 2),
             (std::vector<std::string>{"GET_SEARCH_DATALOG(7,100,20)", "END_SEARCH_DATALOG(7)"}));
    QCOMPARE(filtered(last, "BEGIN").front(),
             std::string("BEGIN_SEARCH_DATALOG_ASC(2017-03-08 00:00:00.000,"
                         "2017-03-09 00:00:00.000)"));
    // In the next check the key is compared as text. That works because the fields run from year
    // to millisecond with fixed widths, so the order of the texts is the order of the times.
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_LATEST);
    // The empty days walked over count as complete.
    QVERIFY2(rig.controller->dataLogCollector()->getLastWriteKey() > "2017-03-07 10:01:59.000",
             rig.controller->dataLogCollector()->getLastWriteKey().c_str());
    QCOMPARE(rig.controller->dataLogCollector()->dayLog("2017-03-07")->getLineCount(), 120LL);
}

void TestOutputLogController::failedBatchIsFetchedAgain()
{
    Rig rig;
    for (int i = 0; i < 120; ++i)
        rig.dataOwner.records.push_back({at(QDate(2017, 3, 7), QTime(10, 0).addSecs(i)), "UPS1"});
    rig.start();
    // The first step opens the search and the second fetches records 0 to 49, so the failure set
    // up next hits the batch at offset 50.
    rig.step();
    rig.step();
    rig.dataOwner.failGets = 1;
    rig.dataOwner.take();
    rig.step();
    // The failed fetch moves nothing on: the count stays at 50, and the next step has to ask for
    // offset 50 again.
    QCOMPARE(rig.controller->dataLogInfo().readCount, 50LL);
    rig.step();
    rig.step();
    const std::vector<std::string> taken = rig.dataOwner.take();
    QCOMPARE(std::vector<std::string>(taken.begin(), taken.begin() + 4),
             (std::vector<std::string>{"GET_SEARCH_DATALOG(7,50,50)", "GET_SEARCH_DATALOG(7,50,50)",
                                       "GET_SEARCH_DATALOG(7,100,20)", "END_SEARCH_DATALOG(7)"}));
    // Exactly 120 lines: the repeated fetch neither lost the batch nor wrote one twice.
    QCOMPARE(rig.controller->dataLogCollector()->dayLog("2017-03-07")->getLineCount(), 120LL);
}

void TestOutputLogController::batchThatKeepsFailingIsSkipped()
{
    Rig rig;
    for (int i = 0; i < 120; ++i)
        rig.dataOwner.records.push_back({at(QDate(2017, 3, 7), QTime(10, 0).addSecs(i)), "UPS1"});
    rig.start();
    rig.step(); // opens the search
    rig.dataOwner.failGets = OutputLogController::MAX_FAILED_TRIES;
    // Drops what the event owner was asked during the start, so that only an event reported from
    // here on can be found.
    rig.eventOwner.take();
    // Runs one try fewer than the limit. The batch must still be pending after each of them, with
    // no record counted as read.
    for (int i = 1; i < OutputLogController::MAX_FAILED_TRIES; ++i) {
        rig.step();
        QCOMPARE(rig.controller->dataLogInfo().readCount, 0LL);
    }
    // An event would have been handed to this thread before the wait ended.
    QCoreApplication::processEvents();
    QVERIFY(rig.eventOwner.seen("EVENTLOG(").empty());
    // The last allowed failure. The read count now jumps from 0 to 50 although no record was
    // copied: the batch has been stepped over.
    rig.step();
    // Given up: reported once as an event, and the collection goes on.
    QCOMPARE(rig.controller->dataLogInfo().readCount, 50LL);
    // The event is sent from this thread, the one the bus commands come on;
    // the searches from the collection's own.
    QTRY_VERIFY(!rig.eventOwner.seen("EVENTLOG(").empty());
    // Lets a second report arrive, if there were one, before the number of events is checked.
    // Without this the count of one would prove little.
    QCoreApplication::processEvents();
    const auto events = rig.eventOwner.seen("EVENTLOG(");
    QCOMPARE(events.size(), size_t(1));
    QVERIFY2(events.front().first.rfind("EVENTLOG(3027,\"DataLog: batch at 0", 0) == 0,
             events.front().first.c_str());
    QVERIFY(events.front().second == std::this_thread::get_id());
    QVERIFY(rig.dataOwner.searchedOnlyOffThread(std::this_thread::get_id()));
    // These two steps fetch the batches at 50 and at 100. With the first 50 records given up, 120
    // - 50 = 70 lines remain in the day file.
    rig.step();
    rig.step();
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_LATEST);
    QCOMPARE(rig.controller->dataLogCollector()->dayLog("2017-03-07")->getLineCount(), 70LL);
}

void TestOutputLogController::recordsOfOneMillisecondAllReachTheDayFile()
{
    Rig rig;
    const long long ms = at(QDate(2017, 3, 7), QTime(10, 0, 0, 250));
    // Three records share one stamp and a fourth follows a millisecond later. A copy that told
    // records apart by their time alone would keep one of the three, so all four lines are
    // expected.
    rig.eventOwner.records = {
        {ms, "first", 2001}, {ms, "second", 1047}, {ms, "third", 3001}, {ms + 1, "later", 1001}};
    rig.start();
    for (int i = 0; i < 3; ++i)
        rig.send("RetarderController", "INTERNAL_OUTPUT_EVENT_LOG");
    QCOMPARE(rig.controller->eventLogInfo().state, OUTPUTLOG_STATE_LATEST);
    QCOMPARE(rig.controller->eventLogCollector()->dayLog("2017-03-07")->getLineCount(), 4LL);
}

// The clock set back: a record written later but stamped before the last
// one copied still reaches the day file, and every record does so once.
void TestOutputLogController::recordsStampedBeforeTheLastAreCopiedOnce()
{
    Rig rig;
    const QDate day(2017, 3, 14);
    // The last stamp copied will be 10:05. Of the two records added later, 10:02 lies before it
    // and 10:06 after it.
    rig.eventOwner.records = {{at(day, QTime(10, 0)), "a", 2001},
                              {at(day, QTime(10, 5)), "b", 1001}};
    rig.start();
    // More steps than the walk needs. The clock stands still here, so once the log is up to date
    // the remaining steps fall into the pause.
    const auto drain = [&] {
        for (int i = 0; i < 12; ++i)
            rig.send("RetarderController", "INTERNAL_OUTPUT_EVENT_LOG");
    };
    drain();
    const OutputLog *log = rig.controller->eventLogCollector()->dayLog("2017-03-14");
    QCOMPARE(log->getLineCount(), 2LL);
    rig.eventOwner.records.push_back({at(day, QTime(10, 2)), "set back", 1002});
    rig.eventOwner.records.push_back({at(day, QTime(10, 6)), "after", 1003});
    // An hour is well past the pause, so the next drain searches the day again. The wall clock
    // stays where it was; only the record's stamp is out of order.
    rig.clock.mono += 3600000;
    drain();
    QCOMPARE(log->getLineCount(), 4LL);
    // A further search of the same day finds all four records again and must add none of them.
    rig.clock.mono += 3600000;
    drain();
    QCOMPARE(log->getLineCount(), 4LL);
    const QByteArray bytes = readFile(QString::fromStdString(log->getFilePath()));
    // The day file is UTF-16 behind a two-byte mark, so the text starts at byte 2 and has (size -
    // 2) / 2 characters. The count of lines alone could hide one record lost and another written
    // twice, so the texts are counted as well.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QCOMPARE(text.count("set back"), 1);
    QCOMPARE(text.count("after"), 1);
}

// The clock set back over midnight: records stamped on the day before,
// whose file was complete, are added to that file, each once.
void TestOutputLogController::recordsOfTheDayBeforeAfterAStepBackOverMidnight()
{
    Rig rig;
    const QDate before(2017, 3, 13);
    const QDate day(2017, 3, 14);
    rig.eventOwner.records = {{at(before, QTime(23, 59)), "last of the day", 2001},
                              {at(day, QTime(0, 0, 10)), "after midnight", 1001}};
    rig.start();
    // Each step past the pause that follows a search.
    const auto drain = [&] {
        for (int i = 0; i < 12; ++i) {
            // Moves past the pause before each step, so no step of the drain is skipped for having
            // come too early.
            rig.clock.mono += OutputLogController::PAUSE_MS + 1;
            rig.send("RetarderController", "INTERNAL_OUTPUT_EVENT_LOG");
        }
    };
    drain();
    // The pointers are taken once and read again after the later drains, so the checks follow the
    // same two day objects while the collection goes on.
    const OutputLog *complete = rig.controller->eventLogCollector()->dayLog("2017-03-13");
    const OutputLog *open = rig.controller->eventLogCollector()->dayLog("2017-03-14");
    QVERIFY(complete->getExist());
    QCOMPARE(complete->getLineCount(), 1LL);
    QCOMPARE(open->getLineCount(), 1LL);
    // The first record belongs to the 13th, whose file already has its final name, and the second
    // to the open 14th. Each must grow its own day by one line.
    rig.eventOwner.records.push_back({at(before, QTime(23, 59, 30)), "set back", 1002});
    rig.eventOwner.records.push_back({at(day, QTime(0, 0, 40)), "again after", 1003});
    // The first round copies the two late records; the second searches again and must leave both
    // files at two lines.
    for (int round = 0; round < 2; ++round) {
        drain();
        QCOMPARE(complete->getLineCount(), 2LL);
        QCOMPARE(open->getLineCount(), 2LL);
    }
    const QByteArray bytes = readFile(QString::fromStdString(complete->getFilePath()));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QCOMPARE(text.count("set back"), 1);
    QCOMPARE(text.count("last of the day"), 1);
}

void TestOutputLogController::copiesFollowTheRecordsOverClockSteps_data()
{
    // Each step: "clock <time>" sets the wall clock, "record <time>" writes a
    // data-log record stamped then, "copy" runs the collection until it has
    // caught up, "search" runs one search after the pause to its end,
    // "writing search" runs one pass whose steps each follow a record of the
    // current minute, "restart" builds the component anew over the same
    // folder, "kept <day>" checks that the day's complete copy is there,
    // "copied <time>" that the record stamped then is in its day's copy once.
    QTest::addColumn<QStringList>("steps");
    // The clock goes from 00:01 on the 15th back to 23:59:30 on the 14th, and midnight then comes
    // a second time. The 14th has been completed once by then, still has to take records stamped
    // 23:59:40 to 23:59:59, and the 15th goes on afterwards.
    QTest::newRow("back over midnight, midnight crossed twice")
        << QStringList{"clock 2017-03-14 23:58:00",
                       "record 2017-03-14 23:57:00",
                       "copy",
                       "clock 2017-03-15 00:01:00",
                       "record 2017-03-15 00:00:30",
                       "copy",
                       "kept 2017-03-14",
                       "clock 2017-03-14 23:59:30",
                       "record 2017-03-14 23:59:40",
                       "record 2017-03-14 23:59:50",
                       "copy",
                       "record 2017-03-14 23:59:59",
                       "clock 2017-03-15 00:00:10",
                       "record 2017-03-15 00:00:20",
                       "clock 2017-03-15 00:03:00",
                       "record 2017-03-15 00:02:30",
                       "copy",
                       "copy"};
    // From the 16th back to the 14th, then forward day by day. The complete copies of the 14th and
    // 15th have to stay although the current date is now before or on them, and the 16th is
    // completed only when the clock reaches the 17th.
    QTest::newRow("back two days") << QStringList{"clock 2017-03-14 10:00:00",
                                                  "record 2017-03-14 09:00:00",
                                                  "copy",
                                                  "clock 2017-03-15 10:00:00",
                                                  "record 2017-03-15 09:00:00",
                                                  "copy",
                                                  "clock 2017-03-16 10:00:00",
                                                  "record 2017-03-16 09:00:00",
                                                  "copy",
                                                  "clock 2017-03-14 11:00:00",
                                                  "record 2017-03-14 10:30:00",
                                                  "copy",
                                                  "kept 2017-03-15",
                                                  "kept 2017-03-14",
                                                  "clock 2017-03-15 12:00:00",
                                                  "record 2017-03-15 11:00:00",
                                                  "copy",
                                                  "kept 2017-03-15",
                                                  "clock 2017-03-16 12:00:00",
                                                  "record 2017-03-16 11:30:00",
                                                  "copy",
                                                  "clock 2017-03-17 00:30:00",
                                                  "copy",
                                                  "kept 2017-03-16"};
    // The record of 00:00:40 is written on the 15th but not yet copied when the clock returns to
    // the 14th. It then lies on a day after the current date, and a single search has to reach it
    // all the same.
    QTest::newRow("a later record just before a step back over midnight")
        << QStringList{"clock 2017-03-14 23:59:00",
                       "record 2017-03-14 23:58:30",
                       "copy",
                       "clock 2017-03-15 00:00:30",
                       "record 2017-03-15 00:00:20",
                       "copy",
                       "record 2017-03-15 00:00:40",
                       "clock 2017-03-14 23:59:30",
                       "search",
                       "copied 2017-03-15 00:00:40",
                       "record 2017-03-14 23:59:40",
                       "search",
                       "copied 2017-03-14 23:59:40",
                       "copied 2017-03-15 00:00:40",
                       "clock 2017-03-15 00:01:00",
                       "record 2017-03-15 00:00:50",
                       "copy"};
    // Here no step ever ran while the clock showed the 15th, so nothing but the record itself
    // tells that this day has begun. It must be found by one search from the 14th and still be
    // there when the 15th is completed.
    QTest::newRow("a later record no step saw, then a step back over midnight")
        << QStringList{"clock 2017-03-14 23:59:00",
                       "record 2017-03-14 23:58:30",
                       "copy",
                       "record 2017-03-15 00:00:02",
                       "clock 2017-03-14 23:59:50",
                       "search",
                       "copied 2017-03-15 00:00:02",
                       "record 2017-03-14 23:59:55",
                       "search",
                       "copied 2017-03-14 23:59:55",
                       "record 2017-03-14 23:59:58",
                       "clock 2017-03-15 00:01:00",
                       "record 2017-03-15 00:00:30",
                       "copy",
                       "copied 2017-03-15 00:00:02",
                       "clock 2017-03-16 00:00:30",
                       "copy",
                       "kept 2017-03-15"};
    // The uncopied record of the 16th is two days ahead after the step back, with the 15th empty
    // between them. One search from the 14th has to cross that gap, and the finished file of the
    // 14th must not go.
    QTest::newRow("a later record just before a step back of two days")
        << QStringList{"clock 2017-03-14 10:00:00",
                       "record 2017-03-14 09:00:00",
                       "copy",
                       "clock 2017-03-16 10:00:00",
                       "record 2017-03-16 09:00:00",
                       "copy",
                       "record 2017-03-16 09:30:00",
                       "clock 2017-03-14 11:00:00",
                       "search",
                       "copied 2017-03-16 09:30:00",
                       "kept 2017-03-14",
                       "clock 2017-03-16 12:00:00",
                       "record 2017-03-16 11:00:00",
                       "copy"};
    // A pass does not stop at the current day, whose data log writes a record
    // at every step: the later day's record is copied within it.
    QTest::newRow("a later record just before a step back of two days, the current day writing")
        << QStringList{"clock 2017-03-14 10:00:00",
                       "record 2017-03-14 09:00:00",
                       "copy",
                       "clock 2017-03-16 10:00:00",
                       "record 2017-03-16 09:00:00",
                       "copy",
                       "record 2017-03-16 09:30:00",
                       "clock 2017-03-14 11:00:00",
                       "writing search",
                       "copied 2017-03-16 09:30:00",
                       "writing search",
                       "kept 2017-03-14",
                       "clock 2017-03-16 12:00:00",
                       "record 2017-03-16 11:00:00",
                       "copy"};
    // The component built anew knows only what lies in the folder, where the 15th is already open.
    // The clock then goes back behind that day.
    QTest::newRow("restart on the later day, then back 90 s")
        << QStringList{"clock 2017-03-14 23:59:00",
                       "record 2017-03-14 23:58:00",
                       "copy",
                       "clock 2017-03-15 00:00:30",
                       "record 2017-03-15 00:00:10",
                       "copy",
                       "restart",
                       "copy",
                       "clock 2017-03-14 23:59:00",
                       "record 2017-03-14 23:59:10",
                       "record 2017-03-14 23:59:20",
                       "copy",
                       "clock 2017-03-15 00:01:00",
                       "record 2017-03-15 00:00:50",
                       "copy"};
}

// Whatever the clock did, every record reaches the copy of its day once,
// and a step back removes no copy.
void TestOutputLogController::copiesFollowTheRecordsOverClockSteps()
{
    QFETCH(QStringList, steps);
    // Whole seconds, the form in which the steps are written and in which the stamps are looked up
    // in the copied text.
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    Rig rig;
    rig.start();
    // Looks for the complete file first and then for the open _tmp.csv one, so a check holds in
    // whichever state the day is. Fewer than two bytes cannot even hold the leading mark and count
    // as an empty copy.
    const auto copyOf = [](const QDate &day) {
        QString path = dayFile(dataFolder(), "DataLog", day);
        if (!QFile::exists(path))
            path.replace(".csv", "_tmp.csv");
        const QByteArray bytes = readFile(path);
        return bytes.size() < 2
                   ? QString()
                   : QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                        (bytes.size() - 2) / 2);
    };
    QList<QDateTime> records;
    for (const QString &step : steps) {
        // Everything after the first space, so "clock 2017-03-14 23:58:00" gives the date and the
        // time together. For a step of one word such as "copy" it is empty and not used.
        const QString argument = step.section(' ', 1);
        if (step.startsWith("clock ")) {
            rig.clock.wall = QDateTime::fromString(argument, format);
        } else if (step.startsWith("record ")) {
            records << QDateTime::fromString(argument, format);
            rig.dataOwner.records.push_back({records.last().toMSecsSinceEpoch(), "UPS1"});
        } else if (step == "copy") {
            // Eight steps, each past the pause, so that several whole passes can run and the walk
            // catches up from wherever it stands.
            for (int i = 0; i < 8; ++i) {
                rig.clock.mono += OutputLogController::PAUSE_MS + 1;
                rig.step();
            }
        } else if (step == "search") {
            // The pause is passed once, for the first step only. The other three move no clock, so
            // they can finish this pass but not begin another after it.
            rig.clock.mono += OutputLogController::PAUSE_MS + 1;
            for (int i = 0; i < 4; ++i)
                rig.step();
        } else if (step == "writing search") {
            // One pass: its steps a minute apart, each after a record of its
            // own minute, all of them within the pause after the first.
            rig.clock.mono += OutputLogController::PAUSE_MS + 1;
            for (int i = 0; i < 6; ++i) {
                records << rig.clock.wall;
                rig.dataOwner.records.push_back({records.last().toMSecsSinceEpoch(), "UPS1"});
                rig.step();
                rig.clock.wall = rig.clock.wall.addSecs(60);
                rig.clock.mono += 60000;
            }
        } else if (step.startsWith("copied ")) {
            const QDateTime record = QDateTime::fromString(argument, format);
            // Exactly one: 0 means that the record is still missing, 2 that it was copied twice.
            // On a failure the whole copy is printed.
            QVERIFY2(copyOf(record.date()).count(record.toString(format)) == 1,
                     qPrintable(step + ":\n" + copyOf(record.date())));
        } else if (step == "restart") {
            // The old controller must be gone first. start() builds the new one before it assigns
            // it, so without this line two controllers would be alive on the same bus for a
            // moment.
            rig.controller.reset();
            rig.start();
        } else if (step.startsWith("kept ")) {
            const QDate day = QDate::fromString(argument, "yyyy-MM-dd");
            QVERIFY2(QFile::exists(dayFile(dataFolder(), "DataLog", day)), qPrintable(step));
        }
    }
    for (const QDateTime &record : records) {
        const QString stamp = record.toString(format);
        // The days before and after are searched too, because near midnight a record could be
        // written to the wrong file. The stamp must be there once on its own day and not at all on
        // its neighbours.
        for (const QDate &day :
             {record.date().addDays(-1), record.date(), record.date().addDays(1)})
            QVERIFY2(copyOf(day).count(stamp) == (day == record.date() ? 1 : 0),
                     qPrintable(stamp + " in the copy of " + day.toString() + ":\n" + copyOf(day)));
    }
}

void TestOutputLogController::stepBackLeavesNoDayBehindByMoreThanAPause_data()
{
    QTest::addColumn<int>("backSeconds");
    QTest::addColumn<bool>("eventLog");
    // At 00:00:30 on the 15th, 90 s back leads to 23:59:00 on the 14th. The rows with a further
    // 86400 s lead to the same time on the 13th, two calendar days before the current one.
    QTest::newRow("data log, back 90 s over midnight") << 90 << false;
    QTest::newRow("data log, back a day and 90 s") << 86400 + 90 << false;
    QTest::newRow("event log, back 90 s over midnight") << 90 << true;
    QTest::newRow("event log, back a day and 90 s") << 86400 + 90 << true;
}

// A log steps with its default period and pause and gets a record every
// 10 s (the data log) or 30 s (the event log); 30 s into a new day the clock
// goes back. Every record is in its day's copy within the pause and two
// steps after it was written, whichever day it is of: a day the walk
// finishes goes on with the next one in the same step.
void TestOutputLogController::stepBackLeavesNoDayBehindByMoreThanAPause()
{
    QFETCH(int, backSeconds);
    QFETCH(bool, eventLog);
    const int kStepS = (eventLog ? OutputLogTimings::DEFAULT_EVENT_LOG_STEP_MS
                                 : OutputLogTimings::DEFAULT_DATA_LOG_STEP_MS) /
                       1000;
    // With steps of 60 s and 180 s both logs get six new records before each step.
    const int kRecordEveryS = eventLog ? 30 : 10;
    // The pause, the step that ends it, and the step of the walk that copies
    // the record: the days before the record's cost no step of their own.
    const qint64 kBoundMs = OutputLogController::PAUSE_MS + 2 * kStepS * 1000;
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    Rig rig;
    FakeOwner &owner = eventLog ? rig.eventOwner : rig.dataOwner;
    // Ten minutes before midnight, so a good number of records is copied on the old day before the
    // clock is moved.
    rig.clock.wall = QDateTime(kToday, QTime(23, 50));
    rig.start();
    const QString folder = eventLog ? eventFolder() : dataFolder();
    const QString name = eventLog ? "EventLog" : "DataLog";
    const auto copyOf = [&](const QDate &day) {
        QString path = dayFile(folder, name, day);
        if (!QFile::exists(path))
            path.replace(".csv", "_tmp.csv");
        const QByteArray bytes = readFile(path);
        return bytes.size() < 2
                   ? QString()
                   : QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                        (bytes.size() - 2) / 2);
    };
    // Each record with the monotonic time it was written at.
    QList<QPair<QDateTime, qint64>> written;
    QString late;
    const QDateTime stepAt(kToday.addDays(1), QTime(0, 0, 30));
    bool stepped = false;
    // Reckoned on the monotonic time, as the wall clock goes back on the way. Three pauses and 20
    // minutes more leave room for passes after the step back to become due.
    const qint64 endMono = rig.clock.mono + 3 * OutputLogController::PAUSE_MS + 20 * 60000;
    while (rig.clock.mono < endMono && late.isEmpty()) {
        for (int s = 0; s < kStepS; s += kRecordEveryS) {
            // The wall time is the record's stamp and decides its day. The monotonic time tells
            // its true age, which the stamp no longer does once the clock has gone back.
            written << qMakePair(rig.clock.wall, rig.clock.mono);
            owner.records.push_back({rig.clock.wall.toMSecsSinceEpoch(), "UPS1", 1001});
            rig.clock.wall = rig.clock.wall.addSecs(kRecordEveryS);
            rig.clock.mono += kRecordEveryS * 1000;
            // The flag keeps this to one step back. Without it the clock would return each time it
            // reached 00:00:30 and never get past it.
            if (!stepped && rig.clock.wall >= stepAt) {
                rig.clock.wall = rig.clock.wall.addSecs(-backSeconds);
                stepped = true;
            }
        }
        rig.send("RetarderController",
                 eventLog ? "INTERNAL_OUTPUT_EVENT_LOG" : "INTERNAL_OUTPUT_DATA_LOG");
        // A stamp the clock passed twice is two records.
        QMap<QString, int> due;
        QMap<QString, int> all;
        QMap<QString, qint64> oldest;
        for (const auto &record : qAsConst(written)) {
            const QString stamp = record.first.toString(format);
            ++all[stamp];
            // Only records older than the bound must be in the copy by now. A younger one may be
            // there or not, so it counts in all but not in due.
            if (rig.clock.mono - record.second > kBoundMs) {
                ++due[stamp];
                oldest.insert(stamp, rig.clock.mono - record.second);
            }
        }
        QMap<QDate, QString> copies;
        for (auto it = due.cbegin(); it != due.cend() && late.isEmpty(); ++it) {
            const QDate day = QDateTime::fromString(it.key(), format).date();
            if (!copies.contains(day))
                copies[day] = copyOf(day);
            // With 23:59:10 written twice and only the first one past the bound, due is 1 and all
            // is 2: one or two copies are right, none is late and three is a duplicate. The files
            // are read once per day and step, through the map.
            const int copied = copies[day].count(it.key());
            if (copied < it.value() || copied > all[it.key()])
                late = QStringLiteral("%1: %2 in its copy, %3 written, the first %4 s before")
                           .arg(it.key())
                           .arg(copied)
                           .arg(all[it.key()])
                           .arg(oldest[it.key()] / 1000);
        }
    }
    // Makes sure that the clock was really moved; a loop that ended sooner would have shown
    // nothing about the step back.
    QVERIFY(stepped);
    QVERIFY2(late.isEmpty(), qPrintable(late));
}

void TestOutputLogController::walksOverEmptyDays()
{
    Rig rig;
    // Records on the 10th and the 13th with two empty days between them, and three empty days
    // before the first one.
    rig.dataOwner.records.push_back({at(QDate(2017, 3, 10), QTime(23, 59)), "UPS1"});
    rig.dataOwner.records.push_back({at(QDate(2017, 3, 13), QTime(8, 0)), "UPS1"});
    rig.start();
    rig.dataSeq(); // walks the 7th to the 9th, opens the 10th
    rig.dataSeq(); // fetches and ends it
    QCOMPARE(rig.controller->dataLogCollector()->getLastWriteKey(),
             std::string("2017-03-10 23:59:00.000"));
    rig.dataOwner.take();

    // The pass goes on with the day after the one it searched.
    rig.dataSeq();
    const std::vector<std::string> requests = rig.dataOwner.take();
    QCOMPARE(filtered(requests, "BEGIN"),
             (std::vector<std::string>{
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-11 00:00:00.000,2017-03-12 00:00:00.000)",
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-12 00:00:00.000,2017-03-13 00:00:00.000)",
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-13 00:00:00.000,2017-03-14 00:00:00.000)"}));
    // The empty searches of the 11th and the 12th are closed in the pass. The one of the 13th
    // found a record and stays open, which is also why the state is still searching.
    QCOMPARE(filtered(requests, "END").size(), size_t(2));
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_SEARCHING);
    // An empty day has no record to take a key from, so the key becomes the start of the last
    // empty day walked over.
    QCOMPARE(rig.controller->dataLogCollector()->getLastWriteKey(),
             std::string("2017-03-12 00:00:00.000"));
    // The days walked over are complete under their final names.
    QVERIFY(QFile::exists(dayFile(dataFolder(), "DataLog", QDate(2017, 3, 10))));
    QVERIFY(rig.controller->dataLogCollector()->dayLog("2017-03-11")->getExist());
}

void TestOutputLogController::searchTimes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The time of day is dropped: any key of the 14th gives midnight of the 14th as the start, and
    // the end is the midnight after it.
    QTest::newRow("inside a day") << "2017-03-14 10:15:00.250"
                                  << "2017-03-14 00:00:00.000"
                                  << "2017-03-15 00:00:00.000";
    QTest::newRow("day start") << "2017-03-14 00:00:00.000"
                               << "2017-03-14 00:00:00.000"
                               << "2017-03-15 00:00:00.000";
    // The very last instant of a day must not be rounded into the next one.
    QTest::newRow("last millisecond") << "2017-03-14 23:59:59.999"
                                      << "2017-03-14 00:00:00.000"
                                      << "2017-03-15 00:00:00.000";
    // Without a key there is no day to search, and both functions answer with an empty text.
    QTest::newRow("empty key") << ""
                               << ""
                               << "";
}

void TestOutputLogController::searchTimes()
{
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const std::string start = OutputLogController::getSearchStartDateTime(str(key));
    QCOMPARE(QString::fromStdString(start), from);
    QCOMPARE(QString::fromStdString(OutputLogController::getSearchEndDateTime(start)), to);
}

void TestOutputLogController::walkEndsPastTheEndDate()
{
    Rig rig;
    // The latest stamp the end date can hold, so any slip by one millisecond in the search range
    // would lose it or carry the walk on to the 15th.
    rig.dataOwner.records.push_back({at(kToday, QTime(23, 59, 59, 999)), "UPS1"});
    rig.start();
    rig.dataSeq();
    rig.dataSeq(); // fetched, ended
    rig.dataSeq(); // the pass ends with the day after
    // The key stays on the record. The empty day after the end date was searched, but unlike an
    // empty day before the end date it does not move the key.
    QCOMPARE(rig.controller->dataLogCollector()->getLastWriteKey(),
             std::string("2017-03-14 23:59:59.999"));
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_LATEST);
    rig.dataOwner.take();
    // The file names and the number of days are kept for comparison, since a pass without new
    // records must neither create a file for the 15th nor add a day.
    const QStringList copies = names(dataFolder());
    const int days = rig.controller->dataLogCollector()->dayCount();
    // Switches the debug log on for the next pass only, so that anything the pass has to say can
    // be counted. Lines written before are left out by their number.
    writeOutputLogSettings("DBGLOG=1\n");
    OutputLogger::instance()->readLogSetting();
    QVERIFY(OutputLogger::instance()->isEnabled());
    const int logged = debugLogLines().size();
    // The end date is searched again, for records written since, and the
    // day after it; none: the walk goes no further and leaves all as it was.
    rig.dataSeq();
    const QStringList lines = debugLogLines().mid(logged);
    // The logger is one instance for the whole program, so the setting is taken away and read
    // again before the checks, any of which may leave the function early.
    QFile::remove(root() + "/var/lib/KAVEX/VYX/1.0/INI/OutputLogController.ini");
    OutputLogger::instance()->readLogSetting();
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_LATEST);
    QCOMPARE(filtered(rig.dataOwner.take(), "BEGIN"),
             (std::vector<std::string>{
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-14 00:00:00.000,2017-03-15 00:00:00.000)",
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-15 00:00:00.000,2017-03-16 00:00:00.000)"}));
    QCOMPARE(rig.controller->dataLogCollector()->dayLog("2017-03-14")->getLineCount(), 1LL);
    QCOMPARE(names(dataFolder()), copies);
    QCOMPARE(rig.controller->dataLogCollector()->dayCount(), days);
    QCOMPARE(rig.controller->dataLogCollector()->getLastWriteKey(),
             std::string("2017-03-14 23:59:59.999"));
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    // A save drains to the same end.
    QCOMPARE(rig.controller->saveDataLogCSV(str(root() + "/d.zip")), 0);
}

void TestOutputLogController::pausesAfterCatchingUp()
{
    Rig rig;
    rig.start();
    rig.step();
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_LATEST);
    // Eight days from the 7th to the 14th and the day after the end date make nine searches, all
    // empty and so all within one step.
    QCOMPARE(filtered(rig.dataOwner.take(), "BEGIN").size(), size_t(9));

    // One millisecond short of the 600000 ms pause, the step asks nothing. Two more make 600001,
    // and the walk goes again.
    rig.clock.mono += 599999;
    rig.step();
    QVERIFY(rig.dataOwner.take().empty());
    rig.clock.mono += 2;
    rig.step();
    // The walk left the set at the start of the last day before the end date.
    QCOMPARE(filtered(rig.dataOwner.take(), "BEGIN"),
             (std::vector<std::string>{
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-13 00:00:00.000,2017-03-14 00:00:00.000)",
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-14 00:00:00.000,2017-03-15 00:00:00.000)",
                 "BEGIN_SEARCH_DATALOG_ASC(2017-03-15 00:00:00.000,2017-03-16 00:00:00.000)"}));

    // The wall clock set back an hour neither stretches nor skips the pause.
    rig.clock.wall = rig.clock.wall.addSecs(-3600);
    rig.clock.mono += 1000;
    rig.step();
    QVERIFY(rig.dataOwner.take().empty());
    rig.clock.mono += 600000;
    rig.step();
    QCOMPARE(filtered(rig.dataOwner.take(), "BEGIN").size(), size_t(3));
}

void TestOutputLogController::startKeepsFilesOfTheTerm_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<bool>("kept");
    // The file is 200 days old: 52 weeks are 364 days and keep it, 15 weeks are 105 days and do
    // not. With a term of 0 the controller reports 0 days, yet the file still goes, so 0 does not
    // mean that everything is kept.
    QTest::newRow("52 weeks") << 52 << true;
    QTest::newRow("15 weeks") << 15 << false;
    QTest::newRow("no answer: 105 days") << 0 << false;
}

void TestOutputLogController::startKeepsFilesOfTheTerm()
{
    QFETCH(int, weeks);
    QFETCH(bool, kept);
    const QString old = dayFile(dataFolder(), "DataLog", kToday.addDays(-200));
    // Just the two-byte mark, a day file without any line. Its name gives the day, which is all
    // that the pruning needs here.
    writeFile(old, "\xff\xfe");
    Rig rig;
    // Set before the start, because the start already prunes by the term it gets from the owner.
    rig.dataOwner.weeks = weeks;
    rig.start();
    QCOMPARE(QFile::exists(old), kept);
    QCOMPARE(rig.controller->dataLogTermDays(), weeks * 7);
}

void TestOutputLogController::termChangePrunes()
{
    const QString inside = dayFile(dataFolder(), "DataLog", kToday.addDays(-10));
    const QString outside = dayFile(dataFolder(), "DataLog", kToday.addDays(-30));
    writeFile(inside, "\xff\xfe");
    writeFile(outside, "\xff\xfe");
    Rig rig;
    rig.dataOwner.weeks = 15;
    // On the first day of the 15 weeks, so that the first step finds a record at once and leaves a
    // search open for the term change to deal with.
    rig.dataOwner.records.push_back({at(kToday.addDays(-105), QTime(1, 0)), "UPS1"});
    rig.start();
    rig.step(); // opens a search on the first day
    QVERIFY(rig.controller->dataLogInfo().searchHandle != 0);
    rig.dataOwner.take();

    // An unchanged term only answers.
    QCOMPARE(rig.send("RetarderController", "NOTIFY_DATALOG_TERM(15)"),
             std::string("RES_NOTIFY_DATALOG_TERM{0}"));
    QVERIFY(rig.dataOwner.take().empty());

    // The owner's own answer is changed along with the notice, so that both sources of the term
    // agree whichever one is used.
    rig.dataOwner.weeks = 2;
    QCOMPARE(rig.send("RetarderController", "NOTIFY_DATALOG_TERM(2)"),
             std::string("RES_NOTIFY_DATALOG_TERM{0}"));
    // The open search belonged to the old range, so it has to be closed at its owner before the
    // walk begins anew.
    QCOMPARE(filtered(rig.dataOwner.take(), "END"),
             (std::vector<std::string>{"END_SEARCH_DATALOG(7)"}));
    QVERIFY(QFile::exists(inside));
    QVERIFY(!QFile::exists(outside));
    QCOMPARE(rig.controller->dataLogTermDays(), 14);
    // 14 days before 14 March is 28 February, as 2017 is no leap year. The file 10 days old lies
    // inside, the one 30 days old outside.
    QCOMPARE(rig.controller->dataLogCollector()->getStartDate(), std::string("2017-02-28"));
    QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_INIT);
}

void TestOutputLogController::internalCommandsCheckTheSender_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    // Two kinds of refusal are told apart: an internal command from the wrong sender gets an empty
    // reply, while a save asked for by anything but a console gets its own reply with -1.
    QTest::newRow("step from retarder") << "RetarderController"
                                        << "INTERNAL_OUTPUT_EVENT_LOG"
                                        << "OK";
    QTest::newRow("step from elsewhere") << "LoginController"
                                         << "INTERNAL_OUTPUT_EVENT_LOG"
                                         << "";
    QTest::newRow("event term from its owner") << "EventLogComponent"
                                               << "NOTIFY_EVENTLOG_TERM(1)"
                                               << "RES_NOTIFY_EVENTLOG_TERM{0}";
    QTest::newRow("event term from elsewhere") << "UPSController"
                                               << "NOTIFY_EVENTLOG_TERM(3)"
                                               << "";
    QTest::newRow("event deletion from elsewhere") << "RetarderController"
                                                   << "NOTIFY_DELETE_ALL_EVENTLOG()"
                                                   << "";
    QTest::newRow("data deletion through the retarder") << "RetarderController"
                                                        << "NOTIFY_DELETE_ALL_DATALOG()"
                                                        << "RES_NOTIFY_DELETE_ALL_DATALOG{0}";
    QTest::newRow("data deletion directly") << "LoginController"
                                            << "NOTIFY_DELETE_ALL_DATALOG()"
                                            << "";
    QTest::newRow("event log save not from a console") << "ScriptExecutionController"
                                                       << "SAVE_EVENTLOG(\"en_US\")"
                                                       << "RES_SAVE_EVENTLOG{-1}";
    QTest::newRow("data log save not from a console") << "UPSController"
                                                      << "SAVE_DATALOG(\"UPS1\",\"en_US\")"
                                                      << "RES_SAVE_DATALOG{-1}";
    QTest::newRow("system save not from a console") << "RetarderController"
                                                    << "SAVE_SYSTEM_INFO(\"UPS1\",\"en_US\")"
                                                    << "RES_SAVE_SYSTEM_INFO{-1}";
}

void TestOutputLogController::internalCommandsCheckTheSender()
{
    QFETCH(QString, sender);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    // Three days old and so inside the term of one week: the start leaves it, and only an accepted
    // deletion may take it away.
    const QString kept = dayFile(dataFolder(), "DataLog", kToday.addDays(-3));
    writeFile(kept, "\xff\xfe");
    Rig rig;
    rig.start();
    // Counted after the start, which arms both steps. A refused step must not arm a further one,
    // or any sender could multiply the steps.
    const size_t armed = rig.retarder.requests.size();
    QCOMPARE(QString::fromStdString(rig.send(str(sender), str(command))), reply);
    if (command.startsWith("SAVE_")) {
        // Refused before anything was drained or packed.
        QVERIFY(rig.languages.isEmpty());
        QVERIFY(QDir(QString::fromStdString(CommonDirUtils::instance()->getImportExportDir()))
                    .entryList({"*.zip"}, QDir::Files)
                    .isEmpty());
    } else if (reply.isEmpty()) {
        QCOMPARE(rig.retarder.requests.size(), armed);
        QVERIFY(QFile::exists(kept));
        // The refused notice asked for 3 weeks; the term is still the one week from the start.
        QCOMPARE(rig.controller->eventLogTermDays(), 7);
    } else if (command == "NOTIFY_DELETE_ALL_DATALOG()") {
        // The whole data log went: its day files go with it.
        QVERIFY(!QFile::exists(kept));
        QCOMPARE(rig.controller->dataLogInfo().state, OUTPUTLOG_STATE_INIT);
    }
}

void TestOutputLogController::unknownCommandGetsEmptyReply()
{
    Rig rig;
    rig.start();
    QCOMPARE(rig.send("LoginController", "MAKE_PDF_SYSTEMLOG(\"x\")"), std::string());
    // A known command whose argument is not a number is treated like an unknown one and answered
    // with nothing.
    QCOMPARE(rig.send("RetarderController", "NOTIFY_DATALOG_TERM(x)"), std::string());
}

void TestOutputLogController::dateChangeCompletesTheDay()
{
    Rig rig;
    rig.dataOwner.records.push_back({at(kToday, QTime(9, 0)), "UPS1"});
    rig.start();
    rig.step();
    rig.step(); // fetched and ended
    // Written after the day's last search, so it is not in the copy yet when the date changes.
    rig.dataOwner.records.push_back({at(kToday, QTime(22, 0)), "UPS1"});
    rig.clock.wall = QDateTime(kToday.addDays(1), QTime(0, 1));
    // Only a minute goes by, far less than the pause. The change of date must nevertheless lead to
    // the last search of the old day in this one step, or the record of 22:00 would be missing
    // from the completed file.
    rig.clock.mono += 60000;
    rig.step();
    QVERIFY(QFile::exists(dayFile(dataFolder(), "DataLog", kToday)));
    const QByteArray bytes = readFile(dayFile(dataFolder(), "DataLog", kToday));
    QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                               (bytes.size() - 2) / 2)
                .contains(QStringLiteral("2017-03-14 22:00:00")));
    QCOMPARE(rig.controller->dataLogCollector()->getEndDate(), std::string("2017-03-15"));
}

void TestOutputLogController::savesEventLogInTheLanguage()
{
    Rig rig;
    // The text holds a tab, so it has to pass the encoding on its way from the owner through the
    // collection and into the save.
    rig.eventOwner.records.push_back({at(kToday, QTime(9, 0)), "x\ty", 2001});
    rig.start();
    QCOMPARE(rig.send("LoginController", "SAVE_EVENTLOG(\"ja_JP\")"),
             std::string("RES_SAVE_EVENTLOG{0}"));
    QCOMPARE(rig.languages, QStringList{"ja_JP"});
    // Run at once for a caller with no console, the catch-up still ran on
    // the collection's thread.
    QVERIFY(!rig.eventOwner.seen("BEGIN_SEARCH_").empty());
    QVERIFY(rig.eventOwner.searchedOnlyOffThread(std::this_thread::get_id()));
    const QString archive =
        QString::fromStdString(CommonDirUtils::instance()->getImportExportDir()) +
        "/EventLogCSV201703141530.zip";
    QVERIFY(QFile::exists(archive));
    QProcess unzip;
    // Lists the bare names in the archive, one to a line, so an extra or missing entry shows in
    // the comparison.
    unzip.start("unzip", {"-Z1", archive});
    QVERIFY(unzip.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             QStringList{"EventLog20170314.csv"});
    QCOMPARE(rig.controller->eventLogInfo().state, OUTPUTLOG_STATE_LATEST);
    // The day files gathered for the archive must be gone after the save; left behind, they could
    // slip into the next one.
    QVERIFY(!QDir(QString::fromStdString(OutputLogPaths::getSaveEventLogCSVPath()))
                 .entryList({"*.csv"})
                 .size());
}

void TestOutputLogController::savesSystemInformation()
{
    Rig rig;
    rig.eventOwner.records.push_back({at(kToday, QTime(9, 0)), "x", 2001});
    rig.dataOwner.records.push_back({at(kToday, QTime(9, 0)), "UPS1"});
    rig.start();
    const QString archive =
        QString::fromStdString(CommonDirUtils::instance()->getImportExportDir()) +
        "/SystemInformation.zip";
    // The owner knows no UPS of this name and answers -1. The save then fails as a whole: no
    // archive, and no working folder left.
    QCOMPARE(rig.send("LoginController", "SAVE_SYSTEM_INFO(\"nope\",\"en_US\")"),
             std::string("RES_SAVE_SYSTEM_INFO{-1}"));
    QVERIFY(!QFile::exists(archive));
    QVERIFY(
        !QDir(QString::fromStdString(CommonDirUtils::instance()->getDataProductDir()) + "/ZIP_SYS")
             .exists());

    QCOMPARE(rig.send("LoginController", "SAVE_SYSTEM_INFO(\"UPS1\",\"en_US\")"),
             std::string("RES_SAVE_SYSTEM_INFO{0}"));
    QProcess unzip;
    unzip.start("unzip", {"-Z1", archive});
    QVERIFY(unzip.waitForFinished(10000));
    QStringList entries =
        QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The order in which files were packed does not matter, so the names are sorted before they
    // are compared.
    entries.sort();
    QCOMPARE(entries, (QStringList{"DataLogCSV.zip", "EventLogCSV.zip", "UpsInfoLog.csv"}));
    unzip.start("unzip", {"-p", archive, "UpsInfoLog.csv"});
    QVERIFY(unzip.waitForFinished(10000));
    // A value holding "," stays one field.
    QCOMPARE(unzip.readAllStandardOutput(),
             QByteArray("\"2017-03-14 15:30:00\",\"host\",\"Debian 12\",\"Model, 1500\",\"S1\","
                        "\"2020\",\"1\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"a\"\n"));
}

void TestOutputLogController::makesThePdfOfTheLog_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("writer");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("pdf");
    // The records' times the PDF holds, in order, and those it must not.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QString eventPdf = "EventLogCSV201703141530.pdf";
    const QString dataPdf = "DataLogCSV201703141530.pdf";
    // The four times are chosen so that each belongs to one log or one UPS: 09:00 and 09:05 are
    // events, 09:10 is UPS1 and 09:20 is UPS2. A time in the wrong PDF thus shows which records
    // were mixed in.
    QTest::newRow("event log") << "MAKE_PDF_EVENTLOG" << true << "RES_MAKE_PDF_EVENTLOG{0}"
                               << eventPdf
                               << QStringList{"2017-03-13 09:00:00", "2017-03-14 09:05:00"}
                               << QStringList{"2017-03-14 09:10:00"};
    QTest::newRow("data log of one UPS")
        << "MAKE_PDF_DATALOG(\"UPS1\")" << true << "RES_MAKE_PDF_DATALOG{0}" << dataPdf
        << QStringList{"2017-03-13 09:10:00", "2017-03-14 09:10:00"}
        << QStringList{"2017-03-14 09:20:00"};
    QTest::newRow("data log of the other")
        << "MAKE_PDF_DATALOG(\"UPS2\")" << true << "RES_MAKE_PDF_DATALOG{0}" << dataPdf
        << QStringList{"2017-03-14 09:20:00"} << QStringList{"2017-03-14 09:10:00"};
    // The UPS id is only compared: no part of the file's path, no records.
    for (const char *id : {"../x", "a/b"})
        QTest::newRow(qPrintable(QString("data log of %1").arg(id)))
            << QString("MAKE_PDF_DATALOG(\"%1\")").arg(id) << true << "RES_MAKE_PDF_DATALOG{0}"
            << dataPdf << QStringList{}
            << QStringList{"2017-03-14 09:10:00", "2017-03-14 09:20:00"};
    // No helper, no file: never reported as written.
    QTest::newRow("no writer") << "MAKE_PDF_EVENTLOG" << false << "RES_MAKE_PDF_EVENTLOG{-1}"
                               << eventPdf << QStringList{} << QStringList{};
}

// The PDF is printed into the folder of the saved archives: the event log
// from the day files that a save stages, the data log of the UPS asked for.
void TestOutputLogController::makesThePdfOfTheLog()
{
    QFETCH(QString, command);
    QFETCH(bool, writer);
    QFETCH(QString, reply);
    QFETCH(QString, pdf);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    if (writer) {
        const QString programs = root() + "/usr/local/bin/KAVEX/VYX/1.0";
        QVERIFY(QDir().mkpath(programs));
        // The helper is linked into the program folder under the test root, where the controller
        // looks for it. Left out, it makes the row without a writer.
        QVERIFY(QFile::link(QStringLiteral(PDF_WRITER), programs + "/SentrelPdfWriter"));
    }
    Rig rig;
    rig.eventOwner.records.push_back({at(kToday.addDays(-1), QTime(9, 0)), "mains lost", 2001});
    rig.eventOwner.records.push_back({at(kToday, QTime(9, 5)), "mains back", 1001});
    rig.dataOwner.records.push_back({at(kToday.addDays(-1), QTime(9, 10)), "UPS1"});
    rig.dataOwner.records.push_back({at(kToday, QTime(9, 10)), "UPS1"});
    rig.dataOwner.records.push_back({at(kToday, QTime(9, 20)), "UPS2"});
    // The data log's PDF reads the data log's own day files, as they are
    // stored: the UPS id, then the nine values.
    {
        // The braces close the store before the controller starts, so that the two do not hold the
        // same files open together.
        CommonDirUtils *dirs = CommonDirUtils::instance();
        LogDB store(dirs->concatPath(dirs->getDataDir(), DATA_LOG_STORE_NAME));
        store.EnableAppend();
        for (const Record &record : rig.dataOwner.records)
            QVERIFY(store.Append(record.ms, EscapeSequence::encode(record.text) +
                                                ",1000,1000,600,600,25,300,120,270,100"));
    }
    rig.start();
    QCOMPARE(rig.send("LoginController", str(command)), str(reply));
    const QString path =
        QString::fromStdString(CommonDirUtils::instance()->getImportExportDir()) + "/" + pdf;
    // Both ways: with the helper the file is there, and without it no empty or partial PDF stays
    // behind an answer of -1.
    QCOMPARE(QFile::exists(path), writer);
    QVERIFY(!QDir(QString::fromStdString(OutputLogPaths::getSaveEventLogCSVPath()))
                 .entryList({"*.csv"})
                 .size());
    if (!writer)
        return;
    QProcess text;
    text.start("pdftotext", {path, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    int from = 0;
    for (const QString &time : shown) {
        // Each time is looked for behind the one before, so the records must not only be printed
        // but also stand in the right order.
        const int found = printed.indexOf(time, from);
        QVERIFY2(found >= 0, qPrintable(time + "\n" + printed));
        from = found + time.size();
    }
    for (const QString &time : absent)
        QVERIFY2(!printed.contains(time), qPrintable(time + "\n" + printed));
    if (command.startsWith("MAKE_PDF_EVENTLOG"))
        QVERIFY2(printed.contains("mains lost"), qPrintable(printed));
}

// The saves a console left waiting go when the console server says it has
// gone, and only its own; the one that runs finishes and is answered.
void TestOutputLogController::savesOfAClosedConsoleAreDropped()
{
    const QString hold = root() + QStringLiteral("/hold");
    const QString zip = root() + QStringLiteral("/slowzip");
    writeFile(zip, QStringLiteral("#!/bin/sh\nwhile [ -e '%1' ]; do sleep 0.02; done\n"
                                  "exec /usr/bin/zip \"$@\"\n")
                       .arg(hold)
                       .toUtf8());
    QVERIFY(QFile::setPermissions(zip, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Written before the controller is built, together with the hold file, so the first save
    // already meets the slow program.
    writeOutputLogSettings("ZIP_PROGRAM=" + zip.toUtf8() + "\n");
    writeFile(hold, QByteArray());
    Rig rig;
    rig.eventOwner.records.push_back({at(kToday, QTime(9, 0)), "x", 2001});
    rig.start();
    QStringList answered;
    auto save = [&](const QString &console) {
        // The scope makes the command one that came from a console and gives the function that
        // takes its late answer. It ends with the send, but the answer comes much later, so the
        // console's name is captured by copy.
        DeferredReply::Scope scope(
            [&answered, console](const std::string &reply) {
                answered << console + QLatin1Char(' ') + QString::fromStdString(reply);
            },
            console.toStdString());
        return rig.send("LoginController", "SAVE_EVENTLOG(\"en_US\")");
    };
    // One runs, held by zip; three of A and one of B wait.
    for (const char *console : {"A", "A", "A", "A", "B"})
        QCOMPARE(save(QLatin1String(console)), std::string("RES_SAVE_EVENTLOG{0}"));
    // The same command from another sender must drop nothing; otherwise the count of 3 below would
    // come out smaller.
    QCOMPARE(rig.send("LoginController", "DROP_CONSOLE_JOBS(\"A\")"), std::string());
    // Has to be announced before the call that causes the warning. Qt Test also fails the case if
    // the message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         "3 log save/PDF job(s) of a closed console connection dropped");
    QCOMPARE(rig.send("UIServerController", "DROP_CONSOLE_JOBS(\"A\")"),
             std::string("RES_DROP_CONSOLE_JOBS{3}"));
    QVERIFY(QFile::remove(hold));
    // B's save, queued behind A's, is the next to run and answer.
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 60000);
    // Just these two, in this order. An answer from one of the three dropped saves would stand
    // between them, as they were queued before B's.
    QCOMPARE(answered, (QStringList{"A RES_SAVE_EVENTLOG{0}", "B RES_SAVE_EVENTLOG{0}"}));
}

void TestOutputLogController::heldCollectionHoldsNoCommand_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    // A day file there before, gone only once the collection has worked.
    QTest::addColumn<int>("goneDay");
    // A day file not there before, written only once the collection has worked.
    QTest::addColumn<int>("writtenDay");
    QTest::addColumn<bool>("console");
    // The held step opened the search of the record's day; the next writes it.
    QTest::newRow("step") << "RetarderController"
                          << "INTERNAL_OUTPUT_DATA_LOG"
                          << "OK" << 0 << -104 << false;
    // Two weeks are 14 days, so the file 30 days old falls out of the term, though not before the
    // collection thread is free to remove it.
    QTest::newRow("term change") << "RetarderController"
                                 << "NOTIFY_DATALOG_TERM(2)"
                                 << "RES_NOTIFY_DATALOG_TERM{0}" << -30 << 0 << false;
    QTest::newRow("delete all") << "RetarderController"
                                << "NOTIFY_DELETE_ALL_DATALOG()"
                                << "RES_NOTIFY_DELETE_ALL_DATALOG{0}" << -3 << 0 << false;
    QTest::newRow("console save") << "LoginController"
                                  << "SAVE_DATALOG(\"UPS1\",\"en_US\")"
                                  << "RES_SAVE_DATALOG{0}" << 0 << 0 << true;
}

// With the collection thread held in an owner's search, a step, a notice and
// a console's save are answered at once; their day-file work and their
// searches come later, on the collection's thread.
void TestOutputLogController::heldCollectionHoldsNoCommand()
{
    QFETCH(QString, sender);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(int, goneDay);
    QFETCH(int, writtenDay);
    QFETCH(bool, console);
    // Stays empty for rows that expect no deletion, and the checks on it below are then skipped.
    const QString gone =
        goneDay != 0 ? dayFile(dataFolder(), "DataLog", kToday.addDays(goneDay)) : QString();
    // Open or complete, under either name.
    const auto written = [writtenDay] {
        // The pattern takes any name with the day's date in it, so DataLog20161130.csv is found as
        // well as its _tmp form.
        return !QDir(dataFolder())
                    .entryList({"*" + kToday.addDays(writtenDay).toString("yyyyMMdd") + "*"},
                               QDir::Files)
                    .isEmpty();
    };
    if (!gone.isEmpty())
        writeFile(gone, "\xff\xfe");
    Rig rig;
    // 15 weeks are 105 days, so the walk begins on the day before the record's. The files put
    // there 30 and 3 days back are inside this term and survive the start.
    rig.dataOwner.weeks = 15;
    // The first day is walked over, the next has a record.
    rig.dataOwner.records.push_back({at(kToday.addDays(-104), QTime(1, 0)), "UPS1"});
    rig.start();
    // Set after the start and before the step, so the search that gets stuck is the first one the
    // step makes.
    rig.dataOwner.hold();
    // sendNow() and not send(): the latter would wait for the collection, which cannot finish
    // while its search is held.
    QCOMPARE(rig.sendNow("RetarderController", "INTERNAL_OUTPUT_DATA_LOG"), std::string("OK"));
    QVERIFY(rig.dataOwner.waitUntilHeld());
    QStringList answered;
    {
        // A scope is made only for the console row. It ends before the release, so the late answer
        // must reach the callback without it.
        std::unique_ptr<DeferredReply::Scope> scope;
        if (console)
            scope = std::make_unique<DeferredReply::Scope>(
                [&answered](const std::string &late) { answered << QString::fromStdString(late); },
                "A");
        QCOMPARE(QString::fromStdString(rig.sendNow(str(sender), str(command))), reply);
    }
    // Answered while the search still waits: nothing waited for it.
    QVERIFY(rig.dataOwner.holding());
    if (!gone.isEmpty())
        QVERIFY(QFile::exists(gone));
    if (writtenDay != 0)
        QVERIFY(!written());
    QVERIFY(answered.isEmpty());

    rig.dataOwner.release();
    // The late answer is waited for with the event loop running, as it is expected on this thread.
    // Waiting for the collection alone would not deliver it.
    if (console)
        QTRY_COMPARE_WITH_TIMEOUT(answered, QStringList{reply}, 30000);
    rig.controller->waitForCollection();
    if (!gone.isEmpty())
        QVERIFY(!QFile::exists(gone));
    if (writtenDay != 0)
        QVERIFY(written());
    // Needed beside the next check, which would also be true if no search had been made at all.
    QVERIFY(!rig.dataOwner.seen("BEGIN_SEARCH_").empty());
    QVERIFY(rig.dataOwner.searchedOnlyOffThread(std::this_thread::get_id()));
    // The terms are asked on the thread the commands come on.
    for (const auto &term : rig.dataOwner.seen("GET_DATALOG_TERM"))
        QVERIFY(term.second == std::this_thread::get_id());
}

// Runs the cases with a QCoreApplication and no display, yet with the event loop that the QTRY
// waits and processEvents() need.
QTEST_GUILESS_MAIN(TestOutputLogController)
#include "tst_outputlogcontroller.moc"
