/*
 * Runs the cache gate against a scripted connection and checks what the caller gets, how often
 * each command reaches the UPS and what kind of cache entry is left. A test scripts replies, hands
 * the connection to a gate and reads through it, while the gate's engine sends queued requests on
 * its own thread. Holding a command parks the engine inside a send, so that the queue and the
 * cache can be examined before the release. Effects of the engine are therefore awaited with QTRY
 * macros. The connection is declared ahead of the gate, so that the gate is destroyed first.
 */
#include "CLocalCacheGate.h"
#include "FakeConnection.h"
#include "LibRuntime.h"
#include "UPSConnectionException.h"

#include <QtTest>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

using namespace kups;

namespace {
// Short waits for the tests: a caller gives up after 50 steps of 20 ms, and long-term reads fall
// due every third cycle of 100 ms. Tests that need other values change single fields before
// building the gate.
CacheGateTimings quickTimings()
{
    CacheGateTimings t;
    t.waitStepMs = 20;
    t.waitSteps = 50; // 1 s
    t.cycleMs = 100;
    t.longTermIntervalMs = 300;
    return t;
}

// A clock the test moves by hand.
struct ManualClock
{
    std::shared_ptr<std::atomic<uint64_t>> now = std::make_shared<std::atomic<uint64_t>>(1000);
    // The returned function holds its own share of the counter, so it stays valid even if it
    // outlives the clock object. The counter is atomic because the test moves it while the gate's
    // thread may be reading it.
    std::function<uint64_t()> source() const
    {
        auto n = now;
        return [n] { return n->load(); };
    }
};

// getCache's outcome: the reply, or the code of the exception.
struct Result
{
    bool ok = false;
    std::string reply;
    // Zero means that nothing was thrown. ok can still be false then, as when the gate has no
    // connection.
    int code = 0;
};

// Turns the gate's exception into a value, so that a test can compare the code and a reader
// running under std::async can hand it back like a reply.
Result read(CLocalCacheGate &gate, const char *command)
{
    Result r;
    try {
        r.ok = gate.getCache(command, r.reply);
    } catch (const UPSConnectionException &e) {
        r.code = e.code;
    }
    return r;
}

const std::string CF_WITH_V = "01000000 00000000 00000000 00000000"; // byte 1 bit 6
} // namespace

class TestLocalCacheGate : public QObject
{
    Q_OBJECT

private slots:
    void readWithinLifetimeComesFromCache();
    void expiredReplyServedWhileRefreshing();
    void twoThreadsOneSend();
    void settingMakesRepliesStale_data();
    void settingMakesRepliesStale();
    void presetReplies_data();
    void presetReplies();
    void resetExpiresShortDeadlines();
    void unansweredRequestEndsWith999();
    void transportCodes_data();
    void transportCodes();
    void fatalCodeClosesAndCompletesQueue();
    void engineRestartsAfterStop();
    void idleEngineSendsRequestsAtOnce();
    void backgroundRefreshWaitsForThePoll();
    void longTermReadAnswersQueuedRefresh();
    void pollingAcrossTheTickWrap();
    void engineConditionOnUncachedWord();
    void noConnection();
};

void TestLocalCacheGate::readWithinLifetimeComesFromCache()
{
    FakeConnection conn;
    conn.script("TPb", "25.0");
    ManualClock clock;
    CacheGateTimings t = quickTimings();
    // The timings are handed over in the constructor, so the clock has to be in place before the
    // gate is built.
    t.clock = clock.source();
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);

    QCOMPARE(read(gate, "TPb").reply, std::string("25.0")); // carriage return cut off
    // The UPS would now answer differently, so a request that slipped past the cache would show in
    // the reply as well as in the count.
    conn.script("TPb", "26.0");
    *clock.now += 10000; // the last millisecond of the lifetime
    // The entry was stored at 1000 and the clock now shows 11000. The lifetime of 10 s includes
    // its last millisecond; one more expires the reply, as the next test shows.
    const Result again = read(gate, "TPb");
    QVERIFY(again.ok);
    QCOMPARE(again.reply, std::string("25.0"));
    QCOMPARE(conn.sends("TPb"), 1);
    QCOMPARE(gate.cacheKind("TPb"), int(CACHE_TIMED));
}

