/*
 * Checks the text form that wraps a command for another component: quoted destination, quoted
 * inner command, then the bare command name. Writing and reading are tested against each other,
 * against the message grammar and against every row of the route table. Malformed input must be
 * refused with the output left untouched. The last test covers the separate decision whether a
 * transfer that reads well may be forwarded at all.
 */
#include "ConsoleTransfer.h"
#include "EscapeSequence.h"
#include "MessageGrammar.h"
#include "SharedConstants.h"
#include "TransferRoutes.h"

#include <QtTest>

#include <string>
#include <vector>

// Lets std::string serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(std::string)

namespace QTest {
// Used by QCOMPARE to show values on failure. Qt releases the text with delete[], which qstrdup
// matches; the shown text ends at the first NUL, though the comparison covers the whole string.
template <> inline char *toString(const std::string &text)
{
    return qstrdup(text.c_str());
}
} // namespace QTest

namespace {

std::string quote(const std::string &text)
{
    return EscapeSequence::encode(text);
}

// Parses text with format; the decoded values in order (strings and ids only).
bool parseStrings(const std::string &format, const std::string &text,
                  std::vector<std::string> *strings)
{
    // Parse takes a writable, NUL-terminated buffer, so it works on a copy of the text.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<char> area(text.size() + 32);
    parameter values[24];
    char *cursor = buffer.data();
    char *areaCursor = area.data();
    // On failure the function returns before clear(), so the caller's list keeps its old content.
    if (Parse(&cursor, format.c_str(), values, &areaCursor) != 0)
        return false;
    strings->clear();
    for (int i = 0; values[i].type != PARAM_END; ++i) {
        if (values[i].type == PARAM_STRING || values[i].type == PARAM_ID)
            strings->push_back(values[i].value.text);
    }
    return true;
}

} // namespace

class tst_ConsoleTransfer : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void roundTrip_data();
    void roundTrip();
    void everyFormReadsItsTransfer();
    void readRefuses_data();
    void readRefuses();
    void writeRefuses_data();
    void writeRefuses();
    void forwarding_data();
    void forwarding();
};

