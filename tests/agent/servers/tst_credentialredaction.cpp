/*
 * Checks that passwords are blanked in command text before it is logged, while the rest of the
 * text keeps its exact form. Rows of input and expected output cover plain commands, replies,
 * commands quoted inside a transfer, and text too damaged to parse, which is cut off rather than
 * partly shown. A separate test puts one transfer inside another, so that the quoting has to be
 * undone and restored twice. Expected transfers are built with the same helpers as the inputs, so
 * a difference points to the redaction and not to the quoting.
 */
#include "ConsoleTransfer.h"
#include "CredentialRedaction.h"
#include "EscapeSequence.h"

#include <QtTest>

namespace {
std::string transferOf(const std::string &destination, const std::string &inner)
{
    std::string text;
    writeConsoleTransfer(destination, inner, &text);
    return text;
}

// A transfer around any text (the form's own writer wants a command name).
std::string wrapped(const std::string &inner)
{
    // Both parts are encoded, so an inner text that is itself a transfer has its quotes escaped a
    // second time.
    return "[" + EscapeSequence::encode("LoginController") + "][" + EscapeSequence::encode(inner) +
           "]KEEP_ALIVE";
}
} // namespace

class TestCredentialRedaction : public QObject
{
    Q_OBJECT

private slots:
    void redacts_data();
    void redacts();
    void nestedTransfersKeepTheirShape();
};

