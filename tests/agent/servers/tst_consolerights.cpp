/*
 * Checks the console's rights table in two ways: its contents against the data dictionary and the
 * transfer routes, and its decisions through sample requests. The first two tests compare tables,
 * so they fail when a screen names something the dictionary lacks or when a routed command is
 * missing from the rights. The last one is data-driven: Qt runs allows() once for each row of
 * allows_data(), and each run splits the rights text before asking for a decision. No test depends
 * on another having run.
 */
#include "ConsoleRights.h"
#include "DataDictionaryTable.h"
#include "TransferRoutes.h"

#include <QtTest>

#include <set>

namespace {
// The rights an account can hold, in the console's order.
const std::vector<std::string> kRights = {
    "UA_TOP", "UA_STD", "UA_STD_OPT", "UA_SCR",     "UA_SCH_REG", "UA_SCH_SET",
    "UA_EVE", "UA_DAT", "UA_ACT",     "UA_UPS_STA", "UA_UPS_SET", "UA_COM_SET",
    "UA_MAN", "UA_COM", "UA_USE_ACC", "UA_SYN",     "UA_VER",     "UA_ONL",
    "UA_SYS", "UA_ADM", "UA_PRO",     "UA_USE_REG"};

// Console screens that have no dictionary entry of their own.
const std::set<std::string> kPagelessScreens = {"SCREEN_ID_ONLINE_HELP", "SCREEN_ID_PRODUCT_PAGE",
                                                "SCREEN_ID_USER_REGISTER_PAGE"};

// Rows without an entry hold a null pointer, which must not reach the std::string constructor.
// Names that occur in several rows collapse into one.
std::set<std::string> dictionaryEntries()
{
    std::set<std::string> entries;
    for (int i = 0; i < DataDictionary::rowCount; ++i) {
        if (DataDictionary::rows[i].entry)
            entries.insert(DataDictionary::rows[i].entry);
    }
    return entries;
}
} // namespace

class TestConsoleRights : public QObject
{
    Q_OBJECT

private slots:
    void tableMatchesTheDictionary();
    void everyForwardedCommandHasARight();
    void allows_data();
    void allows();
};

// Walks from the rights table to the dictionary and not back: a dictionary entry that no screen
// uses goes unnoticed here.
void TestConsoleRights::tableMatchesTheDictionary()
{
    const std::set<std::string> entries = dictionaryEntries();
    std::set<std::string> rightsSeen;
    for (const ConsoleRights::Screen &screen : ConsoleRights::screens()) {
        const std::string right = screen.right;
        const std::string id = screen.screen;
        // A screen with an empty right skips the checks on right and id, but its entries are still
        // looked up below.
        if (!right.empty()) {
            QVERIFY2(std::count(kRights.begin(), kRights.end(), right), right.c_str());
            rightsSeen.insert(right);
            QVERIFY2(entries.count(id) || kPagelessScreens.count(id), id.c_str());
        }
        for (const ConsoleRights::Entry &entry : screen.entries) {
            QVERIFY2(entries.count(entry.dataId), entry.dataId);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            QVERIFY(std::string(entry.dataId).rfind("DATA_ID_", 0) == 0);
        }
    }
    // Each right collected was found in kRights above, so equal sizes mean equal sets: a right
    // that no screen carries leaves fewer than 22 and fails.
    QCOMPARE(rightsSeen.size(), kRights.size());
    // Commands that change something must stay out of this set; if one slips in, its name is the
    // failure message.
    const std::set<std::string> reading = ConsoleRights::readingCommands();
    for (const char *changing :
         {"SET_SHUTDOWN_PARAM", "EXEC_USER_SHUTDOWN", "START_OUTPUT_B_CONTROL", "SET_COM_SETTING",
          "SEND_UPS_RAW_COMMAND", "DELETE_USER_PERMISSION_INFO", "IMPORT_SYSTEM_INFO",
          "EXPORT_SYSTEM_INFO", "DELETE_ALL_EVENTLOG", "SET_ADMIN_INFO"})
        QVERIFY2(!reading.count(changing), changing);
}

