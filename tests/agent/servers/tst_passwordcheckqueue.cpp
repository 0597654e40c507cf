// The order of password checks: one running and one a second per source,
// sources in turn with those that have not guessed first, a bound on the
// checks that wait, and a gone connection's checks dropped.

#include "HandClock.h"
#include "PasswordCheckQueue.h"
#include "PasswordChecker.h"
#include "StoredPassword.h"

#include <QTest>

#include <map>

class TestPasswordCheckQueue : public QObject
{
    Q_OBJECT

private slots:
    void checksRunInTheirTurn_data();
    void checksRunInTheirTurn();
    void checkerAnswersFromItsThread();
};

// Each step of a script: "+A:o" queues a check of source A for owner o (its
// label A1, A2, ... in order), "+A:o!" expects it refused, "+A:o>G3" expects
// it to displace G3, "+G*n" queues n checks of G; "run A1" expects A1 next,
// "run -" none, "first A1" the same of the sources that have not guessed;
// "ok A1", "miss A1" end a check; "t+ms" moves the clock;
// "due ms" expects the wait until the next may start; "in A" says A's
// last check logged on; "drop o A2 A3" drops
// owner o's waiting checks, expecting those.
void TestPasswordCheckQueue::checksRunInTheirTurn_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::newRow("one running per source, then one a second")
        << QStringList{"+A:o",  "+A:o",     "run A1", "run -", "due -1", "ok A1",
                       "run -", "due 1000", "t+999",  "run -", "t+1",    "run A2"};
    QTest::newRow("a source that logged on checks again at once")
        << QStringList{"+A:o", "+A:o", "run A1", "ok A1", "in A", "run A2", "ok A2", "run -"};
    QTest::newRow("sources take turns, whoever queued most")
        << QStringList{"+A:a",   "+A:a",  "+A:a",  "+B:b",   "+C:c",   "run A1", "run B1",
                       "run C1", "run -", "ok A1", "t+1000", "run A2", "+B:b",   "ok B1",
                       "run B2", "ok A2", "run -", "t+1000", "run A3"};
    QTest::newRow("a source that has not guessed goes first")
        << QStringList{"+G:g",    "run G1", "miss G1", "t+1000",   "+G:g",   "+H:h",    "first H1",
                       "first -", "ok H1",  "t+1000",  "+A:admin", "run A1", "first -", "run G2"};
    QTest::newRow("a guess is forgotten after a while")
        << QStringList{"+G:g",    "run G1", "miss G1", "t+64000", "+H:h",  "run H1",
                       "miss H1", "t+1000", "+H:h",    "+G:g",    "run G2"};
    QTest::newRow("a gone connection's waiting checks are dropped")
        << QStringList{"+A:x",  "+A:x",   "+A:y",   "+B:x",  "run A1", "drop x A2 B1",
                       "ok A1", "t+1000", "run A3", "run -", "due -1"};
    QTest::newRow("bounded: guessers refused, a clean source displaces the newest") << QStringList{
        "+G:g",  "run G1",   "miss G1",  "+H:h",   "run H1", "miss H1", "+G*30",  "+H*18", "+H:h!",
        "+G:g!", "+A:a>G31", "+B:b>G30", "t+1000", "run A1", "run B1",  "run G2", "run H2"};
    QTest::newRow("bounded: clean sources alone are refused")
        << QStringList{"+A*48", "+B:b!", "run A1", "run -", "+B:b", "run B1"};
}