void TestCredentialRedaction::redacts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("logged");

    // Arguments 7 to 10 are two user names, each followed by its password. All four are emptied
    // here, while a login keeps its user name.
    const std::string script = "SET_SCRIPT_SETTING(3,\"web\",1,\"host\",2,\"UTF-8\",\"usr1\","
                               "\"pw1\",\"root\",\"pw2\",3,30,\"a.usc\",10,1)";
    const std::string scriptLogged = "SET_SCRIPT_SETTING(3,\"web\",1,\"host\",2,\"UTF-8\",\"\","
                                     "\"\",\"\",\"\",3,30,\"a.usc\",10,1)";
    const std::string login = "LOGIN_AGENT(\"Admin\",\"21232f297a57a5a743894a0e4a801fc3\")";

    // The value goes but its quotes stay, so the number and order of arguments do not change.
    QTest::newRow("login") << QByteArray::fromStdString(login)
                           << QByteArray("LOGIN_AGENT(\"Admin\",\"\")");
    QTest::newRow("login transfer")
        << QByteArray::fromStdString(transferOf("UIServerController", login))
        << QByteArray::fromStdString(
               transferOf("UIServerController", "LOGIN_AGENT(\"Admin\",\"\")"));
    // In a reply the values stand in the second pair of braces; the leading {0} is not counted
    // among them.
    QTest::newRow("login reply") << QByteArray("RES_LOGIN_AGENT{0}{\"Admin\",\"x\"}")
                                 << QByteArray("RES_LOGIN_AGENT{0}{\"Admin\",\"\"}");
    // The password, third in the list, holds an escaped quote: stopping at that quote would leave
    // its tail in the log. The comma inside "UA_TOP,NO" must not count as a separator either.
    QTest::newRow("account change")
        << QByteArray("SET_USER_PERMISSION_INFO(-1,\"bob\",\"s3cr\\\"et\",2,\"UA_TOP,NO\")")
        << QByteArray("SET_USER_PERMISSION_INFO(-1,\"bob\",\"\",2,\"UA_TOP,NO\")");
    // No number comes before the name here, so the digest is second, not third as in the change
    // command.
    QTest::newRow("account record")
        << QByteArray("RES_GET_USER_PERMISSION_INFO{0}{\"bob\",\"digest\",0,2,\"UA_TOP\"}")
        << QByteArray("RES_GET_USER_PERMISSION_INFO{0}{\"bob\",\"\",0,2,\"UA_TOP\"}");
    QTest::newRow("script setting")
        << QByteArray::fromStdString(script) << QByteArray::fromStdString(scriptLogged);
    QTest::newRow("script setting transfer")
        << QByteArray::fromStdString(transferOf("ScriptExecutionController", script))
        << QByteArray::fromStdString(transferOf("ScriptExecutionController", scriptLogged));
    // The same four values sit at positions 5 to 8 in this command, and at 6 to 9 in the reply
    // below, so positions belong to each command name.
    QTest::newRow("script simulation")
        << QByteArray("EXEC_SCRIPT_SIMULATION(1,\"h\",2,\"UTF-8\",\"u1\",\"p1\",\"u2\",\"p2\",3,"
                      "30,\"a.usc\",10)")
        << QByteArray("EXEC_SCRIPT_SIMULATION(1,\"h\",2,\"UTF-8\",\"\",\"\",\"\",\"\",3,30,"
                      "\"a.usc\",10)");
    QTest::newRow("script setting reply")
        << QByteArray("RES_GET_SCRIPT_SETTING{0}{\"web\",1,\"h\",2,\"UTF-8\",\"u1\",\"p1\","
                      "\"u2\",\"p2\",3,30,\"a.usc\",10,1,0}")
        << QByteArray("RES_GET_SCRIPT_SETTING{0}{\"web\",1,\"h\",2,\"UTF-8\",\"\",\"\",\"\","
                      "\"\",3,30,\"a.usc\",10,1,0}");
    // The search goes on after the first list, and text around the commands is kept.
    QTest::newRow("log prefix and two commands")
        << QByteArray("receive:LOGIN_AGENT(\"a\",\"p\") then LOGIN_AGENT(\"b\",\"q\") end")
        << QByteArray("receive:LOGIN_AGENT(\"a\",\"\") then LOGIN_AGENT(\"b\",\"\") end");
    QTest::newRow("other commands unchanged") << QByteArray("SET_SHUTDOWN_PARAM(1,2,\"x\")")
                                              << QByteArray("SET_SHUTDOWN_PARAM(1,2,\"x\")");
    // The name must match from its beginning; finding LOGIN_AGENT inside a longer word is not
    // enough.
    QTest::newRow("longer name is another command")
        << QByteArray("XLOGIN_AGENT(\"a\",\"p\")") << QByteArray("XLOGIN_AGENT(\"a\",\"p\")");
    // Without a closing quote the end of the password is unknown, so everything after the name is
    // replaced, the user name included.
    QTest::newRow("cut text is cut off")
        << QByteArray("LOGIN_AGENT(\"Admin\",\"2123") << QByteArray("LOGIN_AGENT(...)");
    QTest::newRow("broken transfer quoting is cut off")
        << QByteArray("[\"UIServerController\"][\"LOGIN_AGENT(\\\"Admin\\\",\\\"2123")
        << QByteArray("[\"UIServerController\"][\"LOGIN_AGENT(...)");
    // This list is closed, yet it departs from the form the commands are written in, so it is
    // hidden whole instead of being guessed at.
    QTest::newRow("blanks inside the list are cut off")
        << QByteArray("LOGIN_AGENT( \"a\" , \"p\" )") << QByteArray("LOGIN_AGENT(...)");
}

void TestCredentialRedaction::redacts()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, logged);
    QCOMPARE(QByteArray::fromStdString(redactCredentials(text.toStdString())), logged);
}

void TestCredentialRedaction::nestedTransfersKeepTheirShape()
{
    // The password ends in an escaped backslash, so the quote after it does close the value.
    // Taking that quote for an escaped one would run on into the next argument.
    const std::string inner = "SET_USER_PERMISSION_INFO(1,\"bob\",\"pw\\\\\",0,\"\")";
    const std::string twice = wrapped(transferOf("LoginController", inner));
    const std::string logged = redactCredentials(twice);
    // Tested ahead of the full comparison, so that a leaked password fails on its own line.
    QVERIFY(logged.find("pw") == std::string::npos);
    // Equality needs both layers of quoting to be rebuilt exactly around the emptied value.
    QCOMPARE(logged, wrapped(transferOf("LoginController",
                                        "SET_USER_PERMISSION_INFO(1,\"bob\",\"\",0,\"\")")));
}

QTEST_GUILESS_MAIN(TestCredentialRedaction)
#include "tst_credentialredaction.moc"
