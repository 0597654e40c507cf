/*
 * Checks the set of known agents, the building of this machine's own record from bus replies, and
 * the texts made for the console. In each test two recording components answer on the bus,
 * SelfAgentRecordBuilder asks them, and AgentRecordSet takes the own record from the builder. What
 * the components received shows how often the bus was really asked. The objects refer to each
 * other by plain pointers, so init builds them from the bus upwards and cleanup takes them down in
 * reverse.
 */
#include "AgentRecordSet.h"
#include "Communication.h"
#include "RemoteAgentRecordUIConverter.h"
#include "SelfAgentRecordBuilder.h"

#include "../core/BusTestComponents.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// The first group is the result; the host is quoted and the port is a bare number.
const char *const HOST_OK = "RES_GET_HOSTADDRESS_INFO{0}{\"192.168.0.2\",50001}";
// One group follows the result for each UPS, here two; the adjacent literals form a single string.
const char *const UPS_OK = "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{0}{\"BX50\",7,6,\"/dev/ttyUSB0\",0}"
                           "{\"BY75\",0,0,\"hid\",0}";

AgentRecord agent(const QString &name, const QString &host, const QString &port = "50001")
{
    AgentRecord record;
    record.setAgentName(name);
    record.setServerHost(host);
    record.setServerPort(port);
    return record;
}

// Keeps the order of the records, so comparing the result also checks how the set sorts them.
QStringList hosts(const QList<AgentRecord> &records)
{
    QStringList list;
    for (const AgentRecord &record : records)
        list << record.getServerHost();
    return list;
}

} // namespace

class TestAgentRecordSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void expiryKeepsFreshRecordsAndTheOwnOne();
    void replaceAndClear();
    void ownRecordFromTheBus();
    void otherThreadsReadTheCopy();
    void consoleForms();
    void busReplies_data();
    void busReplies();

private:
    QTemporaryDir m_root;
    // Declared before the pointers, so it is destroyed after the components and the builder that
    // hold its address.
    Communication m_bus;
    std::unique_ptr<RecordingComponent> m_uiServer;
    std::unique_ptr<RecordingComponent> m_ups;
    std::unique_ptr<SelfAgentRecordBuilder> m_builder;
    std::unique_ptr<AgentRecordSet> m_set;
};

void TestAgentRecordSet::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Has to be set before init creates the first component; the folder lives as long as the test
    // object.
    qputenv("VYX_ROOT", m_root.path().toUtf8());
}

void TestAgentRecordSet::init()
{
    m_uiServer = std::make_unique<RecordingComponent>(&m_bus, "UIServerController", HOST_OK);
    m_ups = std::make_unique<RecordingComponent>(&m_bus, "UPSController", UPS_OK);
    m_builder = std::make_unique<SelfAgentRecordBuilder>(&m_bus);
    m_set = std::make_unique<AgentRecordSet>(m_builder.get());
}

void TestAgentRecordSet::cleanup()
{
    // The set goes before the builder it points to, and the builder before the components it asks.
    m_set.reset();
    m_builder.reset();
    m_ups.reset();
    m_uiServer.reset();
}

void TestAgentRecordSet::expiryKeepsFreshRecordsAndTheOwnOne()
{
    m_set->registerAgent(agent("b", "10.0.0.2"));
    m_set->registerAgent(agent("a", "10.0.0.1"));
    m_set->registerAgent(agent("b-later", "10.0.0.2", "50002"));
    // Ordered by host, one record per host, the later fields kept.
    QCOMPARE(hosts(m_set->getList()), (QStringList{"10.0.0.1", "10.0.0.2"}));
    QCOMPARE(m_set->getList().at(1), agent("b-later", "10.0.0.2", "50002"));

    // A record survives if it was registered since the previous expire. Both agents are fresh
    // here, so nothing is dropped and only the own record is added.
    m_set->expire();
    QCOMPARE(hosts(m_set->getList()), (QStringList{"10.0.0.1", "10.0.0.2", "192.168.0.2"}));

    // Only b registers again: a is gone, the own record survives.
    m_set->registerAgent(agent("b", "10.0.0.2"));
    m_set->expire();
    QCOMPARE(hosts(m_set->getList()), (QStringList{"10.0.0.2", "192.168.0.2"}));

    // Nobody registered since the last call, so b goes too; the own record needs no registration.
    m_set->expire();
    QCOMPARE(hosts(m_set->getList()), QStringList{"192.168.0.2"});
}

