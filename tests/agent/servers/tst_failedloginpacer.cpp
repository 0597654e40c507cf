// The pacing of failed logins: one slot a delay apart per account and per
// address, whichever connection the failures come on.

#include "FailedLoginPacer.h"

#include <QTest>

namespace {
class HandClock : public MonotonicClock
{
public:
    long long nowMs() const override { return now; }
    bool tracksRealTime() const override { return false; }
    long long now = 100000;
};

std::string login(const std::string &id)
{
    return "LOGIN_AGENT(\"" + id + "\",\"0123456789abcdef0123456789abcdef\")";
}
} // namespace

class TestFailedLoginPacer : public QObject
{
    Q_OBJECT

private slots:
    void accountOfLoginTexts_data();
    void accountOfLoginTexts();
    void failuresTakeSlots_data();
    void failuresTakeSlots();
    void slotsPassWithTime();
};

void TestFailedLoginPacer::accountOfLoginTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("account");
    QTest::newRow("plain") << QString::fromStdString(login("Admin")) << "Admin";
    QTest::newRow("escaped quote") << "LOGIN_AGENT(\"a\\\"b\",\"x\")"
                                   << "a\"b";
    QTest::newRow("in a transfer")
        << "[\"LoginController\"][\"LOGIN_AGENT(\\\"op\\\",\\\"x\\\")\"]LOGIN_AGENT"
        << "op";
    QTest::newRow("no login") << "KEEP_ALIVE"
                              << "";
}

void TestFailedLoginPacer::accountOfLoginTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, account);
    QCOMPARE(QString::fromStdString(FailedLoginPacer::accountOf(text.toStdString())), account);
}

// Failures that arrive together, each with its account, address and age; the
// holds expected, in order.
void TestFailedLoginPacer::failuresTakeSlots_data()
{
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<int>>("holds");
    QTest::newRow("one failure: a delay after its request")
        << QStringList{"Admin"} << QStringList{"192.0.2.1"} << QList<int>{300} << QList<int>{700};
    QTest::newRow("one account, many connections and addresses")
        << QStringList{"Admin", "Admin", "Admin", "Admin"}
        << QStringList{"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4"} << QList<int>{0, 0, 0, 0}
        << QList<int>{1000, 2000, 3000, 4000};
    QTest::newRow("one address, many accounts")
        << QStringList{"a", "b", "c"} << QStringList{"192.0.2.1", "192.0.2.1", "192.0.2.1"}
        << QList<int>{0, 0, 0} << QList<int>{1000, 2000, 3000};
    QTest::newRow("other accounts from other addresses are not held back")
        << QStringList{"a", "b"} << QStringList{"192.0.2.1", "192.0.2.2"} << QList<int>{0, 0}
        << QList<int>{1000, 1000};
    QTest::newRow("a late answer is not held further")
        << QStringList{"Admin"} << QStringList{""} << QList<int>{1500} << QList<int>{0};
}

void TestFailedLoginPacer::failuresTakeSlots()
{
    QFETCH(QStringList, accounts);
    QFETCH(QStringList, addresses);
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, holds);
    HandClock clock;
    FailedLoginPacer pacer(1000, &clock);
    QList<int> got;
    for (int i = 0; i < accounts.size(); ++i)
        got << pacer.holdFailure(login(accounts[i].toStdString()), addresses[i], ages[i]);
    QCOMPARE(got, holds);
}

void TestFailedLoginPacer::slotsPassWithTime()
{
    HandClock clock;
    FailedLoginPacer pacer(1000, &clock);
    QCOMPARE(pacer.holdFailure(login("Admin"), "192.0.2.1", 0), 1000);
    QCOMPARE(pacer.holdFailure(login("Admin"), "192.0.2.9", 0), 2000);
    // Once those answers are out, a failure waits only its own delay again.
    clock.now += 2500;
    QCOMPARE(pacer.holdFailure(login("Admin"), "192.0.2.1", 0), 1000);
}

QTEST_GUILESS_MAIN(TestFailedLoginPacer)
#include "tst_failedloginpacer.moc"