void TestLocalCacheGate::expiredReplyServedWhileRefreshing()
{
    FakeConnection conn;
    conn.script("TPb", "25.0");
    ManualClock clock;
    CacheGateTimings t = quickTimings();
    t.clock = clock.source();
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);
    QCOMPARE(read(gate, "TPb").reply, std::string("25.0"));

    conn.script("TPb", "26.0");
    // Parks the engine inside the refresh, which keeps the refreshing state in place long enough
    // to be looked at.
    conn.hold("TPb");
    *clock.now += 10001;
    QElapsedTimer timer;
    timer.start();
    const Result stale = read(gate, "TPb");
    // 500 ms is half of the full wait of 1 s, so a caller that waited for the held command would
    // exceed it.
    QVERIFY(timer.elapsed() < 500); // not waiting for the UPS
    QCOMPARE(stale.reply, std::string("25.0"));
    QTRY_VERIFY_WITH_TIMEOUT(conn.holding(), 2000);
    QCOMPARE(gate.cacheKind("TPb"), int(CACHE_REFRESHING));
    QCOMPARE(read(gate, "TPb").reply, std::string("25.0")); // still the old one, no new request
    conn.release();
    QTRY_COMPARE_WITH_TIMEOUT(gate.cacheKind("TPb"), int(CACHE_TIMED), 2000);
    QCOMPARE(read(gate, "TPb").reply, std::string("26.0"));
    // One send filled the cache and one refreshed it. The second read during the refresh added
    // none.
    QCOMPARE(conn.sends("TPb"), 2);
}

void TestLocalCacheGate::twoThreadsOneSend()
{
    FakeConnection conn;
    conn.script("BUSY", "x");
    conn.script("Bl ?", "100");
    conn.hold("BUSY");
    CLocalCacheGate gate(quickTimings());
    gate.setUPSConnection(&conn);
    std::string ignored;
    gate.writeCache("BUSY", ignored, false); // keeps the engine busy
    QTRY_VERIFY_WITH_TIMEOUT(conn.holding(), 2000);

    // Each reader blocks until the engine answers, so both need threads of their own. If a check
    // below fails, the futures wait for their threads on destruction, before the gate they refer
    // to goes away.
    auto first = std::async(std::launch::async, [&] { return read(gate, "Bl ?"); });
    auto second = std::async(std::launch::async, [&] { return read(gate, "Bl ?"); });
    // Both requests must be queued before the release. Otherwise the second reader could simply
    // find the first one's reply in the cache, and the merging of queued requests would go
    // untested.
    QTRY_COMPARE_WITH_TIMEOUT(gate.queuedRequests(), size_t(2), 2000);
    conn.release();
    const Result a = first.get(), b = second.get();
    QVERIFY(a.ok && b.ok);
    QCOMPARE(a.reply, std::string("100"));
    QCOMPARE(b.reply, std::string("100"));
    QCOMPARE(conn.sends("Bl ?"), 1);
}

