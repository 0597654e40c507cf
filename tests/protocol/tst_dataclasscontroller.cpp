/*
 * Pins the contents of the table that DataClassController builds from the data dictionary: entries
 * by id, each with its commands, and each command with its items and lists. Some tests count over
 * the whole table, some compare chosen commands in full, and some check that related item lists
 * match. The reading tests share one controller made in initTestCase, while the tests that write
 * values build their own, so a change cannot leak into the counts. The totals depend on each
 * other, so a changed dictionary row usually touches several of them.
 */
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "DataDictionaryTable.h"

#include <QtTest>

namespace {

// These two names occur in each of the 21 described screens, so the uniqueness checks treat them
// apart.
const QString screenUpdateCommand = QStringLiteral("GET_SCREEN_UPDATE_VALUE");
const QString screenUpdateItem = QStringLiteral("ITEM_SCREEN_UPDATE_VALUE");

// Skipping empty parts makes "" an empty list. A plain split would give a list with one empty
// string, and rows without items or lists would then fail.
QList<QString> words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The type is checked as well, because toInt() also gives 0 for an invalid value or a text that is
// no number.
bool isIntZero(const QVariant &v)
{
    return v.isValid() && v.userType() == QMetaType::Int && v.toInt() == 0;
}

// Gives the keys as a set, for comparisons where order does not matter. The keys are held in a
// local list because begin and end must come from the same list.
template <typename Map> QSet<QString> keySet(const Map &map)
{
    const QList<QString> keys = map.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// The type test comes first because toString() of an invalid value is empty too.
bool isEmptyString(const QVariant &v)
{
    return v.userType() == QMetaType::QString && v.toString().isEmpty();
}

} // namespace

class TestDataClassController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void entryKinds();
    void entryOrder_data();
    void entryOrder();
    void destinations_data();
    void destinations();
    void emptyDestinationOnTheWire();
    void sendFlagsDistribution_data();
    void sendFlagsDistribution();
    void commandsShareEntryFields();
    void namesAreUnique();
    void periodicUpdateScreens();
    void pages();
    void screenEntries();
    void initialValues();
    void exactCommands_data();
    void exactCommands();
    void parallelItemLists();
    void secondInitKeepsTable();
    void accessorsReachTableValues();
    void accessorsIgnoreUnknownAndSharedNames_data();
    void accessorsIgnoreUnknownAndSharedNames();

private:
    QList<CommandClass *> allCommands() const;
    CommandClass *command(const QString &entry, const QString &name) const;

    // Valid from initTestCase to cleanupTestCase and shared by the tests in between. Tests that
    // change item values work on a local controller instead.
    DataClassController *controller = nullptr;
};

void TestDataClassController::initTestCase()
{
    controller = new DataClassController;
    controller->init();
}

void TestDataClassController::cleanupTestCase()
{
    delete controller;
}

// Collects the commands of all entries. The pointers still belong to the table, and qAsConst keeps
// the loop from detaching the map.
QList<CommandClass *> TestDataClassController::allCommands() const
{
    QList<CommandClass *> commands;
    for (DataClass *entry : qAsConst(controller->dataClassMap))
        commands += entry->commandMap.values();
    return commands;
}

// Gives null for an unknown entry as well as for an unknown command. value() is used because it
// does not insert a missing key, which would change the sizes that other tests check.
CommandClass *TestDataClassController::command(const QString &entry, const QString &name) const
{
    DataClass *dataClass = controller->dataClassMap.value(entry);
    return dataClass ? dataClass->commandMap.value(name) : nullptr;
}

// Sorts the entries by the prefix of their id. The three kinds add up to the whole table: 22 + 117
// + 7 = 146. A new entry changes both its kind's count and the total.
void TestDataClassController::entryKinds()
{
    const auto &map = controller->dataClassMap;
    QCOMPARE(map.size(), 146);
    int screens = 0, data = 0, local = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QVERIFY(it.value());
        // The key and the entry's own id must agree, since code holding just the entry identifies
        // it by id.
        QCOMPARE(it.value()->id, it.key());
        if (it.key().startsWith("SCREEN_ID_"))
            ++screens;
        else if (it.key().startsWith("DATA_LOCAL_ID_"))
            ++local;
        else if (it.key().startsWith("DATA_ID_"))
            ++data;
        else
            QFAIL(qPrintable("unexpected id " + it.key()));
    }
    QCOMPARE(screens, 22);
    QCOMPARE(data, 117);
    QCOMPARE(local, 7);
}

// Positions count from 1. The rows sit at the borders of groups, so an entry added, removed or
// moved shows up as a shift at the next border.
void TestDataClassController::entryOrder_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("id");

    // Neighbours where one group of entries ends and the next begins.
    QTest::newRow("first") << 1 << "SCREEN_ID_AGENT_LIST";
    QTest::newRow("last screen") << 21 << "SCREEN_ID_ADMINISTRATOR_INFO";
    QTest::newRow("first data") << 22 << "DATA_ID_KEEP_ALIVE";
    QTest::newRow("top local data") << 33 << "DATA_LOCAL_ID_TOP_UPS_INFO";
    QTest::newRow("shutdown parameters") << 34 << "DATA_ID_GET_SHUTDOWN_PARAMETER_INFO";
    QTest::newRow("script local data") << 51 << "DATA_LOCAL_ID_SCRIPT_SETTING";
    QTest::newRow("schedule list") << 52 << "DATA_ID_GET_SCHEDULE_LIST";
    QTest::newRow("data log pdf") << 86 << "DATA_ID_DATALOG_MAKE_PDF";
    QTest::newRow("event action list") << 87 << "DATA_ID_GET_EVENT_ACTION_LIST";
    QTest::newRow("buzzer") << 113 << "DATA_ID_GET_ENABLED_UPS_BUZZER";
    QTest::newRow("shutdown") << 114 << "DATA_ID_GET_SHUTDOWN";
    QTest::newRow("last described") << 145 << "DATA_ID_GET_UPS_CONNECTED_COUNT";
}