void TestPasswordCheckQueue::checksRunInTheirTurn()
{
    QFETCH(QStringList, script);
    HandClock clock;
    PasswordCheckQueue queue(&clock);
    std::map<QString, quint64> ids;
    std::map<quint64, QString> labels;
    std::map<QString, int> added;
    quint64 next = 1;
    const auto label = [&](quint64 id) { return id == 0 ? QStringLiteral("-") : labels[id]; };
    for (const QString &step : script) {
        const QStringList words = step.split(' ');
        const QString what = words[0];
        if (what.startsWith('+')) {
            const QString source = what.mid(1, 1);
            int count = 1;
            QString owner = source.toLower();
            bool refusedExpected = false;
            QString displacedExpected;
            if (what.mid(2, 1) == "*") {
                count = what.mid(3).toInt();
            } else {
                QString rest = what.mid(3);
                refusedExpected = rest.endsWith('!');
                if (refusedExpected)
                    rest.chop(1);
                const int arrow = rest.indexOf('>');
                if (arrow >= 0) {
                    displacedExpected = rest.mid(arrow + 1);
                    rest = rest.left(arrow);
                }
                owner = rest;
            }
            for (int i = 0; i < count; ++i) {
                const quint64 id = next++;
                quint64 displaced = 0;
                const bool accepted = queue.add(id, source, owner.toStdString(), &displaced);
                QVERIFY2(accepted != refusedExpected, qPrintable(step));
                QCOMPARE(label(displaced), displacedExpected.isEmpty() ? "-" : displacedExpected);
                if (accepted) {
                    const QString name = source + QString::number(++added[source]);
                    ids[name] = id;
                    labels[id] = name;
                }
            }
        } else if (what == "run" || what == "first") {
            QVERIFY2(label(queue.takeNext(what == "first")) == words[1],
                     qPrintable(QStringLiteral("%1: not the next").arg(step)));
        } else if (what == "ok" || what == "miss") {
            queue.finished(ids.at(words[1]), what == "ok");
        } else if (what == "in") {
            queue.loggedOn(words[1]);
        } else if (what.startsWith("t+")) {
            clock.now += what.mid(2).toLongLong();
        } else if (what == "due") {
            QVERIFY2(queue.msUntilNext() == words[1].toInt(),
                     qPrintable(QStringLiteral("%1: %2").arg(step).arg(queue.msUntilNext())));
        } else if (what == "drop") {
            QStringList got;
            for (const quint64 id : queue.dropOwner(words[1].toStdString()))
                got << label(id);
            got.sort();
            QCOMPARE(got, words.mid(2));
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// The checker answers on the thread that owns it, after check() returned,
// and never for a check whose owner has gone.
void TestPasswordCheckQueue::checkerAnswersFromItsThread()
{
    const std::string digest = "0123456789abcdef0123456789abcdef";
    const std::string stored = makeStoredPassword(digest, 1000);
    PasswordChecker checker;
    std::map<QString, PasswordChecker::Result> results;
    QList<bool> onMainThread;
    const auto done = [&](const QString &name) {
        return [&, name](PasswordChecker::Result result) {
            results[name] = result;
            onMainThread << (QThread::currentThread() == thread());
        };
    };
    checker.check("A", "a", stored, digest, done("A"));
    checker.check("B", "b", stored, "fedcba9876543210fedcba9876543210", done("B"));
    // Both threads are busy with A and B: C's wait.
    checker.check("C", "gone", stored, digest, done("C1"));
    checker.check("C", "gone", stored, digest, done("C2"));
    QVERIFY2(results.empty(), "answered before check() returned");
    QCOMPARE(checker.dropOwner("gone"), 2);
    QTRY_COMPARE(results.size(), size_t(2));
    QCOMPARE(results.at("A"), PasswordChecker::Result::Matched);
    QCOMPARE(results.at("B"), PasswordChecker::Result::Mismatched);
    QCOMPARE(onMainThread, (QList<bool>{true, true}));
    // A check queued after the drop runs, and the dropped ones never did.
    checker.check("D", "d", stored, digest, done("D"));
    QTRY_COMPARE(results.size(), size_t(3));
    QCOMPARE(results.count("D"), size_t(1));
}

QTEST_GUILESS_MAIN(TestPasswordCheckQueue)
#include "tst_passwordcheckqueue.moc"