void TestLocalCacheGate::settingMakesRepliesStale_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("stale");
    QTest::addColumn<QStringList>("kept");

    // The same commands as the list that settingMakesRepliesStale reads in advance; the two must
    // stay in step. A command that a row names in neither of its lists is not checked for that
    // row.
    const QStringList all{"V", "V2", "V3", "UAS0", "UOS3", "DIC1", "Q1", "Rbd ?", "TOT ?"};
    QTest::newRow("AC") << "AC"
                        << "OK" << QStringList{"V"} << QStringList{"V2", "V3", "UAS0", "Q1"};
    // The setting was sent but not accepted, so nothing on the UPS has changed and the cached
    // replies stay usable.
    QTest::newRow("refused AC") << "AC"
                                << "NAK" << QStringList{} << all;
    QTest::newRow("DLOG") << "DLOG"
                          << "OK" << QStringList{"UAS0", "UOS3", "DIC1"}
                          << QStringList{"V", "Q1", "Rbd ?"};
    QTest::newRow("D") << "D"
                       << "OK" << QStringList{"V", "V2", "V3", "UAS0", "UOS3", "DIC1", "Rbd ?"}
                       << QStringList{"Q1", "TOT ?"};
    QTest::newRow("RBD") << "RBD030"
                         << "OK" << QStringList{"Rbd ?"} << QStringList{"V", "Q1"};
    // "RBD030" above has three digits and counts as a setting. "RBD30" has two, so it is handled
    // as an ordinary command and leaves the other entries alone.
    QTest::newRow("pattern must match") << "RBD30"
                                        << "OK" << QStringList{} << all;
}

void TestLocalCacheGate::settingMakesRepliesStale()
{
    QFETCH(QString, setting);
    QFETCH(QString, answer);
    QFETCH(QStringList, stale);
    QFETCH(QStringList, kept);

    FakeConnection conn;
    CLocalCacheGate gate(quickTimings());
    gate.setUPSConnection(&conn);
    // Gives each command a cache entry and exactly one send, on which the count of 2 at the end of
    // the test relies.
    for (const char *c : {"V", "V2", "V3", "UAS0", "UOS3", "DIC1", "Q1", "Rbd ?", "TOT ?"}) {
        conn.script(c, std::string("old ") + c);
        QVERIFY(read(gate, c).ok);
    }
    conn.script(setting.toStdString(), answer.toStdString());
    std::string reply;
    QVERIFY(gate.writeCache(setting.toStdString().c_str(), reply, true));
    QCOMPARE(QString::fromStdString(reply), answer);
    // A setting's reply is not cached; a command no setting pattern matches is.
    QCOMPARE(gate.cacheKind(setting.toStdString().c_str()) == -1, setting != "RBD30");

    for (const QString &c : stale)
        QVERIFY2(gate.cacheKind(c.toStdString().c_str()) == CACHE_INVALID, qPrintable(c));
    for (const QString &c : kept)
        QVERIFY2(gate.cacheKind(c.toStdString().c_str()) != CACHE_INVALID, qPrintable(c));

    // A stale reply is asked again, and the caller waits for the fresh one.
    if (!stale.isEmpty()) {
        const std::string c = stale.first().toStdString();
        conn.script(c, "fresh");
        QCOMPARE(read(gate, c.c_str()).reply, std::string("fresh"));
        QCOMPARE(conn.sends(c), 2);
    }
}

void TestLocalCacheGate::presetReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("transportCode"); // what the UPS answers to the first request
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("sends");

    QTest::newRow("initial is asked once") << int(CACHE_INITIAL) << 0 << "from UPS" << 1;
    // A refusal also settles the entry: the preset stays, becomes fixed and is not asked for
    // again.
    QTest::newRow("initial refused keeps preset") << int(CACHE_INITIAL) << -1 << "preset" << 1;
    QTest::newRow("invalid refused keeps reply") << int(CACHE_INVALID) << -1 << "preset" << 1;
    QTest::newRow("fixed is never asked") << int(CACHE_FIXED) << 0 << "preset" << 0;
}