// The order is read from the dictionary rows and not from the controller's map, which is walked by
// key and does not show it.
void TestDataClassController::entryOrder()
{
    QFETCH(int, position);
    QFETCH(QString, id);

    QList<QString> order;
    for (int i = 0; i < DataDictionary::rowCount; ++i) {
        // Rows without an entry name do not start an entry, so they are skipped and do not count
        // as positions.
        if (DataDictionary::rows[i].entry)
            order.append(QString::fromLatin1(DataDictionary::rows[i].entry));
    }
    // The base screen is built after the description, not from it.
    QCOMPARE(order.size(), 145);
    // value() gives an empty string for a position past the end, so a short table fails the
    // comparison instead of reading out of range.
    QCOMPARE(order.value(position - 1), id);
}

// The counts add up to the 146 entries. The 33 without destination are the 22 screens and 11 other
// entries, so moving an entry to another destination changes two rows.
void TestDataClassController::destinations_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("entries");

    QTest::newRow("UPSController") << "UPSController" << 49;
    QTest::newRow("ScriptExecutionController") << "ScriptExecutionController" << 13;
    QTest::newRow("UIServerController") << "UIServerController" << 10;
    QTest::newRow("SchedulerComponent") << "SchedulerComponent" << 11;
    QTest::newRow("LoginController") << "LoginController" << 8;
    QTest::newRow("EventLogComponent") << "EventLogComponent" << 8;
    QTest::newRow("ShtdnController") << "ShtdnController" << 7;
    QTest::newRow("OutputLogController") << "OutputLogController" << 5;
    QTest::newRow("RemoteAgentController") << "RemoteAgentController" << 2;
    QTest::newRow("none") << "" << 33;
}

// Walks the table once for each destination row and compares the number of entries found there.
void TestDataClassController::destinations()
{
    QFETCH(QString, destination);
    QFETCH(int, entries);

    int count = 0;
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        // An entry without commands has no destination.
        const QString d =
            entry->commandMap.isEmpty() ? QString() : entry->commandMap.first()->destination;
        // Looking at the first command is enough, because commandsShareEntryFields checks that the
        // commands of one entry have the same destination.
        if (d == destination)
            ++count;
        // Empty and null differ on the wire, so a command never carries null.
        for (const CommandClass *command : qAsConst(entry->commandMap))
            QVERIFY2(!command->destination.isNull(), qPrintable(command->commandName));
    }
    QCOMPARE(count, entries);
}

// A command that stays in the console streams its destination as an empty
// string (length 0), not as a null one (length 0xFFFFFFFF).
void TestDataClassController::emptyDestinationOnTheWire()
{
    // This entry has a command but no destination, which is the case where null and empty could be
    // mixed up.
    const DataClass *entry = controller->dataClassMap.value("DATA_LOCAL_ID_AGENT_LIST");
    QVERIFY(entry && !entry->commandMap.isEmpty());
    const CommandClass *command = entry->commandMap.first();
    QByteArray bytes;
    // The command is written with its own stream operator and then read back field by field, so
    // the test depends on name, item name and destination being the first three fields.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << *command;
    QDataStream in(bytes);
    QString name;
    QString item;
    // QDataStream writes a string as a 32-bit length followed by its data. Reading the bare length
    // shows the wire form itself: 0 for empty, 0xFFFFFFFF for null.
    quint32 destinationLength = 0;
    in >> name >> item >> destinationLength;
    // A correct name shows that the reading is in step with the stream before the length is
    // judged.
    QCOMPARE(name, command->commandName);
    QCOMPARE(destinationLength, quint32(0));
}

// The flags are bits: 1 for arguments, 2 for items, 3 for both. The counts add up to 145 and not
// 146, because the base screen has no command that could carry flags.
void TestDataClassController::sendFlagsDistribution_data()
{
    QTest::addColumn<int>("sendFlags");
    QTest::addColumn<int>("entries");

    QTest::newRow("bare name") << 0 << 68;
    QTest::newRow("arguments") << 1 << 47;
    QTest::newRow("items") << 2 << 25;
    QTest::newRow("arguments and items") << 3 << 5;
}

void TestDataClassController::sendFlagsDistribution()
{
    QFETCH(int, sendFlags);
    QFETCH(int, entries);

    int count = 0;
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        // The empty check has to come first, since first() must not be called on an empty map.
        if (!entry->commandMap.isEmpty() && entry->commandMap.first()->sendFlags == sendFlags)
            ++count;
    }
    QCOMPARE(count, entries);
}

void TestDataClassController::commandsShareEntryFields()
{
    // Every command of an entry carries the entry's flags, destination and last name; the last
    // name belongs to one of the entry's commands.
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        if (entry->commandMap.isEmpty())
            continue;
        // The first command is the reference for the others, which is what allows other tests to
        // look at the first command alone.
        const CommandClass *first = entry->commandMap.first();
        // The name has to be found in some command of the entry, not in each. In
        // DATA_ID_TOP_UPS_INFO, GET_HEADLINE_EVENTLOG carries ITEM_UPS_BATTERY_CAPACITY, which is
        // an item of GET_UPS_STATUS.
        bool lastNameFound = false;
        for (const CommandClass *c : qAsConst(entry->commandMap)) {
            QCOMPARE(c->sendFlags, first->sendFlags);
            QCOMPARE(c->destination, first->destination);
            QCOMPARE(c->itemName, first->itemName);
            lastNameFound = lastNameFound || c->itemMap.contains(c->itemName) ||
                            c->listMap.contains(c->itemName);
        }
        QVERIFY2(lastNameFound, qPrintable(entry->id));
    }
}

