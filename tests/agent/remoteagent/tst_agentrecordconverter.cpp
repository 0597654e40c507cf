/*
 * Checks the text form of agent records and of the UPS records nested in them, both written and
 * read. The helpers ups and agent build records from plain literals; the tests then compare
 * toString with spelled-out text, or send a record through toString and back through toRecord or
 * toRecordList. Malformed text is fed in by data rows, each naming the expected success flag and
 * what is still read in spite of the damage.
 */
#include "AgentRecordConverter.h"
#include "AgentUPSRecordConverter.h"

#include <QtTest>

namespace {

// The states are plain ints so that a row can pass a value such as -1; the casts do no range
// check.
AgentUPSRecord ups(const QString &model, int state, int battery, const QString &port, int comm)
{
    AgentUPSRecord record;
    record.setModelName(model);
    record.setUPSState(RemoteAgentUPSState(state));
    record.setBatteryState(RemoteAgentUPSBatteryState(battery));
    record.setCommunicationPort(port);
    record.setCommunicationState(RemoteAgentUPSCommunicationState(comm));
    return record;
}

AgentRecord agent(const QString &name, const QString &host, const QString &port,
                  const QList<AgentUPSRecord> &upses = {}, int type = 0)
{
    AgentRecord record;
    record.setAgentName(name);
    record.setAgentType(AgentType(type));
    record.setServerHost(host);
    record.setServerPort(port);
    for (const AgentUPSRecord &u : upses)
        record.appendUPSRecord(u);
    return record;
}

} // namespace

class TestAgentRecordConverter : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWireForm();
    void roundTrip_data();
    void roundTrip();
    void malformedRecords_data();
    void malformedRecords();
    void lists_data();
    void lists();
    void upsRecordWithoutMatchIsDefault();
};

// Plain values keep the exact bytes peers expect, nesting included.
void TestAgentRecordConverter::writesTheWireForm()
{
    AgentUPSRecordConverter upsConverter;
    // Texts are quoted and numbers are bare, also negative ones.
    QCOMPARE(upsConverter.toString(ups("BX50", -1, 6, "ttyUSB0", 0)),
             QStringLiteral("(\"BX50\",-1,6,\"ttyUSB0\",0)"));

    AgentRecordConverter converter;
    // An agent without UPSes still has the fifth field: the empty list "()" as a quoted text.
    QCOMPARE(converter.toString(agent("pc1", "10.0.0.5", "50001")),
             QStringLiteral("(\"pc1\",0,\"10.0.0.5\",\"50001\",\"()\")"));
    // Each nesting level escapes the text below it once more. The quote before M is bare in the
    // UPS record, has one backslash in the UPS list and three in the agent record, since both the
    // backslash and the quote of the list level are escaped again.
    QCOMPARE(
        converter.toString(agent("pc1", "h", "1", {ups("M", 0, 0, "p", 0)})),
        QStringLiteral(
            "(\"pc1\",0,\"h\",\"1\",\"(\\\"(\\\\\\\"M\\\\\\\",0,0,\\\\\\\"p\\\\\\\",0)\\\")\")"));
    QCOMPARE(converter.toString(QList<AgentRecord>()), QStringLiteral("()"));
    QCOMPARE(converter.toString(QList<AgentRecord>{agent("a", "h", "1")}),
             QStringLiteral("(\"(\\\"a\\\",0,\\\"h\\\",\\\"1\\\",\\\"()\\\")\")"));
}

void TestAgentRecordConverter::roundTrip_data()
{
    QTest::addColumn<AgentRecord>("record");
    QTest::newRow("no UPS") << agent("pc1", "192.168.1.4", "50001");
    QTest::newRow("two UPSes, states -1")
        << agent("pc2", "fe80::1", "50001",
                 {ups("BX50", -1, -1, "/dev/ttyS0", 1), ups("BY75", 8, 8, "hid", 0)}, 1);
    // Would fail if the text were put together by chained QString::arg calls, where a name such as
    // %2 would be replaced by a later field.
    QTest::newRow("placeholders stay text")
        << agent("%2 %1", "%3", "%4", {ups("%1", 0, 0, "%5", 0)});
    QTest::newRow("UTF-8 name") << agent(QStringLiteral("サーバー一号"), "h", "1");
    // Quotes, backslashes, braces, parentheses and control characters in
    // free texts cannot break out of their field any more.
    QTest::newRow("hostile texts")
        << agent("a\"),(\"x\\", "h\"}{0}", "1\n2\t", {ups("m\")\"", 0, 0, "\\\"p(", 0)});
    QTest::newRow("empty fields") << agent("", "", "", {ups("", 0, 0, "", 0)});
}

void TestAgentRecordConverter::roundTrip()
{
    QFETCH(AgentRecord, record);
    AgentRecordConverter converter;
    bool ok = false;
    const AgentRecord back = converter.toRecord(converter.toString(record), &ok);
    QVERIFY(ok);
    QCOMPARE(back, record);

    // The same record as the single element of a list.
    const QList<AgentRecord> list =
        converter.toRecordList(converter.toString({record, record}), &ok);
    QVERIFY(ok);
    // Equal records are not merged on reading: two go in and two come back.
    QCOMPARE(list, (QList<AgentRecord>{record, record}));
}