void TestLocalCacheGate::presetReplies()
{
    QFETCH(int, kind);
    QFETCH(int, transportCode);
    QFETCH(QString, expected);
    QFETCH(int, sends);

    FakeConnection conn;
    conn.script("CF3", "from UPS", transportCode);
    CLocalCacheGate gate(quickTimings());
    gate.setUPSConnection(&conn);
    gate.setCache("CF3", "preset", _CACHE_TYPE(kind));

    // The first pass may send the command. The other two show that the outcome is settled, since
    // the number of sends does not grow with the reads.
    for (int i = 0; i < 3; ++i) {
        const Result r = read(gate, "CF3");
        QVERIFY(r.ok);
        QCOMPARE(QString::fromStdString(r.reply), expected);
    }
    QCOMPARE(gate.cacheKind("CF3"), int(CACHE_FIXED));
    QCOMPARE(conn.sends("CF3"), sends);
    // The refusal with -1 is absorbed by the preset and does not count as a failure of the engine.
    QCOMPARE(gate.engineResult(), 0);
}

void TestLocalCacheGate::resetExpiresShortDeadlines()
{
    FakeConnection conn;
    conn.script("TPb", "25.0");
    conn.script("TOT ?", "001234");
    ManualClock clock;
    CacheGateTimings t = quickTimings();
    t.clock = clock.source();
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);
    QVERIFY(read(gate, "TPb").ok);
    QVERIFY(read(gate, "TOT ?").ok);

    *clock.now += 1000;
    // The clock stands at 2000. "TPb" runs until 11000 and has 9 s left, which the reset treats as
    // expired; "TOT ?" runs until 61000 and keeps its 59 s.
    gate.ResetCache();
    // The reset expires a reply but does not invalidate it, so the caller still gets the old text
    // at once instead of waiting as after a setting.
    QCOMPARE(read(gate, "TPb").reply, std::string("25.0")); // old reply, refresh queued
    QTRY_COMPARE_WITH_TIMEOUT(conn.sends("TPb"), 2, 2000);
    QCOMPARE(read(gate, "TOT ?").reply, std::string("001234"));
    QCOMPARE(conn.sends("TOT ?"), 1); // 60 s lifetime: still well ahead of the mark
}

void TestLocalCacheGate::unansweredRequestEndsWith999()
{
    FakeConnection conn;
    conn.script("Rbd ?", "030");
    conn.hold("Rbd ?");
    CacheGateTimings t = quickTimings();
    // 10 steps of 40 ms make 400 ms, the lower limit for the measured wait below.
    t.waitStepMs = 40;
    t.waitSteps = 10;
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);

    QElapsedTimer timer;
    timer.start();
    const Result r = read(gate, "Rbd ?");
    const qint64 waited = timer.elapsed();
    QCOMPARE(r.code, 999);
    QVERIFY2(waited >= 400 && waited < 3000, qPrintable(QString::number(waited)));
    // The caller's giving up neither repeats the request nor withdraws it.
    QCOMPARE(conn.sends("Rbd ?"), 1);

    // The late reply still reaches the cache; the engine goes on.
    conn.release();
    QTRY_COMPARE_WITH_TIMEOUT(gate.cacheKind("Rbd ?"), int(CACHE_TIMED), 2000);
    QCOMPARE(read(gate, "Rbd ?").reply, std::string("030"));
    QCOMPARE(gate.engineResult(), 0);
}

void TestLocalCacheGate::transportCodes_data()
{
    // The codes 999 and -1 concern a single command and leave the connection open. 901 and 911 end
    // it, and with it the engine.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("fatal");
    QTest::newRow("no reply") << 999 << false;
    QTest::newRow("refused") << -1 << false;
    QTest::newRow("device gone") << 901 << true;
    QTest::newRow("platform exception") << 911 << true;
}