// Counts in how many places each command, item and list name occurs. The accessors take nothing
// but a name, so a name found in two places would have no single target.
void TestDataClassController::namesAreUnique()
{
    const QList<CommandClass *> commands = allCommands();
    QCOMPARE(commands.size(), 160);
    // Comparing the pointers as a set shows that no command object is shared between two entries.
    QCOMPARE(QSet<CommandClass *>(commands.begin(), commands.end()).size(), 160);

    // Item and list names go into one count, so a name used once as an item and once as a list
    // would fail too.
    QMap<QString, int> commandNames;
    QMap<QString, int> valueNames;
    for (const CommandClass *c : commands) {
        ++commandNames[c->commandName];
        for (auto it = c->itemMap.cbegin(); it != c->itemMap.cend(); ++it)
            ++valueNames[it.key()];
        for (auto it = c->listMap.cbegin(); it != c->listMap.cend(); ++it)
            ++valueNames[it.key()];
    }
    // 139 names used once plus the shared one make 140, and 139 + 21 gives the 160 commands.
    QCOMPARE(commandNames.size(), 140);
    // 419 names used once plus the shared item make 420, which is 419 + 21 = 440 places.
    QCOMPARE(valueNames.size(), 420);

    int places = 0;
    for (auto it = valueNames.cbegin(); it != valueNames.cend(); ++it) {
        places += it.value();
        if (it.key() != screenUpdateItem)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
    }
    QCOMPARE(places, 440);
    QCOMPARE(valueNames.value(screenUpdateItem), 21);
    for (auto it = commandNames.cbegin(); it != commandNames.cend(); ++it) {
        if (it.key() != screenUpdateCommand)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
    }
    QCOMPARE(commandNames.value(screenUpdateCommand), 21);
}

// Names the screens that are refreshed periodically and checks that no entry starts out as
// displayed.
void TestDataClassController::periodicUpdateScreens()
{
    QList<QString> refreshed;
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        if (entry->periodicUpdate)
            refreshed.append(entry->id);
        QCOMPARE(entry->displayed, false);
    }
    // The expected list is in the order of the ids, because that is how the map is walked. A
    // further screen has to be put in at its sorted place.
    QCOMPARE(refreshed, (QList<QString>{"SCREEN_ID_AGENT_LIST", "SCREEN_ID_MANUAL_OPERATE",
                                        "SCREEN_ID_SCRIPT_SETTING", "SCREEN_ID_TOP",
                                        "SCREEN_ID_UPS_SETTING"}));

    // The refresh interval comes from this item; the console looks it up by these names.
    CommandClass *interval = command("DATA_ID_GET_COM_INFO", "GET_UPDATEDATA_INTERVAL");
    QVERIFY(interval);
    // The whole order list is compared, so a second item added to this command would fail as well.
    QCOMPARE(interval->itemOrder, QList<QString>{"ITEM_COM_SETTING_DATA_UPDATE_TIME_GET"});
}

// Screens must point to a QML page in the resources, and the other entries must carry the marker
// NOT_DATA.
void TestDataClassController::pages()
{
    QSet<QString> pages;
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        if (entry->id.startsWith("SCREEN_ID_")) {
            QVERIFY2(entry->url.startsWith("qrc:/qml/") && entry->url.endsWith(".qml"),
                     qPrintable(entry->id));
            // The set drops repeated pages, so its size equals the 22 screens only if each has a
            // page of its own.
            pages.insert(entry->url);
        } else {
            QCOMPARE(entry->url, QString("NOT_DATA"));
        }
    }
    QCOMPARE(pages.size(), 22); // no two screens share a page

    // These pages are spelled out because the file name cannot be derived from the id, as with
    // QZM_SystemInfo.qml.
    QCOMPARE(controller->dataClassMap.value("SCREEN_ID_TOP")->url,
             QString("qrc:/qml/TopPage/TopPageInfo.qml"));
    QCOMPARE(controller->dataClassMap.value("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING")->url,
             QString("qrc:/qml/UserAccessRightsSettings/UserAccessRightsSettings.qml"));
    QCOMPARE(controller->dataClassMap.value("SCREEN_ID_SYSTEM_INFO")->url,
             QString("qrc:/qml/SystemInfo/QZM_SystemInfo.qml"));
}

// The base screen differs from the other 21: it has a page but no command. The others have exactly
// one command with one item, which is not sent to a destination.
void TestDataClassController::screenEntries()
{
    DataClass *basic = controller->dataClassMap.value("SCREEN_ID_BASIC_SCREEN");
    QVERIFY(basic);
    QCOMPARE(basic->url, QString("qrc:/qml/Top.qml"));
    QVERIFY(basic->commandMap.isEmpty());
    QCOMPARE(basic->periodicUpdate, false);
    QCOMPARE(basic->displayed, false);

    int screens = 0;
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        // The base screen is left out by pointer, because its id has the same prefix as the other
        // screens.
        if (!entry->id.startsWith("SCREEN_ID_") || entry == basic)
            continue;
        ++screens;
        // The complete key list is compared, so a second command on a screen fails too.
        QCOMPARE(entry->commandMap.keys(), QList<QString>{screenUpdateCommand});
        const CommandClass *c = entry->commandMap.value(screenUpdateCommand);
        QCOMPARE(c->itemOrder, QList<QString>{screenUpdateItem});
        QCOMPARE(c->itemName, screenUpdateItem);
        QVERIFY(c->destination.isEmpty());
        QCOMPARE(c->sendFlags, 0);
    }
    QCOMPARE(screens, 21);
}