void TestAgentRecordSet::replaceAndClear()
{
    m_set->registerAgent(agent("x", "10.0.0.9"));
    // Replaces the whole content, so x disappears, and sorts by host: given 2, 1 it lists 1, 2.
    m_set->updateAgentList({agent("b", "2"), agent("a", "1")});
    QCOMPARE(hosts(m_set->getList()), (QStringList{"1", "2"}));
    // An empty list really empties the set; the own record is not put in, in contrast to clear
    // below.
    m_set->updateAgentList({});
    QVERIFY(m_set->getList().isEmpty());

    m_set->registerAgent(agent("x", "10.0.0.9"));
    m_set->clear();
    QCOMPARE(hosts(m_set->getList()), QStringList{"192.168.0.2"});
    m_set->registerAgent(agent("x", "10.0.0.9"));
    // Adds the own record without dropping anything, where expire would also start a new round for
    // x.
    m_set->updateSelfAgent();
    QCOMPARE(hosts(m_set->getList()), (QStringList{"10.0.0.9", "192.168.0.2"}));
}

void TestAgentRecordSet::ownRecordFromTheBus()
{
    AgentRecord own = m_builder->createAgentRecord();
    QCOMPARE(own.getAgentName(), m_builder->getAgentName());
    QCOMPARE(own.getAgentType(), AGENT_TYPE_MASTER);
    QCOMPARE(own.getServerHost(), QStringLiteral("192.168.0.2"));
    QCOMPARE(own.getServerPort(), QStringLiteral("50001"));
    QCOMPARE(own.getUPSRecordList().size(), 2);
    QCOMPARE(own.getUPSRecordList().at(0).getUPSState(), UPS_STATE_BACKUP);
    QCOMPARE(own.getUPSRecordList().at(1).getCommunicationPort(), QStringLiteral("hid"));
    // One call sends exactly one request to each component.
    QCOMPARE(m_uiServer->received, QStringList{"GET_HOSTADDRESS_INFO"});
    QCOMPARE(m_ups->received, QStringList{"GET_UPS_INFO_FOR_REMOTE_AGENT()"});

    // A refusal is retried three times; the last known address stays in use.
    m_uiServer->answer = "RES_GET_HOSTADDRESS_INFO{-1}{\"0.0.0.0\",1}";
    m_ups->answer = "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{-1}";
    own = m_builder->createAgentRecord();
    // One request from the first call plus three tries in this one.
    QCOMPARE(m_uiServer->received.size(), 4);
    QCOMPARE(own.getServerHost(), QStringLiteral("192.168.0.2"));
    // Only the address is remembered; the UPS list is empty after a refusal, not the earlier one.
    QVERIFY(own.getUPSRecordList().isEmpty());

    // Without any success the address stays empty.
    SelfAgentRecordBuilder fresh(&m_bus);
    // The UI server still refuses here, and the remembered address belongs to the other builder,
    // not to all of them.
    QCOMPARE(fresh.createAgentRecord().getServerHost(), QString());
}

void TestAgentRecordSet::otherThreadsReadTheCopy()
{
    // Before anything was built there is a record with the name only.
    AgentRecord early;
    // Joined at once, so early can be read below without a lock.
    std::thread([&] { early = m_builder->createAgentRecord(); }).join();
    QCOMPARE(early.getAgentName(), m_builder->getAgentName());
    QVERIFY(early.getServerHost().isEmpty());
    // A call from a thread other than the builder's own sends no bus request, even if there is
    // nothing to copy yet.
    QVERIFY(m_uiServer->received.isEmpty());

    const AgentRecord built = m_builder->createAgentRecord();
    // Counted after the build on this thread; the call from the other thread must leave the sum
    // unchanged.
    const int requests = m_uiServer->received.size() + m_ups->received.size();
    AgentRecord copy;
    std::thread([&] {
        copy = m_builder->createAgentRecord();
        m_set->registerAgent(agent("t", "10.1.1.1"));
    }).join();
    QCOMPARE(copy, built);
    QCOMPARE(m_uiServer->received.size() + m_ups->received.size(), requests);
    // Registering from another thread works, and does not bring the own record in by itself.
    QCOMPARE(m_set->getList().size(), 1);
}