void TestAgentRecordConverter::malformedRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("upsCount");
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("no parenthesis") << "\"a\",0,\"h\",\"1\",\"()\")" << false << 0;
    QTest::newRow("type not a number") << "(\"a\",x,\"h\",\"1\",\"()\")" << false << 0;
    // All five fields are required; a record without UPSes has to say "()".
    QTest::newRow("missing UPS list") << "(\"a\",0,\"h\",\"1\")" << false << 0;
    QTest::newRow("unterminated string") << "(\"a,0,\"h\",\"1\",\"()\")" << false << 0;
    QTest::newRow("raw quote in name") << "(\"a\"b\",0,\"h\",\"1\",\"()\")" << false << 0;
    // Blanks before the opening parenthesis and anything after the closing one are ignored.
    QTest::newRow("leading blanks and trailing text")
        << "  (\"a\",0,\"h\",\"1\",\"()\") tail" << true << 0;
    // A UPS element that is not a UPS record still adds a default one.
    QTest::newRow("bad UPS element") << "(\"a\",0,\"h\",\"1\",\"(\\\"junk\\\")\")" << true << 1;
    // An unreadable UPS list does not fail the agent record, it only leaves it without UPSes.
    QTest::newRow("UPS list not a list") << "(\"a\",0,\"h\",\"1\",\"junk\")" << true << 0;
}

void TestAgentRecordConverter::malformedRecords()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, upsCount);
    // Starts as the opposite of the expected flag, so the comparison fails if toRecord leaves it
    // unset.
    bool read = !ok;
    const AgentRecord record = AgentRecordConverter().toRecord(text, &read);
    QCOMPARE(read, ok);
    QCOMPARE(record.getUPSRecordList().size(), upsCount);
    if (!ok)
        QCOMPARE(record, AgentRecord());
    if (upsCount == 1)
        QCOMPARE(record.getUPSRecordList().first(), AgentUPSRecord());
}

void TestAgentRecordConverter::lists_data()
{
    const QString good1 = AgentRecordConverter().toString(agent("one", "h1", "1"));
    const QString good2 = AgentRecordConverter().toString(agent("two", "h2", "2"));
    // One list element: the record text quoted once more.
    auto quoted = [](QString text) {
        // Backslashes must be doubled before the quotes are escaped. For a"b this gives a\"b; in
        // the other order the new backslash would be doubled too and the quote would end the
        // element.
        return "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    };

    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("names");
    // The text written for an empty list reads back as a failure, so a caller cannot tell it from
    // an unreadable one by the flag alone.
    QTest::newRow("empty list") << "()" << false << QStringList();
    QTest::newRow("not a list") << "(ERROR)" << false << QStringList();
    QTest::newRow("two records") << "(" + quoted(good1) + "," + quoted(good2) + ")" << true
                                 << QStringList{"one", "two"};
    QTest::newRow("bad first element") << "(\"x\"," + quoted(good2) + ")" << false << QStringList();
    // Records read before the bad element stay in the result although the flag is false.
    QTest::newRow("bad second element")
        << "(" + quoted(good1) + ",\"x\")" << false << QStringList{"one"};
    // Only a comma directly after an element continues the list. Here the second record is dropped
    // and the read still succeeds.
    QTest::newRow("blank before comma ends the list")
        << "(" + quoted(good1) + " ," + quoted(good2) + ")" << true << QStringList{"one"};
    // The first 10 characters hold an opening quote but no closing one. Such an unfinished element
    // ends the list with success, unlike the complete but unreadable "x" above.
    QTest::newRow("cut in the second element")
        << "(" + quoted(good1) + "," + quoted(good2).left(10) << true << QStringList{"one"};
}

void TestAgentRecordConverter::lists()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, names);
    bool read = !ok;
    const QList<AgentRecord> records = AgentRecordConverter().toRecordList(text, &read);
    QCOMPARE(read, ok);
    QStringList got;
    for (const AgentRecord &record : records)
        got << record.getAgentName();
    QCOMPARE(got, names);
}

void TestAgentRecordConverter::upsRecordWithoutMatchIsDefault()
{
    AgentUPSRecordConverter converter;
    // Three of the five fields do not match. This call has no success flag, so the default record
    // is the only sign of it.
    QCOMPARE(converter.toRecord(QStringLiteral("(\"m\",1,2)")), AgentUPSRecord());
    // 0x10 is read as hexadecimal, giving state 16, and a number unknown as a state, such as -2,
    // is passed on as it is.
    const AgentUPSRecord back = converter.toRecord(QStringLiteral("(\"m\",0x10,-2,\"p\",1) rest"));
    QCOMPARE(back.getUPSState(), RemoteAgentUPSState(16));
    QCOMPARE(back.getBatteryState(), RemoteAgentUPSBatteryState(-2));
    QCOMPARE(back.getCommunicationPort(), QStringLiteral("p"));
}

QTEST_APPLESS_MAIN(TestAgentRecordConverter)
#include "tst_agentrecordconverter.moc"