// Checks the state right after init(), before a user or a reply has filled in values.
void TestDataClassController::initialValues()
{
    for (DataClass *entry : qAsConst(controller->dataClassMap)) {
        // Values live in the commands, so the entry's own maps stay empty.
        QVERIFY(entry->itemMap.isEmpty());
        QVERIFY(entry->listMap.isEmpty());
        for (const CommandClass *c : qAsConst(entry->commandMap)) {
            const QString where = entry->id + "/" + c->commandName;
            // The starting result is the int -1, so a command that has not been answered cannot be
            // taken for one with result 0.
            QVERIFY2(c->result.userType() == QMetaType::Int && c->result.toInt() == -1,
                     qPrintable(where));
            // The arguments must be empty strings and not invalid values. The request writer
            // treats the two differently: an empty first argument is written as "", an invalid one
            // as nothing.
            QVERIFY2(isEmptyString(c->argument1) && isEmptyString(c->argument2) &&
                         isEmptyString(c->argument3),
                     qPrintable(where));
            // A command with neither items nor lists would have nowhere to put the values of its
            // reply.
            QVERIFY2(!c->itemMap.isEmpty() || !c->listMap.isEmpty(), qPrintable(where));
            // Item order holds exactly the items; list names never enter it.
            QCOMPARE(QSet<QString>(c->itemOrder.begin(), c->itemOrder.end()), keySet(c->itemMap));
            // The sets above ignore repeats, so the sizes are compared too. With the order A, B, B
            // and the items A, B the sets match but 3 differs from 2.
            QCOMPARE(c->itemOrder.size(), c->itemMap.size());
            // Items start as the int 0, which is also what the accessor gives for an unknown name.
            for (auto it = c->itemMap.cbegin(); it != c->itemMap.cend(); ++it)
                QVERIFY2(isIntZero(it.value()), qPrintable(where + "/" + it.key()));
            for (auto it = c->listMap.cbegin(); it != c->listMap.cend(); ++it)
                QVERIFY2(it.value().isEmpty(), qPrintable(where + "/" + it.key()));
        }
    }
}

