// Penalties of sources whose connections end without a logon: how long each
// period lasts as a source keeps coming back, keeps quiet or logs on.

#include "HandClock.h"
#include "SourcePenalties.h"

#include <QTest>

#include <algorithm>

class TestSourcePenalties : public QObject
{
    Q_OBJECT

private slots:
    void periods_data();
    void periods();
    void refusalAndLogonWithTime();
};

// Steps on one source: "end" (a connection ended without a logon; the period
// it began is noted), "logon", or a number of ms that pass.
void TestSourcePenalties::periods_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<qint64>>("periods");
    QTest::newRow("the first: a second") << QStringList{"end"} << QList<qint64>{1000};
    QTest::newRow("doubling as it comes back")
        << QStringList{"end", "1000", "end", "2000", "end", "4000", "end"}
        << QList<qint64>{1000, 2000, 4000, 8000};
    QTest::newRow("connections ending within a period begin none")
        << QStringList{"end", "500", "end", "499", "end", "1", "end"}
        << QList<qint64>{1000, 0, 0, 2000};
    QStringList many;
    for (qint64 period = 1000; period <= 128000; period *= 2)
        many << "end" << QString::number(std::min<qint64>(period, SourcePenalties::LONGEST_MS));
    many << "end";
    QTest::newRow("capped") << many << QList<qint64>{1000,  2000,  4000,  8000, 16000,
                                                     32000, 64000, 64000, 64000};
    QTest::newRow("quiet for as long as the cap: a second again")
        << QStringList{"end", "1000", "end", "2000", "63999", "end", "4000", "64000", "end"}
        << QList<qint64>{1000, 2000, 4000, 1000};
    QTest::newRow("a logon clears it")
        << QStringList{"end", "1000", "end", "logon", "end"} << QList<qint64>{1000, 2000, 1000};
}

void TestSourcePenalties::periods()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<qint64>, periods);
    HandClock clock;
    SourcePenalties penalties(&clock);
    QList<qint64> got;
    for (const QString &step : steps) {
        if (step == "end")
            got << penalties.endedWithoutLogon("192.0.2.1");
        else if (step == "logon")
            penalties.loggedOn("192.0.2.1");
        else
            clock.now += step.toLongLong();
    }
    QCOMPARE(got, periods);
}

void TestSourcePenalties::refusalAndLogonWithTime()
{
    HandClock clock;
    SourcePenalties penalties(&clock);
    penalties.endedWithoutLogon("uid 65534");
    clock.now += 400;
    QCOMPARE(penalties.refusedForMs("uid 65534"), qint64(600));
    // Other sources are not touched.
    QCOMPARE(penalties.refusedForMs("uid 1000"), qint64(0));
    QVERIFY(!penalties.isKnown("uid 65534"));
    clock.now += 600;
    QCOMPARE(penalties.refusedForMs("uid 65534"), qint64(0));

    penalties.loggedOn("192.0.2.9");
    penalties.loggedOnAs("192.0.2.9", "reader");
    // A source that did not log on takes no account.
    penalties.loggedOnAs("192.0.2.10", "reader");
    QCOMPARE(penalties.accountOf("192.0.2.10"), QString());
    clock.now += SourcePenalties::KNOWN_FOR_MS - 1;
    QVERIFY(penalties.isKnown("192.0.2.9"));
    QCOMPARE(penalties.accountOf("192.0.2.9"), QStringLiteral("reader"));
    clock.now += 1;
    QVERIFY(!penalties.isKnown("192.0.2.9"));
    QCOMPARE(penalties.accountOf("192.0.2.9"), QString());
    // Each logon says its own account.
    penalties.loggedOn("192.0.2.9");
    QCOMPARE(penalties.accountOf("192.0.2.9"), QString());
}

QTEST_GUILESS_MAIN(TestSourcePenalties)
#include "tst_sourcepenalties.moc"
