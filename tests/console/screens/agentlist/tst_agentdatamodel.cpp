// The agent list's model: rows from the agent list reply, this computer's
// agent first, and the signals a view relies on when the rows are rebuilt.

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "RecordMetaTypes.h"
#include "agentlist/AgentDataModel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds one reply row under the STRUCT_AGENT_INFO keys and wraps it as a variant, the form the
// reply list holds. Name and port are the parameters: the name decides the sorting, and the port
// tells apart rows that share a name. rowValuesAndRoles() compares against the fixed values, so
// change both together.
QVariant agentRecord(const QString &name, int port = 50001)
{
    CommandClass record;
    record.itemMap.insert("STRUCT_AGENT_INFO_AGENT_NAME", name);
    record.itemMap.insert("STRUCT_AGENT_INFO_AGENT_TYPE", 1);
    record.itemMap.insert("STRUCT_AGENT_INFO_UPS", "SIM-1500");
    record.itemMap.insert("STRUCT_AGENT_INFO_UPS_STATE", 3);
    record.itemMap.insert("STRUCT_AGENT_INFO_BATTERY_STATE", 2);
    record.itemMap.insert("STRUCT_AGENT_INFO_COM", "/dev/pts/4");
    record.itemMap.insert("STRUCT_AGENT_INFO_COM_STATE", 1);
    record.itemMap.insert("STRUCT_AGENT_INFO_IPADDRESS", "192.0.2.7");
    record.itemMap.insert("STRUCT_AGENT_INFO_PORT", port);
    return ConvertUtils().convToVariant(record);
}

// Reads through get(), so the order returned is the model's row order, not that of the reply.
QStringList names(const AgentDataModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.get(row).toMap().value("agentName").toString();
    return result;
}

} // namespace

class tst_AgentDataModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void localAgentFirst_data();
    void localAgentFirst();
    void rowValuesAndRoles();
    void rebuildSignals();
    void missingValues();

private:
    void setReply(const QList<QVariant> &rows);
    // Shared by all the tests and initialised once in initTestCase(). A reply stays in it until
    // the next setReply(), so each test sets its own rows before it builds a model.
    DataClassController table;
};

void tst_AgentDataModel::initTestCase()
{
    registerRecordMetaTypes();
    table.init();
}

// Replaces the whole agent list inside the table. A model that already exists shows the new rows
// only after updateData().
void tst_AgentDataModel::setReply(const QList<QVariant> &rows)
{
    DataClass *entry = table.dataClassMap.value("DATA_ID_AGENT_LIST_DISP");
    QVERIFY(entry && entry->commandMap.value("GET_AGENT_LIST"));
    entry->commandMap.value("GET_AGENT_LIST")->listMap["ITEM_AGENT_INFO_LIST"] = rows;
}

void tst_AgentDataModel::localAgentFirst_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("reply");
    QTest::addColumn<QStringList>("expected");
    // The host counts up to its first dot, so "pc01.local" matches "pc01". "pc0" is only a prefix
    // and stays behind, and the other rows keep their reply order.
    QTest::newRow("fully qualified host")
        << "pc01.local" << QStringList{"srv", "pc01", "pc0"} << QStringList{"pc01", "srv", "pc0"};
    QTest::newRow("a shorter name is another machine")
        << "pc012" << QStringList{"srv", "pc01"} << QStringList{"srv", "pc01"};
    QTest::newRow("case counts") << "pc01.local" << QStringList{"srv", "PC01"}
                                 << QStringList{"srv", "PC01"};
    QTest::newRow("empty name is never this computer")
        << "pc01" << QStringList{"srv", ""} << QStringList{"srv", ""};
    // The expected name is the first 15 characters of the host, so a cut name still counts as this
    // computer.
    QTest::newRow("host cut to 15 bytes as agents cut it")
        << "averyveryverylonghostname" << QStringList{"srv", "averyveryverylo"}
        << QStringList{"averyveryverylo", "srv"};
    QTest::newRow("two UPS units of this computer, reverse of reply order")
        << "pc01" << QStringList{"srv", "pc01", "other", "pc01"}
        << QStringList{"pc01", "pc01", "srv", "other"};
    QTest::newRow("single row") << "pc01" << QStringList{"srv"} << QStringList{"srv"};
}