// Full descriptions of chosen commands. Items are compared in order and lists as a set, both
// written as words separated by spaces. The item name column holds the last name of the whole
// entry, so it may belong to a sibling command and be missing from both columns. Names are spelled
// as the table has them, odd spellings included.
void TestDataClassController::exactCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("sendFlags");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("items"); // in item order
    QTest::addColumn<QString>("lists");

    QTest::newRow("top status") << "DATA_ID_TOP_UPS_INFO"
                                << "GET_UPS_STATUS" << 1 << "UPSController"
                                << "ITEM_UPS_BATTERY_CAPACITY"
                                << "ITEM_UPS_INPUT_VOLTAGE ITEM_UPS_OUTPUT_VOLUTAGE "
                                   "ITEM_UPS_INPUT_FREQ ITEM_UPS_OUTPUT_FREQ "
                                   "ITEM_UPS_CONNECT_CAPACITY ITEM_UPS_BATTERY_CAPACITY"
                                << "";
    // This command has a list and no items. Its item name comes from GET_UPS_STATUS in the same
    // entry, as in the row above.
    QTest::newRow("top headlines") << "DATA_ID_TOP_UPS_INFO"
                                   << "GET_HEADLINE_EVENTLOG" << 1 << "UPSController"
                                   << "ITEM_UPS_BATTERY_CAPACITY"
                                   << ""
                                   << "ITEM_EVENTLOG_LIST_TOP";
    // With a list as the entry's last name, the item name is a list name and the item order stays
    // empty.
    QTest::newRow("agent list") << "DATA_ID_AGENT_LIST_DISP"
                                << "GET_AGENT_LIST" << 0 << "RemoteAgentController"
                                << "ITEM_AGENT_INFO_LIST"
                                << ""
                                << "ITEM_AGENT_INFO_LIST";
    QTest::newRow("login") << "DATA_ID_LOGIN"
                           << "LOGIN_AGENT" << 2 << "UIServerController"
                           << "ITEM_LOGIN_PASS"
                           << "ITEM_LOGIN_ID ITEM_LOGIN_PASS"
                           << "";
    QTest::newRow("local agent list") << "DATA_LOCAL_ID_AGENT_LIST"
                                      << "AGENT_LIST_LOCALDATA" << 0 << ""
                                      << "ITEM_DSP_MASTER_AGENT_TYPE"
                                      << "ITEM_SEARCH_AGENT_IPADDRESS ITEM_LOGIN_AGENT_IPADDRESS "
                                         "ITEM_LOGIN_AGENT_PORT ITEM_LOGIN_SCREEN_VISIBLE "
                                         "ITEM_LOGIN_INPUT_PASS ITEM_DSP_MASTER_AGENT_NAME "
                                         "ITEM_DSP_MASTER_AGENT_TYPE"
                                      << "";
    // The arguments flag can be set without a destination: flags and destination are independent
    // fields.
    QTest::newRow("local top info") << "DATA_LOCAL_ID_TOP_UPS_INFO"
                                    << "UPS_INFO_LOCALDATA" << 1 << ""
                                    << "ITEM_UPS_TOP_SELECT_LOCALDATA"
                                    << "ITEM_UPS_TOP_SELECT_LOCALDATA"
                                    << "";
    QTest::newRow("graph border")
        << "DATA_ID_TOP_UPS_GRAPH_BORDER"
        << "GET_UPS_STATUS_GRAPH_BORDER" << 1 << "UPSController"
        << "ITEM_UPS_GRAPH_BATTERY_TEM_H"
        << "ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE ITEM_UPS_GRAPH_INPUT_VOLTAGE_LW "
           "ITEM_UPS_GRAPH_INPUT_VOLTAGE ITEM_UPS_GRAPH_INPUT_VOLTAGE_HW "
           "ITEM_UPS_GRAPH_INPUT_VOLTAGE_HE ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_L "
           "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_H "
           "ITEM_UPS_GRAPH_INPUT_FREQUENCY_L ITEM_UPS_GRAPH_INPUT_FREQUENCY "
           "ITEM_UPS_GRAPH_INPUT_FREQUENCY_H "
           "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_L ITEM_UPS_GRAPH_OUTPUT_FREQUENCY "
           "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H ITEM_UPS_GRAPH_LOAD_W "
           "ITEM_UPS_GRAPH_LOAD_C ITEM_UPS_GRAPH_BATTERY_LEBEL_L "
           "ITEM_UPS_GRAPH_INTERNAL_TEM_H ITEM_UPS_GRAPH_BATTERY_BOLTAGE_L "
           "ITEM_UPS_GRAPH_BATTERY_BOLTAGE ITEM_UPS_GRAPH_BATTERY_BOLTAGE_H "
           "ITEM_UPS_GRAPH_BATTERY_TEM_H"
        << "";
    QTest::newRow("os mode grayout") << "DATA_ID_GET_SHUTDOWN_PARAMETER_INFO"
                                     << "GET_SHUTDOWN_PARAM_GRAYOUT" << 1 << "UIServerController"
                                     << "ITEM_OSSHUTDOWNMODE_GRAYOUT_INFO"
                                     << "ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY "
                                        "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY "
                                        "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY"
                                     << "";
    // Setting and getting this value are separate entries, and the two item names differ by SET_.
    // Setting uses flags 3, getting 1.
    QTest::newRow("max backup time set") << "DATA_ID_SET_MAX_BACKUP_TIME"
                                         << "SET_MAX_BACKUP_TIME" << 3 << "ShtdnController"
                                         << "ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME"
                                         << "ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME"
                                         << "";
    QTest::newRow("max backup time get") << "DATA_ID_GET_MAX_BACKUPTIME"
                                         << "GET_MAX_BACKUP_TIME" << 1 << "ShtdnController"
                                         << "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME"
                                         << "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME"
                                         << "";
    QTest::newRow("script sim grayout") << "DATA_ID_LOCAL_SCRIPT_SIM_GRAYOUT"
                                        << "LOCAL_SIM_GLAY" << 0 << "ScriptExecutionController"
                                        << "ITEM_SCRIPT_SIM_GRAY"
                                        << "ITEM_SCRIPT_SIM_GRAY"
                                        << "";
    QTest::newRow("script lists") << "DATA_ID_GET_SCRIPT_INFO_LIST"
                                  << "GET_SCRIPT_LIST" << 0 << "ScriptExecutionController"
                                  << "ITEM_SCRIPT_SETTING_FILE_LIST"
                                  << ""
                                  << "ITEM_SCRIPT_SETTING_FILE_LIST";
    // An id starting with DATA_LOCAL_ID_ can still have a destination, so the prefix alone does
    // not tell where a command goes.
    QTest::newRow("schedule local data") << "DATA_LOCAL_ID_GET_SCHEDULE_REGISTER"
                                         << "GET_SCHEDULE_LOCALDATA" << 0 << "SchedulerComponent"
                                         << "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MINUTE"
                                         << "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_YEAR "
                                            "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MONTH "
                                            "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_DAY "
                                            "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_HOUR "
                                            "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MINUTE"
                                         << "";
    QTest::newRow("event log search") << "DATA_ID_GET_SEARCH_EVENTLOG"
                                      << "GET_SEARCH_EVENTLOG" << 1 << "EventLogComponent"
                                      << "ITEM_EVENTLOG_LIST"
                                      << ""
                                      << "ITEM_EVENTLOG_LIST";
    // The opposite case to the schedule row: the id starts with DATA_ID_, but there is no
    // destination.
    QTest::newRow("event graph") << "DATA_ID_LOCAL_EVENT_GRAPH2"
                                 << "LOCAL_EVENT_GRAPH2" << 0 << ""
                                 << "ITEM_LOCAL_EVENT_GRAPH2"
                                 << ""
                                 << "ITEM_LOCAL_EVENT_GRAPH2";
    QTest::newRow("event log pdf") << "DATA_ID_EVENTLOG_MAKE_PDF"
                                   << "MAKE_PDF_EVENTLOG" << 0 << "OutputLogController"
                                   << "ITEM_EVENTLOG_MAKE_PDF"
                                   << "ITEM_EVENTLOG_MAKE_PDF"
                                   << "";
    QTest::newRow("event log save") << "DATA_ID_EVENTLOG_SAVE"
                                    << "SAVE_EVENTLOG" << 1 << "OutputLogController"
                                    << "ITEM_EVENT_SAVE"
                                    << "ITEM_EVENT_SAVE"
                                    << "";
    QTest::newRow("threshold voltage")
        << "DATA_ID_GET_DATALOG_THRESHOLD_VOLUTAGE"
        << "GET_DATALOG_STEP_VOLTAGE" << 0 << "UPSController"
        << "ITEM_DATALOG_STEPDOWN_VOLTAGE"
        << "ITEM_DATALOG_STEPUP_VOLTAGE ITEM_DATALOG_STEPDOWN_VOLTAGE"
        << "";
    // The command name does not follow from the entry id here, and the row holds the pair as it
    // stands in the table.
    QTest::newRow("event action placeholder") << "DATA_ID_DELETE_EVENT_ACTION"
                                              << "GET_EVENT_TBD" << 0 << ""
                                              << "ITEM_EVENT_TBD"
                                              << "ITEM_EVENT_TBD"
                                              << "";
    QTest::newRow("startup cold start") << "DATA_ID_SET_UPS_STARTUP_SETTING"
                                        << "SET_UPS_COLD_START_INFO" << 3 << "UPSController"
                                        << "ITEM_UPS_STARTUP_COLDSTART_SET"
                                        << "ITEM_UPS_STARTUP_COLDSTART_SET"
                                        << "";
    // Shares its entry with the cold start row above, so both carry ITEM_UPS_STARTUP_COLDSTART_SET
    // as item name, although this command has no such item.
    QTest::newRow("startup delay time") << "DATA_ID_SET_UPS_STARTUP_SETTING"
                                        << "SET_UPS_OUTPUT_DELAY_TIME_INFO" << 3 << "UPSController"
                                        << "ITEM_UPS_STARTUP_COLDSTART_SET"
                                        << "ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_SET "
                                           "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SET "
                                           "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SET "
                                           "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SET"
                                        << "";
    // Several lists can belong to one command. They do not enter the item order, which stays
    // empty.
    QTest::newRow("delay time lists") << "DATA_ID_GET_UPS_DELAY_TIME_LIST"
                                      << "GET_UPS_OUTPUT_DELAY_TIME_LIST" << 1 << "UPSController"
                                      << "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC"
                                      << ""
                                      << "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SEC "
                                         "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC "
                                         "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SEC";
    // The item name belongs to another command of the entry. The interval itself is the single
    // item in the order column.
    QTest::newRow("update interval") << "DATA_ID_GET_COM_INFO"
                                     << "GET_UPDATEDATA_INTERVAL" << 1 << "UIServerController"
                                     << "ITEM_COM_SETTING_LOGOFF_TIME_GET"
                                     << "ITEM_COM_SETTING_DATA_UPDATE_TIME_GET"
                                     << "";
    // A reading command that uses the items flag, so flags cannot be derived from a GET_ prefix.
    QTest::newRow("comsearch get") << "DATA_ID_GET_COMSEARCH_TYPE"
                                   << "GET_COMSEARCH_TYPE" << 2 << "UPSController"
                                   << "ITEM_GET_COMSEARCH_TYPE"
                                   << "ITEM_GET_COMSEARCH_TYPE"
                                   << "";
    QTest::newRow("port search") << "DATA_ID_AUTO_SEARCH_COMPORT"
                                 << "AUTO_SEARCH_PORT" << 0 << "UPSController"
                                 << "ITEM_COM_SETTING_AUTO_SEARCH_COMPORT"
                                 << "ITEM_COM_SETTING_AUTO_SEARCH_COMPORT"
                                 << "";
    QTest::newRow("buzzer") << "DATA_ID_GET_ENABLED_UPS_BUZZER"
                            << "GET_ENABLED_UPS_BUZZER" << 1 << "UPSController"
                            << "ITEM_GET_BUZZER_ONOFF"
                            << "ITEM_BUZZER_ONOFF ITEM_GET_BUZZER_ONOFF"
                            << "";
    QTest::newRow("user access list") << "DATA_ID_GET_USER_ACCESS_RIGHTS_LIST"
                                      << "GET_USER_PERMISSION_LIST" << 0 << "LoginController"
                                      << "ITEM_USER_ACCESS_PREMISSION_LIST"
                                      << ""
                                      << "ITEM_USER_ACCESS_PREMISSION_LIST";
    QTest::newRow("user access set")
        << "DATA_ID_SET_USER_ACCESS_RIGHTS_INFO"
        << "SET_USER_PERMISSION_INFO" << 2 << "LoginController"
        << "ITEM_USER_ACCESS_USER_AUTH_SET"
        << "ITEM_USER_ACCESS_LIST_ID_SET ITEM_USER_ACCESS_LOGIN_ID_SET "
           "ITEM_USER_ACCESS_PASSWORD_SET "
           "ITEM_USER_ACCESS_PREMISSION_SET "
           "ITEM_USER_ACCESS_USER_AUTH_SET"
        << "";
    // This row and the next describe two commands of one entry. ITEM_SYS_UAS is an item of the
    // second, and both carry it as item name.
    QTest::newRow("system pc info") << "DATA_ID_GET_SYSTEM_INFO"
                                    << "GET_SYSTEM_PC_INFO" << 1 << "UPSController"
                                    << "ITEM_SYS_UAS"
                                    << "ITEM_SYS_PC_NAME ITEM_SYS_OS"
                                    << "";
    QTest::newRow("system ups info") << "DATA_ID_GET_SYSTEM_INFO"
                                     << "GET_SYSTEM_UPS_INFO" << 1 << "UPSController"
                                     << "ITEM_SYS_UAS"
                                     << "ITEM_SYS_UPS_MODEL ITEM_SYS_UPSSERIAL_NUMBER "
                                        "ITEM_SYS_BATTERY_REPLACEMENT_LAST_DATE "
                                        "ITEM_SYS_EXPANSION_BATTERY ITEM_SYS_UAS0 ITEM_SYS_UOS "
                                        "ITEM_SYS_DIC ITEM_SYS_RRTC ITEM_SYS_TOT ITEM_SYS_TBN "
                                        "ITEM_SYS_UAS"
                                     << "";
    QTest::newRow("connected count") << "DATA_ID_GET_UPS_CONNECTED_COUNT"
                                     << "GET_UPS_CONNECTED_COUNT" << 0 << "LoginController"
                                     << "ITEM_GET_UPS_CONNECTED_COUNT"
                                     << "ITEM_GET_UPS_CONNECTED_COUNT"
                                     << "";
}