void tst_ConsoleTransfer::layout()
{
    std::string transfer;
    QVERIFY(writeConsoleTransfer(ADDR_KEY_UPS_CTRL, "GET_UPS_STATUS(\"UPS1\")", &transfer));
    // The quotes of the inner command are escaped once by the transfer, and the name at the end
    // comes without the argument list.
    QCOMPARE(transfer,
             std::string(R"x(["UPSController"]["GET_UPS_STATUS(\"UPS1\")"]GET_UPS_STATUS)x"));
}

void tst_ConsoleTransfer::roundTrip_data()
{
    QTest::addColumn<std::string>("destination");
    QTest::addColumn<std::string>("format");   // the destination's format of the command
    QTest::addColumn<std::string>("argument"); // a free-text argument of the command

    QTest::newRow("plain") << ADDR_KEY_UPS_CTRL << CMD_GET_UPS_STATUS_FOR_UI << std::string("UPS1");
    // Mixes single and double backslashes with quotes and ends in a backslash, which would swallow
    // the closing quote if it were not escaped.
    QTest::newRow("quotes and backslashes") << ADDR_KEY_UISERVER_CTRL << CMD_SAVE_EVENTLOG
                                            << std::string(R"x(C:\logs\"event" \\ log\)x");
    QTest::newRow("control bytes")
        << ADDR_KEY_UPS_CTRL << CMD_GET_BATTERY_INFO_FOR_UI << std::string("Q1\r\n\t\x1b end");
    QTest::newRow("utf-8") << ADDR_KEY_OS_CTRL << CMD_GET_SYSTEM_PC_INFO
                           << std::string("\xe6\x97\xa5\xe6\x9c\xac \"x\"");
    QTest::newRow("empty") << ADDR_KEY_OUTPUT_LOG << CMD_SAVE_EVENTLOG << std::string();
}

// The inner command's quoted argument survives being quoted again inside the
// transfer: after reading, the destination's own format reads the original.
void tst_ConsoleTransfer::roundTrip()
{
    QFETCH(std::string, destination);
    QFETCH(std::string, format);
    QFETCH(std::string, argument);

    const std::string name = commandNameOf(format);
    // First level of quoting; writeConsoleTransfer adds the second around the whole command.
    const std::string inner = name + "(" + quote(argument) + ")";
    std::string text;
    QVERIFY(writeConsoleTransfer(destination, inner, &text));

    ConsoleTransfer transfer;
    QVERIFY(readConsoleTransfer(text, &transfer));
    QCOMPARE(transfer.destination, destination);
    QCOMPARE(transfer.innerCommand, inner);
    QCOMPARE(transfer.name, name);

    std::vector<std::string> values;
    // Parses what came out of the transfer, not the local inner, so both levels of quoting are
    // undone on the way back to the argument.
    QVERIFY(parseStrings(format, transfer.innerCommand, &values));
    // Holds only for formats with a single string or id argument; a new row in roundTrip_data must
    // use such a format.
    QCOMPARE(values.size(), size_t(1));
    QCOMPARE(values[0], argument);
}

// The login controller's rows ("[%s][%s]NAME") read what the writer writes.
void tst_ConsoleTransfer::everyFormReadsItsTransfer()
{
    for (const TransferRoute &route : transferRoutes()) {
        // A route that lists no server is tested with the login controller as its destination;
        // otherwise the first server listed stands for all.
        const std::string server =
            route.servedBy.empty() ? ADDR_KEY_LOGIN_CTRL : route.servedBy.front();
        // Escaped quotes and a second argument make sure the form takes the inner command as one
        // string, not up to its first quote or comma.
        const std::string inner = route.name + "(\"a \\\"b\\\"\",1)";
        std::string text;
        QVERIFY2(writeConsoleTransfer(server, inner, &text), route.name.c_str());
        std::vector<std::string> values;
        QVERIFY2(parseStrings(route.form, text, &values), route.name.c_str());
        // Exactly two strings are expected: the name at the end is literal text in the form and
        // yields no value.
        QCOMPARE(values, (std::vector<std::string>{server, inner}));
    }
}

void tst_ConsoleTransfer::readRefuses_data()
{
    QTest::addColumn<std::string>("text");
    QTest::newRow("no name") << std::string(R"x(["UPSController"]["GET_UPS_LIST"])x");
    // The name must follow the bracket directly; this row differs from a valid transfer by one
    // blank.
    QTest::newRow("blank before the name")
        << std::string(R"x(["UPSController"]["GET_UPS_LIST"] GET_UPS_LIST)x");
    QTest::newRow("text behind the name")
        << std::string(R"x(["UPSController"]["GET_UPS_LIST"]GET_UPS_LIST(1))x");
    QTest::newRow("unquoted destination")
        << std::string(R"x([UPSController]["GET_UPS_LIST"]GET_UPS_LIST)x");
    QTest::newRow("unterminated inner command")
        << std::string(R"x(["UPSController"]["GET_UPS_LIST]GET_UPS_LIST)x");
    QTest::newRow("one bracket") << std::string(R"x(["GET_UPS_LIST"]GET_UPS_LIST)x");
    QTest::newRow("plain command") << std::string("GET_UPS_LIST");
    // The explicit length keeps the NUL and the X behind it: 17 + 16 + 12 characters of valid
    // transfer, plus 2, make 47. A reader that stops at the NUL would accept it.
    QTest::newRow("nul byte") << std::string("[\"UPSController\"][\"GET_UPS_LIST\"]GET_UPS_LIST\0X",
                                             47);
}

void tst_ConsoleTransfer::readRefuses()
{
    QFETCH(std::string, text);
    // Known values in all three fields reveal a reader that fills some of them before it finds the
    // error.
    ConsoleTransfer transfer{"kept", "kept", "kept"};
    QVERIFY(!readConsoleTransfer(text, &transfer));
    QCOMPARE(transfer.destination, std::string("kept"));
    QCOMPARE(transfer.innerCommand, std::string("kept"));
    QCOMPARE(transfer.name, std::string("kept"));
}

void tst_ConsoleTransfer::writeRefuses_data()
{
    QTest::addColumn<std::string>("destination");
    QTest::addColumn<std::string>("inner");
    QTest::newRow("empty command") << ADDR_KEY_UPS_CTRL << std::string();
    // Without a name in front of the arguments there is nothing to put behind the brackets.
    QTest::newRow("no name") << ADDR_KEY_UPS_CTRL << std::string("(1,2)");
    QTest::newRow("quoted text") << ADDR_KEY_UPS_CTRL << std::string("\"GET_UPS_LIST\"");
    // The grammar stops at a NUL: the transfer would carry a shortened command.
    QTest::newRow("nul in command") << ADDR_KEY_UPS_CTRL << std::string("SET_COMPORT(\"a\0\")", 17);
    // Length 15 is the 13 letters of the name, the NUL and the X; without it the literal would end
    // at the NUL and be a valid destination.
    QTest::newRow("nul in destination")
        << std::string("UPSController\0X", 15) << std::string("GET_UPS_LIST");
}