void TestLocalCacheGate::transportCodes()
{
    QFETCH(int, code);
    QFETCH(bool, fatal);
    FakeConnection conn;
    conn.script("Mlt ?", "", code);
    conn.script("Plg ?", "15");
    CLocalCacheGate gate(quickTimings());
    gate.setUPSConnection(&conn);

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(read(gate, "Mlt ?").code, code);
    // The "no reply" row expects the same 999 that a caller gets when its own wait runs out after
    // 1 s, so the time is what tells the two apart.
    QVERIFY(timer.elapsed() < 900); // answered by the engine, not by the wait running out
    if (fatal) {
        // The engine's thread sets this result, possibly after it has woken the reader, so it is
        // awaited rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(gate.engineResult(), code, 2000);
        QCOMPARE(conn.closes(), 1);
        const Result after = read(gate, "Plg ?");
        QVERIFY(!after.ok);
        QCOMPARE(conn.sends("Plg ?"), 0);
    } else {
        QCOMPARE(read(gate, "Plg ?").reply, std::string("15"));
        QCOMPARE(conn.closes(), 0);
        QCOMPARE(gate.engineResult(), 0);
    }
}

void TestLocalCacheGate::fatalCodeClosesAndCompletesQueue()
{
    FakeConnection conn;
    conn.script("LC", "", 901);
    conn.hold("LC");
    CacheGateTimings t = quickTimings();
    t.waitSteps = 250; // 5 s: the callers must hear of the failure long before
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);

    auto held = std::async(std::launch::async, [&] { return read(gate, "LC"); });
    // "LC" must be inside its send before the others start, so that exactly the two later requests
    // are in the queue.
    QTRY_VERIFY_WITH_TIMEOUT(conn.holding(), 2000);
    auto second = std::async(std::launch::async, [&] { return read(gate, "TPc"); });
    auto third = std::async(std::launch::async, [&] { return read(gate, "SWS"); });
    QTRY_COMPARE_WITH_TIMEOUT(gate.queuedRequests(), size_t(2), 2000);

    QElapsedTimer timer;
    timer.start();
    conn.release();
    // The queued commands end with the code of the one that failed, although they were not sent
    // themselves.
    for (auto *f : {&held, &second, &third})
        QCOMPARE(f->get().code, 901);
    QVERIFY(timer.elapsed() < 2000);
    QCOMPARE(conn.closes(), 1);
    QCOMPARE(gate.engineResult(), 901);
    QCOMPARE(conn.sends("TPc"), 0);
    QCOMPARE(conn.sends("SWS"), 0);
    std::string reply;
    QVERIFY(!gate.writeCache("TPc", reply, true)); // closed: refused at once
}

void TestLocalCacheGate::engineRestartsAfterStop()
{
    FakeConnection conn;
    conn.script("Dbs ?", "0060");
    conn.script("Dbu ?", "010");
    CLocalCacheGate gate(quickTimings());
    gate.setUPSConnection(&conn);
    gate.StartEngine();
    QCOMPARE(read(gate, "Dbs ?").reply, std::string("0060"));
    gate.StopEngine();
    // "Dbu ?" is not cached, so this reply needs a running engine. The read starts it again
    // without a call to StartEngine, and the connection has survived the stop.
    QCOMPARE(read(gate, "Dbu ?").reply, std::string("010"));
}

void TestLocalCacheGate::idleEngineSendsRequestsAtOnce()
{
    // A long cycle: an engine that looked at its queue only when the cycle or a
    // fixed sleep ran out would make every request below wait for it.
    FakeConnection conn;
    CacheGateTimings t = quickTimings();
    t.cycleMs = 60000;
    // Held by pointer so that the destruction of the gate can be timed at the end.
    auto gate = std::make_unique<CLocalCacheGate>(t);
    gate->setUPSConnection(&conn);
    gate->StartEngine();
    QTest::qWait(50); // the engine is waiting on its empty queue

    QElapsedTimer timer;
    timer.start();
    // Each pass uses a new command, so none is answered from the cache and all 30 need the engine
    // to wake up. Waiting for one cycle would already cost 60 s.
    for (int i = 0; i < 30; ++i) {
        const std::string command = "Rbd " + std::to_string(i);
        conn.script(command, "0" + std::to_string(i));
        QCOMPARE(read(*gate, command.c_str()).reply, "0" + std::to_string(i));
    }
    // A background refresh queued before a waiting request goes out with it.
    std::string ignored;
    gate->writeCache("Rbv ?", ignored, false);
    conn.script("Rbd x", "07");
    QCOMPARE(read(*gate, "Rbd x").reply, std::string("07"));
    QTRY_COMPARE_WITH_TIMEOUT(conn.sends("Rbv ?"), 1, 1000);
    const std::vector<std::string> log = conn.log();
    QCOMPARE(log.back(), std::string("Rbv ?")); // after the request somebody waited for
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));

    // Stopping wakes the waiting engine rather than waiting out its cycle.
    timer.restart();
    gate.reset();
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
}