// Looks up one command by entry and name and compares its fields with the row.
void TestDataClassController::exactCommands()
{
    QFETCH(QString, entry);
    QFETCH(QString, command);
    QFETCH(int, sendFlags);
    QFETCH(QString, destination);
    QFETCH(QString, itemName);
    QFETCH(QString, items);
    QFETCH(QString, lists);

    // QFETCH has made a local string named command, which hides the member function, so the call
    // needs this->.
    CommandClass *c = this->command(entry, command);
    // A missing command ends the test here, before the pointer is used.
    QVERIFY(c);
    QCOMPARE(c->commandName, command);
    QCOMPARE(c->sendFlags, sendFlags);
    QCOMPARE(c->destination, destination);
    QCOMPARE(c->itemName, itemName);
    // The order is compared and not just the names, because items are sent by position.
    QCOMPARE(c->itemOrder, words(items));
    const QList<QString> listNames = words(lists);
    // Lists have no order of their own in the command, so the names are compared as sets.
    QCOMPARE(keySet(c->listMap), QSet<QString>(listNames.begin(), listNames.end()));
}

// Derives each expected list from a related one instead of spelling it out twice. An item added to
// a reading command therefore has to be added to the writing command at the matching position.
void TestDataClassController::parallelItemLists()
{
    // Writing uses the reading names with a fixed change; a typo in one list breaks the pair.
    auto order = [this](const char *entry, const char *cmd) {
        CommandClass *c = command(entry, cmd);
        // An unknown command gives an empty list, so the size checks below fail instead of a null
        // pointer being read.
        return c ? c->itemOrder : QList<QString>();
    };

    const QList<QString> getParam =
        order("DATA_ID_GET_SHUTDOWN_PARAMETER_INFO", "GET_SHUTDOWN_PARAM");
    // The size is checked first, because two empty lists would otherwise match each other.
    QCOMPARE(getParam.size(), 12);
    QList<QString> expected;
    // The loop variable is a copy because replace() changes the string in place.
    for (QString name : getParam)
        expected.append(name.replace("ITEM_SHUTDOWN_PARAM_", "ITEM_SHUTDOWN_PARAM_SET_"));
    // Writing has one name more than reading, the UPS id at the end, which makes 13.
    expected.append("ITEM_SHUTDOWN_PARAM_SET_UPS_ID");
    QCOMPARE(order("DATA_ID_SET_SHUTDOWN_PARAMETER_INFO", "SET_SHUTDOWN_PARAM"), expected);

    const QList<QString> getOption = order("DATA_ID_GET_SHUTDOWN_OPTION", "GET_SHUTDOWN_OPTION");
    // Two of the 20 names belong to the automatic test and are not written, so 18 remain.
    QCOMPARE(getOption.size(), 20);
    expected.clear();
    for (QString name : getOption) {
        if (name.startsWith("ITEM_SHUTDOWN_OPTION_AUTO_TEST_"))
            continue;
        expected.append(name.replace("ITEM_SHUTDOWN_OPTION_", "ITEM_SHUTDOWN_OPTION_SET_"));
    }
    QCOMPARE(expected.size(), 18);
    QCOMPARE(order("DATA_ID_SET_SHUTDOWN_OPTION", "SET_SHUTDOWN_OPTION"), expected);

    const QList<QString> getScript = order("DATA_ID_GET_SCRIPT_INFO", "GET_SCRIPT_SETTING");
    QCOMPARE(getScript.size(), 14);
    // Writing starts with the script number, which the reading list lacks, so 14 names become 15.
    expected = {"ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET"};
    for (QString name : getScript) {
        // This check makes the chop below exact: the last four characters are certain to be _GET.
        // For example, ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET becomes
        // ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET.
        QVERIFY(name.endsWith("_GET"));
        name.chop(4);
        expected.append(name + "_SET");
    }
    QCOMPARE(order("DATA_ID_SET_SCRIPT_INFO", "SET_SCRIPT_SETTING"), expected);

    // The trial run: command type to script file path, renamed, then time and result.
    const int from = getScript.indexOf("ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET");
    const int to = getScript.indexOf("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET");
    // Both ends belong to the range, hence the + 1. With the two names appended further down, the
    // trial run has 13 items.
    QCOMPARE(to - from + 1, 11);
    expected.clear();
    // The suffix goes and EXEC_ comes in, so ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET becomes
    // ITEM_SCRIPT_SETTING_EXEC_COMMAND_TYPE.
    for (QString name : getScript.mid(from, to - from + 1)) {
        name.chop(4);
        expected.append(name.replace("ITEM_SCRIPT_SETTING_", "ITEM_SCRIPT_SETTING_EXEC_"));
    }
    expected << "ITEM_SCRIPT_SETTING_EXEC_TIME"
             << "ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT";
    QCOMPARE(order("DATA_ID_SCRIPT_SIMULATION", "EXEC_SCRIPT_SIMULATION"), expected);

    // Data log search: handle, total, then maxima, minima and averages of the same nine values.
    const QList<QString> search = order("DATA_ID_BEGIN_SEARCH_DATALOG", "BEGIN_SEARCH_DATALOG");
    // Two leading items and three groups of nine make 29.
    QCOMPARE(search.size(), 29);
    QCOMPARE(search.mid(0, 2),
             (QList<QString>{"ITEM_DATALOG_SEARCH_HANDLE", "ITEM_DATALOG_TOTAL_NUMBER"}));
    const QList<QString> values{"INPUT_VOLTAGE", "OUTPUT_VOLTAGE",  "INPUT_FREQ",
                                "OUTPUT_FREQ",   "LOAD_CAPACITY",   "INTERNAL_TEMP",
                                "BACKUP_TIME",   "BATTERY_VOLTAGE", "BATTERY_CAPACITY"};
    expected = search.mid(0, 2);
    // The kind is the outer loop, so the nine maxima stand together. The third name is
    // ITEM_DATALOG_RECORD_MAX_INPUT_VOLTAGE, and the minima start at the twelfth.
    for (const char *kind : {"MAX", "MIN", "AVERAGE"}) {
        for (const QString &value : values)
            expected.append(QString("ITEM_DATALOG_RECORD_%1_%2").arg(kind, value));
    }
    QCOMPARE(search, expected);
}