void TestAgentRecordSet::consoleForms()
{
    RemoteAgentRecordUIConverter converter;
    AgentRecord record = agent("pc1", "10.0.0.1", "50001");
    AgentUPSRecord ups;
    ups.setModelName("BX50");
    ups.setUPSState(UPS_STATE_NONE);
    ups.setBatteryState(BATTERY_STATE_LOW);
    ups.setCommunicationPort("ttyS0");
    record.appendUPSRecord(ups);
    // The flag true puts the result group {0} in front. The port is written as a bare number
    // although the record holds it as text.
    QCOMPARE(converter.toString(record, true),
             QStringLiteral("{0}{\"pc1\",0,\"10.0.0.1\",50001,{\"BX50\",-1,2,\"ttyS0\",0}}"));
    // A port that is not a number becomes 0, and the comma before the UPS groups stays even when
    // there are none.
    QCOMPARE(converter.toString(agent("pc2", "h", "no port"), false),
             QStringLiteral("{\"pc2\",0,\"h\",0,}"));
    // The records of a list follow each other without a separator or a result group.
    QCOMPARE(converter.toString({agent("a", "1"), agent("b", "2")}),
             QStringLiteral("{\"a\",0,\"1\",50001,}{\"b\",0,\"2\",50001,}"));
    // The search form leaves out the UPS groups together with their comma.
    QCOMPARE(converter.toSearchedString(record), QStringLiteral("{\"pc1\",0,\"10.0.0.1\",50001}"));
    // A registered name cannot add fields or agents to the console's reply.
    QCOMPARE(converter.toSearchedString(agent("x\",1,\"y\"}{\"z", "h\\")),
             QStringLiteral("{\"x\\\",1,\\\"y\\\"}{\\\"z\",0,\"h\\\\\",50001}"));
}

void TestAgentRecordSet::busReplies_data()
{
    QTest::addColumn<QString>("hostReply");
    QTest::addColumn<bool>("hostOk");
    QTest::addColumn<QString>("upsReply");
    QTest::addColumn<int>("upsCount"); // -1: not read
    QTest::newRow("ok") << HOST_OK << true << UPS_OK << 2;
    QTest::newRow("negative results") << "RES_GET_HOSTADDRESS_INFO{-1}{\"h\",1}" << false
                                      << "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{-1}" << -1;
    QTest::newRow("other shape") << "RES_GET_HOSTADDRESS_INFO{0}" << false << "ERROR" << -1;
    // Result 0 without any group is a valid answer meaning no UPS.
    QTest::newRow("no UPS group") << "RES_GET_HOSTADDRESS_INFO{0}{\"h\",1}" << true
                                  << "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{0}" << 0;
    // Reading stops at the first group that does not fit: the one before it is kept and the call
    // succeeds.
    QTest::newRow("bad second group")
        << "RES_GET_HOSTADDRESS_INFO{0}{\"h\",1}" << true
        << "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{0}{\"a\",0,0,\"p\",0}{\"b\",0}" << 1;
}

void TestAgentRecordSet::busReplies()
{
    QFETCH(QString, hostReply);
    QFETCH(bool, hostOk);
    QFETCH(QString, upsReply);
    QFETCH(int, upsCount);
    RemoteAgentRecordUIConverter converter;
    // Marks both outputs, to show below that a failed read does not touch them.
    QString host = "kept";
    QString port = "kept";
    QCOMPARE(converter.getServerInfo(hostReply, &host, &port), hostOk);
    if (!hostOk)
        QCOMPARE(host + port, QStringLiteral("keptkept"));
    QList<AgentUPSRecord> list;
    QCOMPARE(converter.getUPSList(upsReply, &list), upsCount >= 0);
    // In rows with -1 the read fails and the list has to stay empty, hence the 0.
    QCOMPARE(list.size(), qMax(upsCount, 0));
}

QTEST_GUILESS_MAIN(TestAgentRecordSet)
#include "tst_agentrecordset.moc"