void tst_ConsoleTransfer::writeRefuses()
{
    QFETCH(std::string, destination);
    QFETCH(std::string, inner);
    std::string text = "kept";
    QVERIFY(!writeConsoleTransfer(destination, inner, &text));
    QCOMPARE(text, std::string("kept"));
}

void tst_ConsoleTransfer::forwarding_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("forwarded");

    // The result of the write is not checked here: a refused write leaves the text empty, and
    // forwarding() then fails at its read.
    auto transfer = [](const std::string &destination, const std::string &inner) {
        std::string text;
        writeConsoleTransfer(destination, inner, &text);
        return text;
    };
    QTest::newRow("served command")
        << transfer(ADDR_KEY_UPS_CTRL, "GET_UPS_STATUS(\"UPS1\")") << true;
    // Two components serve this command, so this row and the next check that either destination is
    // accepted, not just the first one listed.
    QTest::newRow("first of two servers")
        << transfer(ADDR_KEY_OUTPUT_LOG, "SAVE_EVENTLOG(\"/tmp/a.csv\")") << true;
    QTest::newRow("second of two servers")
        << transfer(ADDR_KEY_UISERVER_CTRL, "SAVE_EVENTLOG(\"/tmp/a.csv\")") << true;
    QTest::newRow("login controller's own command")
        << transfer(ADDR_KEY_LOGIN_CTRL, "KEEP_ALIVE") << true;
    // The destination exists and the command is served, but not by this component; the pair has to
    // match.
    QTest::newRow("wrong destination")
        << transfer(ADDR_KEY_SHUTDOWN_CTRL, "GET_UPS_STATUS(\"UPS1\")") << false;
    QTest::newRow("unknown destination")
        << transfer("NoSuchComponent", "GET_UPS_STATUS(\"UPS1\")") << false;
    // This command and the logout below are refused although KEEP_ALIVE to the same destination
    // passes, so the destination alone does not decide.
    QTest::newRow("login is not forwarded")
        << transfer(ADDR_KEY_LOGIN_CTRL, "LOGIN_AGENT(\"admin\",\"x\")") << false;
    QTest::newRow("logout is not forwarded")
        << transfer(ADDR_KEY_LOGIN_CTRL, "LOGOUT_AGENT") << false;
    QTest::newRow("retarder request")
        << transfer(ADDR_KEY_RETARDER_CTRL, "SET_RETARD(Sentrel,1,\"TRUNCATE_LOG\")") << false;
    QTest::newRow("timeout notification")
        << transfer(ADDR_KEY_LOGIN_CTRL, "NOTIFY_TIMEOUT(1,2)") << false;
    QTest::newRow("output-off order")
        << transfer(ADDR_KEY_UPS_CTRL, "EXEC_UPS_OUTLET_B_SHUTDOWN(1)") << false;
    // A transfer row for GET_SCHEDULE also matches this text; the inner
    // command must still be the command the transfer names.
    QTest::newRow("inner command differs from the name")
        << std::string(R"x(["SchedulerComponent"]["ERASE_SCHEDULE(1)"]GET_SCHEDULE)x") << false;
    // GET_SCHEDULE is a prefix of this name, so a lookup that stops at the shorter row would
    // compare the wrong name and refuse it.
    QTest::newRow("longer name behind a shorter row")
        << transfer(ADDR_KEY_SCHEDULER_CTRL, "GET_SCHEDULE_LIST") << true;
}

void tst_ConsoleTransfer::forwarding()
{
    QFETCH(std::string, text);
    QFETCH(bool, forwarded);
    ConsoleTransfer transfer;
    // Every row must read well, including those not forwarded, so that a refusal comes from
    // transferMayBeForwarded and not from the syntax.
    QVERIFY(readConsoleTransfer(text, &transfer));
    QCOMPARE(transferMayBeForwarded(transfer), forwarded);
}

QTEST_APPLESS_MAIN(tst_ConsoleTransfer)
#include "tst_consoletransfer.moc"