// A second init() must leave the objects in place. The pointers are compared and not the contents,
// because a rebuilt table would look the same while pointers taken earlier no longer led into it.
void TestDataClassController::secondInitKeepsTable()
{
    DataClass *top = controller->dataClassMap.value("SCREEN_ID_TOP");
    CommandClass *keepAlive = command("DATA_ID_KEEP_ALIVE", "KEEP_ALIVE");
    controller->init();
    QCOMPARE(controller->dataClassMap.size(), 146);
    QCOMPARE(controller->dataClassMap.value("SCREEN_ID_TOP"), top);
    QCOMPARE(command("DATA_ID_KEEP_ALIVE", "KEEP_ALIVE"), keepAlive);
}

// Shows that the accessors work on the table's own commands and not on copies. Values are written
// through the accessor and read from the command, and then the other way round.
void TestDataClassController::accessorsReachTableValues()
{
    // A controller of its own, so the values written here do not reach the shared table.
    DataClassController table;
    table.init();
    CommandClass *status = nullptr;
    for (DataClass *entry : qAsConst(table.dataClassMap)) {
        if (entry->id == "DATA_ID_TOP_UPS_INFO")
            status = entry->commandMap.value("GET_UPS_STATUS");
    }
    // The pointer is used directly below, so the test has to stop here if the command was not
    // found.
    QVERIFY(status);

    QVERIFY(isIntZero(table.getDataClassVar("ITEM_UPS_OUTPUT_VOLUTAGE")));
    // The item was the int 0 and is now a string: the accessor replaces the whole value, type
    // included.
    table.setDataClassVar("ITEM_UPS_OUTPUT_VOLUTAGE", QVariant(QString("100.5")));
    QCOMPARE(status->itemMap.value("ITEM_UPS_OUTPUT_VOLUTAGE"), QVariant(QString("100.5")));
    QCOMPARE(table.getDataClassVar("ITEM_UPS_OUTPUT_VOLUTAGE"), QVariant(QString("100.5")));
    // A value filled in by a reply shows through the accessor as well.
    status->itemMap.insert("ITEM_UPS_INPUT_FREQ", 50);
    QCOMPARE(table.getDataClassVar("ITEM_UPS_INPUT_FREQ"), QVariant(50));
    // Writing to known items adds nothing to the order, so the command would still be sent with
    // six positions.
    QCOMPARE(status->itemOrder.size(), 6);

    CommandClass *headlines =
        table.dataClassMap.value("DATA_ID_TOP_UPS_INFO")->commandMap.value("GET_HEADLINE_EVENTLOG");
    QVERIFY(table.getDataClassVarList("ITEM_EVENTLOG_LIST_TOP").isEmpty());
    const QList<QVariant> rows{QVariant("a"), QVariant("b")};
    table.setDataClassVarList("ITEM_EVENTLOG_LIST_TOP", rows);
    QCOMPARE(headlines->listMap.value("ITEM_EVENTLOG_LIST_TOP"), rows);
    QCOMPARE(table.getDataClassVarList("ITEM_EVENTLOG_LIST_TOP"), rows);
}