void tst_AgentDataModel::localAgentFirst()
{
    QFETCH(QString, host);
    QFETCH(QStringList, reply);
    QFETCH(QStringList, expected);
    QList<QVariant> rows;
    // The port records the position in the reply: row 0 gets 50000, row 3 gets 50003.
    for (int i = 0; i < reply.size(); ++i)
        rows << agentRecord(reply.at(i), 50000 + i);
    setReply(rows);
    AgentDataModel model(&table);
    // The name must be set before updateData(), because the rows are ordered during the rebuild.
    model.setLocalHostName(host);
    model.updateData();
    QCOMPARE(names(model), expected);
    // The two rows of one agent keep their own ports.
    if (QTest::currentDataTag() ==
        QByteArray("two UPS units of this computer, reverse of reply order")) {
        // Both names are "pc01", so only the ports show the order: reply position 3 comes before
        // position 1.
        QCOMPARE(model.get(0).toMap().value("portNo").toInt(), 50003);
        QCOMPARE(model.get(1).toMap().value("portNo").toInt(), 50001);
    }
}

void tst_AgentDataModel::rowValuesAndRoles()
{
    setReply({agentRecord("srv")});
    AgentDataModel model(&table);
    // The constructor fills the rows once.
    QCOMPARE(model.rowCount(), 1);
    const QHash<int, QByteArray> roles = model.roleNames();
    QCOMPARE(roles.size(), 9);
    // The nine roles run from 257, one above Qt::UserRole, to 265. The data() checks below use 256
    // and 266, the numbers just outside that range.
    QCOMPARE(roles.value(257), QByteArray("agentName"));
    QCOMPARE(roles.value(265), QByteArray("portNo"));
    const QVariantMap row = model.get(0).toMap();
    QCOMPARE(row.size(), 9);
    QCOMPARE(row.value("agentName"), QVariant("srv"));
    QCOMPARE(row.value("agentType"), QVariant(1));
    QCOMPARE(row.value("upsSeries"), QVariant("SIM-1500"));
    QCOMPARE(row.value("upsState"), QVariant(3));
    QCOMPARE(row.value("batteryState"), QVariant(2));
    QCOMPARE(row.value("comPort"), QVariant("/dev/pts/4"));
    QCOMPARE(row.value("comState"), QVariant(1));
    QCOMPARE(row.value("ipAddress"), QVariant("192.0.2.7"));
    QCOMPARE(row.value("portNo"), QVariant(50001));
    // With one row, -1 and 1 are the nearest indexes out of range; both give an invalid variant.
    QVERIFY(!model.get(-1).isValid());
    QVERIFY(!model.get(1).isValid());
    QVERIFY(!model.data(model.index(0, 0), 256).isValid());
    QVERIFY(!model.data(model.index(0, 0), 266).isValid());
}

void tst_AgentDataModel::rebuildSignals()
{
    setReply({agentRecord("a"), agentRecord("b"), agentRecord("c")});
    AgentDataModel model(&table);
    model.setLocalHostName("elsewhere");
    // The spies are attached after the constructor has filled the three rows, so they count only
    // what updateData() emits.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    setReply({agentRecord("d"), agentRecord("e")});
    model.updateData();
    QCOMPARE(removed.size(), 1);
    // Arguments 1 and 2 are the first and last row: the old rows 0 to 2 go in a single removal.
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(removed.first().at(2).toInt(), 2);
    // Each new row is inserted with its own signal, while one dataChanged follows for the whole
    // list, its bottom-right index on the last row, 1.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
    QCOMPARE(names(model), (QStringList{"d", "e"}));

    // An empty reply: nothing is left and no change is announced.
    removed.clear();
    changed.clear();
    setReply({});
    model.updateData();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(changed.size(), 0);
}

void tst_AgentDataModel::missingValues()
{
    CommandClass bare;
    bare.itemMap.insert("STRUCT_AGENT_INFO_AGENT_NAME", "srv");
    setReply({ConvertUtils().convToVariant(bare)});
    AgentDataModel model(&table);
    // Absent fields still give typed defaults, 0 and an empty string, rather than invalid
    // variants.
    QCOMPARE(model.get(0).toMap().value("portNo"), QVariant(0));
    QCOMPARE(model.get(0).toMap().value("comPort"), QVariant(QString()));

    // Without a table both the constructor and updateData() must leave the model empty.
    AgentDataModel noTable(nullptr);
    noTable.updateData();
    QCOMPARE(noTable.rowCount(), 0);
}

// The model is tested without widgets or a display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_AgentDataModel)
#include "tst_agentdatamodel.moc"