// Goes one way only: a route that is served needs a known command, while a known command without a
// route passes.
void TestConsoleRights::everyForwardedCommandHasARight()
{
    const std::set<std::string> all = ConsoleRights::allCommands();
    for (const TransferRoute &route : transferRoutes()) {
        if (route.servedBy.empty())
            continue; // login and logout are the controller's own
        QVERIFY2(all.count(route.name), route.name.c_str());
    }
}

// Levels as the row names use them: 0 is full, 1 is read-only, 2 goes by the listed rights, and 7
// stands for a level that is not known. The rights are one comma-separated text, as in
// "UA_EVE,UA_MAN".
void TestConsoleRights::allows_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("full: raw command") << 0 << ""
                                       << "SEND_UPS_RAW_COMMAND" << true;
    QTest::newRow("full: import") << 0 << ""
                                  << "IMPORT_SYSTEM_INFO" << true;
    // Even full access ends at the commands the console knows.
    QTest::newRow("full: not a console command") << 0 << ""
                                                 << "SET_RETARD" << false;
    QTest::newRow("read-only: event log page") << 1 << ""
                                               << "GET_SEARCH_EVENTLOG" << true;
    QTest::newRow("read-only: account list") << 1 << ""
                                             << "GET_USER_PERMISSION_LIST" << true;
    QTest::newRow("read-only: delete the event log") << 1 << ""
                                                     << "DELETE_ALL_EVENTLOG" << false;
    QTest::newRow("read-only: shut down") << 1 << ""
                                          << "EXEC_USER_SHUTDOWN" << false;
    QTest::newRow("read-only: output off") << 1 << ""
                                           << "STOP_OUTPUT_B_CONTROL" << false;
    QTest::newRow("read-only: change an account") << 1 << ""
                                                  << "SET_USER_PERMISSION_INFO" << false;
    // Level 2 with an empty rights text shows what is allowed without any grant.
    QTest::newRow("any: keep-alive") << 2 << ""
                                     << "KEEP_ALIVE" << true;
    QTest::newRow("any: own rights") << 2 << ""
                                     << "GET_USER_PERMISSION_UI_INFO" << true;
    QTest::newRow("any: top page") << 2 << ""
                                   << "GET_UPS_STATUS" << true;
    QTest::newRow("any: logon time-out shown on the top page") << 2 << ""
                                                               << "GET_LOGON_TIMEOUT" << true;
    QTest::newRow("custom: granted screen changes") << 2 << "UA_STD"
                                                    << "SET_SHUTDOWN_PARAM" << true;
    QTest::newRow("custom: granted screen reads") << 2 << "UA_STD"
                                                  << "GET_MAX_BACKUP_TIME" << true;
    QTest::newRow("custom: other screen") << 2 << "UA_STD"
                                          << "SET_SHUTDOWN_OPTION" << false;
    // At level 2 reads are bound to the granted screens too, whereas the level 1 rows read with no
    // right listed.
    QTest::newRow("custom: other screen's read") << 2 << "UA_STD"
                                                 << "GET_SCHEDULE_LIST" << false;
    // One fitting right in the list is enough; the other need not cover the command.
    QTest::newRow("custom: manual operation") << 2 << "UA_EVE,UA_MAN"
                                              << "EXEC_SELF_TEST" << true;
    QTest::newRow("custom: accounts") << 2 << "UA_USE_ACC"
                                      << "DELETE_USER_PERMISSION_INFO" << true;
    QTest::newRow("custom: unknown right") << 2 << "UA_ROOT"
                                           << "SET_COM_SETTING" << false;
    // The same right and command pass at level 2 above, so the refusal comes from the level alone.
    QTest::newRow("unknown level") << 7 << "UA_STD"
                                   << "SET_SHUTDOWN_PARAM" << false;
    QTest::newRow("unknown level keeps the session") << 7 << ""
                                                     << "KEEP_ALIVE" << true;
}

// splitRights() is exercised along with the decision, including on the empty text that many rows
// pass.
void TestConsoleRights::allows()
{
    QFETCH(int, level);
    QFETCH(QString, rights);
    QFETCH(QString, command);
    QFETCH(bool, allowed);
    QCOMPARE(ConsoleRights::allows(level, ConsoleRights::splitRights(rights.toStdString()),
                                   command.toStdString()),
             allowed);
}

QTEST_GUILESS_MAIN(TestConsoleRights)
#include "tst_consolerights.moc"