void TestLocalCacheGate::backgroundRefreshWaitsForThePoll()
{
    // Nobody waits for a background refresh, so it does not wake the idle
    // engine: it goes out right after the next status poll.
    FakeConnection conn;
    conn.script("Q1", "(100.0 100.0 100.0 025 60.0 13.6 30.0 00001001");
    conn.script("Rbv ?", "1");
    CacheGateTimings t = quickTimings();
    t.cycleMs = 1000;
    // About 49.7 days in milliseconds, far beyond the length of the test.
    t.longTermIntervalMs = 0xFFFFFFF0u; // no long-term reads in this test
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);
    gate.EnablePolling(true);
    gate.StartEngine();
    QTRY_COMPARE_WITH_TIMEOUT(conn.sends("Q1"), 1, 2000);
    QTest::qWait(100);

    std::string ignored;
    QVERIFY(!gate.writeCache("Rbv ?", ignored, false));
    // With the 100 ms above this is about 500 ms after the first poll, half of the 1000 ms cycle.
    QTest::qWait(400);
    QCOMPARE(conn.sends("Rbv ?"), 0); // still within the cycle: not sent
    QTRY_COMPARE_WITH_TIMEOUT(conn.sends("Rbv ?"), 1, 2000);
    const std::vector<std::string> log = conn.log();
    // The order is the proof: first poll, next poll, then the refresh directly behind it.
    QCOMPARE(log, (std::vector<std::string>{"Q1", "Q1", "Rbv ?"}));
    QCOMPARE(gate.cacheKind("Rbv ?"), int(CACHE_TIMED));
}

void TestLocalCacheGate::longTermReadAnswersQueuedRefresh()
{
    // A refresh still queued when the long-term reads send the same command is
    // answered by them; the UPS gets the command once.
    FakeConnection conn;
    conn.script("Q1", "(100.0 100.0 100.0 025 60.0 13.6 30.0 00001001");
    conn.script("V", "00000000 00000000");
    CacheGateTimings t = quickTimings();
    t.cycleMs = 600;
    // Shorter than the 600 ms cycle, so the long-term reads are due each time the engine comes
    // round.
    t.longTermIntervalMs = 500; // every cycle
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);
    // With the capability word preset, the engine finds the bit that makes it read "V" without
    // first asking for "CF".
    gate.setCache("CF", CF_WITH_V.c_str(), CACHE_FIXED);
    gate.EnablePolling(true);
    gate.StartEngine();
    QTRY_COMPARE_WITH_TIMEOUT(conn.sends("Q1"), 2, 3000);
    QTest::qWait(100); // the engine waits for its next cycle
    // Earlier cycles have already read "V", so the check below counts from here.
    const int before = conn.sends("V");

    std::string ignored;
    gate.writeCache("V", ignored, false);
    QTRY_COMPARE_WITH_TIMEOUT(conn.sends("Q1"), 3, 3000);
    QTest::qWait(200); // the queue service after that poll has run
    // One more send serves both the long-term read and the queued refresh. A refresh sent
    // separately would make it two.
    QCOMPARE(conn.sends("V"), before + 1);
    QCOMPARE(gate.queuedRequests(), size_t(0));
}