// Names that have no single item or list behind them. Each must be ignored when written and give
// the default when read.
void TestDataClassController::accessorsIgnoreUnknownAndSharedNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("unknown") << "ITEM_NOT_IN_THE_TABLE";
    // The table spells this item VOLUTAGE, and the lookup needs that exact spelling, so the usual
    // one is unknown.
    QTest::newRow("corrected spelling") << "ITEM_UPS_OUTPUT_VOLTAGE";
    // The name exists in 21 screens, so the accessors cannot pick one and treat it like an unknown
    // name.
    QTest::newRow("shared by the screens") << "ITEM_SCREEN_UPDATE_VALUE";
    QTest::newRow("entry id") << "DATA_ID_TOP_UPS_INFO";
    QTest::newRow("empty") << "";
}

// Compares the whole table before and after the writes, so a value stored in a wrong place or
// under a new name is noticed as well.
void TestDataClassController::accessorsIgnoreUnknownAndSharedNames()
{
    QFETCH(QString, name);

    DataClassController table;
    table.init();
    // The table is captured by reference, so each call reads its current state.
    auto snapshot = [&table]() {
        QList<QVariant> values;
        for (DataClass *entry : qAsConst(table.dataClassMap)) {
            // The entries' own maps are recorded by size, which is enough to notice a value stored
            // there instead of in a command.
            values << entry->itemMap.size() << entry->listMap.size();
            for (const CommandClass *c : qAsConst(entry->commandMap)) {
                for (auto it = c->itemMap.cbegin(); it != c->itemMap.cend(); ++it)
                    values << it.key() << it.value();
                // The list is wrapped in a QVariant of its own. Without that, << would append its
                // elements one by one, and an empty list would leave no trace after its name.
                for (auto it = c->listMap.cbegin(); it != c->listMap.cend(); ++it)
                    values << it.key() << QVariant(it.value());
            }
        }
        return values;
    };
    const QList<QVariant> before = snapshot();

    table.setDataClassVar(name, QVariant(7));
    table.setDataClassVarList(name, QList<QVariant>{QVariant(7)});
    QCOMPARE(snapshot(), before);
    // An unknown name reads as the int 0, the same as an item that was never filled in, so a
    // caller cannot tell the two apart.
    QVERIFY(isIntZero(table.getDataClassVar(name)));
    QVERIFY(table.getDataClassVarList(name).isEmpty());

    // A list name is no item name, and an item name no list name.
    table.setDataClassVar("ITEM_EVENTLOG_LIST_TOP", QVariant(7));
    // ITEM_LOGIN_ID is an item, so the list setter must ignore it, just as the item setter ignores
    // a list name.
    table.setDataClassVarList("ITEM_LOGIN_ID", QList<QVariant>{QVariant(7)});
    QCOMPARE(snapshot(), before);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestDataClassController)
#include "tst_dataclasscontroller.moc"