void TestLocalCacheGate::pollingAcrossTheTickWrap()
{
    FakeConnection conn;
    conn.script("CF", CF_WITH_V);
    conn.script("V", "00000000 00000000");
    conn.script("Q1", "(100.0 100.0 100.0 025 60.0 13.6 30.0 00001001");
    conn.script("TPb", "25.0");
    CacheGateTimings t = quickTimings();
    const uint64_t offset = 0x100000000ull - 600; // the 32-bit tick wraps 600 ms from now
    const uint64_t start = GetTickCount();
    // The clock starts at 2^32 - 600 and runs on in 64 bits, while the gate's 32-bit times drop to
    // 0 after 600 ms. Capturing by value keeps the function independent of this scope.
    t.clock = [offset, start] { return GetTickCount() - start + offset; };
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);
    gate.setCache("CF", CF_WITH_V.c_str(), CACHE_FIXED);
    QVERIFY(read(gate, "TPb").ok); // deadline 10 s ahead, beyond the wrap
    gate.EnablePolling(true);
    gate.StartEngine();

    // Three long-term reads at 300 ms intervals span about 600 ms, so they reach the wrap. A plain
    // comparison of 32-bit times could stall them there.
    QTRY_VERIFY_WITH_TIMEOUT(conn.sends("V") >= 3, 5000);
    QVERIFY(conn.sends("Q1") >= 3);
    QCOMPARE(conn.sends("CF"), 0);
    // Before the wrap the time is at least 0xFFFFFDA8, so a value in the lower half shows a poll
    // made after it. Both waits together stay below 10 s, which keeps "TPb" within its lifetime
    // for the next check.
    QTRY_VERIFY_WITH_TIMEOUT(gate.GetStatusUpdateTime() < 0x80000000u, 3000); // past the wrap
    QCOMPARE(read(gate, "TPb").reply, std::string("25.0"));
    QCOMPARE(conn.sends("TPb"), 1); // still within its lifetime after the wrap
    QCOMPARE(gate.cacheKind("TPb"), int(CACHE_TIMED));
    QVERIFY(read(gate, "Q1").ok);
    QCOMPARE(gate.engineResult(), 0);
}

void TestLocalCacheGate::engineConditionOnUncachedWord()
{
    // The engine's own long-term readers ask for a capability word nobody has read yet.
    FakeConnection conn;
    conn.script("CF", CF_WITH_V);
    conn.script("V", "00000000 00000000");
    // A status line cut short does not stop the engine either: its result is still 0 at the end.
    conn.script("Q1", "(100.0");
    CacheGateTimings t; // production waits: a stalled engine would take 10 s
    t.cycleMs = 100;
    t.longTermIntervalMs = 50;
    CLocalCacheGate gate(t);
    gate.setUPSConnection(&conn);
    gate.EnablePolling(true);
    gate.StartEngine();
    QTRY_VERIFY_WITH_TIMEOUT(conn.sends("V") >= 1, 3000);
    // The engine asked for the word itself, once, and keeps it as a fixed entry for its later
    // conditions.
    QCOMPARE(conn.sends("CF"), 1);
    QCOMPARE(gate.cacheKind("CF"), int(CACHE_FIXED));
    QCOMPARE(gate.engineResult(), 0);
}

void TestLocalCacheGate::noConnection()
{
    CLocalCacheGate gate(quickTimings());
    std::string reply = "untouched";
    // Without a connection the calls return false at once. They throw nothing and leave the
    // caller's string as it was.
    QVERIFY(!gate.getCache("Q1", reply));
    QVERIFY(!gate.writeCache("AC", reply, true));
    QVERIFY(!gate.sendCommand("Q1", reply));
    QCOMPARE(reply, std::string("untouched"));
}

QTEST_GUILESS_MAIN(TestLocalCacheGate)
#include "tst_localcachegate.moc"
