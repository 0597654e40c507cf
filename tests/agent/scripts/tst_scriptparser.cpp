// Dialogue files: the grammar and its error lines, the placeholders and
// "<CR>", the password mark and the matching rule of a sequence.

#include "ScriptParseError.h"
#include "ScriptParser.h"
#include "ScriptShutdownParams.h"

#include <QTest>

namespace {
// Checks how dialogue text becomes receive/send pairs and how a pattern is compared with terminal
// output. The tests pass script text and the parameters from filled() to a fresh ScriptParser,
// then look at the returned ScriptSequence objects or at the message of the thrown
// ScriptParseError. Replacement inside one value is tested directly through parseLineValue(), and
// match() runs on sequences built by hand. In the table-driven pairs the _data slot supplies rows
// and the slot of the same base name runs once per row.
ScriptShutdownParams filled()
{
    ScriptShutdownParams params;
    params.setParam(QStringLiteral("u1"), QStringLiteral("guest"));
    // The value contains the text of another placeholder: a parser that scanned its own output
    // again would produce "pwrootone".
    params.setParam(QStringLiteral("p1"), QStringLiteral("pw$u2one"));
    params.setParam(QStringLiteral("u2"), QStringLiteral("root"));
    // The marker sits inside a value here, which shows whether inserted text is searched for
    // markers too.
    params.setParam(QStringLiteral("p2"), QStringLiteral("two<CR>"));
    return params;
}
} // namespace

class TestScriptParser : public QObject
{
    Q_OBJECT

private slots:
    void exampleDialogue();
    void grammarErrors_data();
    void grammarErrors();
    void acceptedShapes_data();
    void acceptedShapes();
    void lineValues_data();
    void lineValues();
    void matching_data();
    void matching();
    void paramsCopy();
};

void TestScriptParser::exampleDialogue()
{
    const QString script = QStringLiteral("rcv=login:\r\nsnd=$u1\r\nrcv=Password:\r\nsnd=$p1\r\n"
                                          "rcv=]$\r\nsnd=$u2\r\nrcv=Password:\r\nsnd=$p2\r\n"
                                          "rcv=]#\r\nsnd=init 0\r\n");
    const QList<ScriptSequence> list = ScriptParser().parse(script, filled());
    QCOMPARE(list.size(), 5);
    const QStringList patterns{"login:", "Password:", "]$", "Password:", "]#"};
    const QStringList replies{"guest", "pw$u2one", "root", "two<CR>", "init 0"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(list[i].getPattern(), patterns[i]);
        QCOMPARE(list[i].getReply(), replies[i]);
        QCOMPARE(list[i].getLineNum(), 2 * (i + 1));
        // Pairs 1 and 3 are the ones that send $p1 and $p2.
        QCOMPARE(list[i].isPassword(), i == 1 || i == 3);
    }
}

void TestScriptParser::grammarErrors_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    QTest::newRow("starts with a send line") << "snd=x\nrcv=y\n"
                                             << "line 1:Script parse error.";
    // Empty lines, with or without a CR, are not counted: rcv=a is 1, snd=b is 2, and snd=c,
    // physically the ninth line, is reported as 3.
    QTest::newRow("third line bad after empty lines")
        << "\n\nrcv=a\n\r\n\nsnd=b\n\n\nsnd=c\nrcv=d\n"
        << "line 3:Script parse error.";
    QTest::newRow("indented receive line") << " rcv=a\nsnd=b\n"
                                           << "line 1:Script parse error.";
    QTest::newRow("prefix in capitals") << "rcv=a\nSND=b\n"
                                        << "line 2:Script parse error.";
    QTest::newRow("comment line") << "rcv=a\nsnd=b\n# note\n"
                                  << "line 3:Script parse error.";
    // Three blanks do not make an empty line, so this one is counted and then rejected.
    QTest::newRow("blank-only line counts") << "rcv=a\n   \n"
                                            << "line 2:Script parse error.";
}

void TestScriptParser::grammarErrors()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    try {
        ScriptParser().parse(script, filled());
        // QFAIL leaves the function by returning, so the handler below does not catch it.
        QFAIL("parse accepted a malformed file");
    } catch (const ScriptParseError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestScriptParser::acceptedShapes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastPattern");
    QTest::addColumn<QString>("lastReply");
    QTest::newRow("only empty lines") << "\n\r\n\n"
                                      << 0 << ""
                                      << "";
    QTest::newRow("no text") << "" << 0 << ""
                             << "";
    // A pair comes into being with its send line; the open rcv=c at the end is dropped without an
    // error.
    QTest::newRow("trailing receive line ignored") << "rcv=a\nsnd=b\nrcv=c" << 1 << "a"
                                                   << "b";
    QTest::newRow("empty pattern and reply") << "rcv=\nsnd=\n"
                                             << 1 << ""
                                             << "";
    // Just the CR directly before the LF belongs to the line end; the blanks and the inner CR are
    // content.
    QTest::newRow("spaces and a lone CR kept") << "rcv= $ \nsnd=a\rb  \r\n"
                                               << 1 << " $ "
                                               << "a\rb  ";
    QTest::newRow("CR at the very end stays") << "rcv=x\nsnd=y\r" << 1 << "x"
                                              << "y\r";
}

void TestScriptParser::acceptedShapes()
{
    QFETCH(QString, script);
    QFETCH(int, count);
    QFETCH(QString, lastPattern);
    QFETCH(QString, lastReply);
    const QList<ScriptSequence> list = ScriptParser().parse(script, filled());
    QCOMPARE(list.size(), count);
    // last() must not be called on an empty list, so rows with a count of 0 end with the size
    // check.
    if (count > 0) {
        QCOMPARE(list.last().getPattern(), lastPattern);
        QCOMPARE(list.last().getReply(), lastReply);
    }
}

void TestScriptParser::lineValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("processed");
    QTest::newRow("CR marker") << "init 0<CR>"
                               << "init 0\r\n";
    QTest::newRow("each placeholder its own value") << "$u1 $p1"
                                                    << "guest pw$u2one";
    QTest::newRow("repeated and mixed") << "$u2:$u1:$u2"
                                        << "root:guest:root";
    // The marker is replaced in the script's own text, not in what a placeholder brings in, so p2
    // arrives with its "<CR>" intact.
    QTest::newRow("marker inside a value stays") << "$p2"
                                                 << "two<CR>";
    // These three tokens come back as literal text, unlike $p1 without a value, which lineValues()
    // expects to vanish.
    QTest::newRow("absent parameter is empty") << "[$u3][$x1][$p9]"
                                               << "[$u3][$x1][$p9]";
    QTest::newRow("placeholder at the end") << "x$u"
                                            << "x$u";
    QTest::newRow("case-sensitive") << "$U1 <cr>"
                                    << "$U1 <cr>";
}

void TestScriptParser::lineValues()
{
    QFETCH(QString, value);
    QFETCH(QString, processed);
    QCOMPARE(ScriptParser().parseLineValue(value, filled()), processed);

    ScriptShutdownParams none;
    QCOMPARE(ScriptParser().parseLineValue(QStringLiteral("a$p1b"), none), QStringLiteral("ab"));
}

void TestScriptParser::matching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");
    QTest::newRow("after a host name") << "login:"
                                       << "server1 login:" << true;
    QTest::newRow("capital letter") << "login:"
                                    << "server1 Login:" << false;
    // Read as a regular expression, "]$" would need the bracket at the end of the line and fail
    // here; the blank after the prompt also shows that the match need not reach the line's end.
    QTest::newRow("no wildcards") << "]$"
                                  << "[root@h ~]$ " << true;
    QTest::newRow("dollar is literal") << "]$"
                                       << "[root@h ~]# " << false;
    QTest::newRow("empty pattern, empty line") << ""
                                               << "" << true;
    QTest::newRow("empty pattern, any line") << ""
                                             << "anything" << true;
}

void TestScriptParser::matching()
{
    QFETCH(QString, pattern);
    QFETCH(QString, line);
    QFETCH(bool, matches);
    // The empty reply, line number 2 and unset password mark are fillers; the pattern alone is
    // under test.
    QCOMPARE(ScriptSequence(pattern, QString(), 2, false).match(line), matches);
}

void TestScriptParser::paramsCopy()
{
    // Declared before params so that it is destroyed after it; a parent destroyed first would try
    // to delete a child that lives on the stack.
    QObject owner;
    ScriptShutdownParams params(&owner);
    params.setParam(QStringLiteral("p1"), QStringLiteral("secret"));
    // A null value still registers the name: isExist() is true for it in the copy, while
    // secretValues() below lists just the password.
    params.setParam(QStringLiteral("u1"), QString());
    ScriptShutdownParams copy(params);
    QCOMPARE(copy.getParam(QStringLiteral("p1")), QStringLiteral("secret"));
    QVERIFY(copy.isExist(QStringLiteral("u1")));
    QVERIFY(!copy.isExist(QStringLiteral("u2")));
    // A copy by value is nobody's child.
    QCOMPARE(copy.parent(), nullptr);
    QCOMPARE(copy.secretValues(), QStringList{QStringLiteral("secret")});
    ScriptShutdownParams assigned;
    assigned = params;
    QCOMPARE(assigned.getParam(QStringLiteral("p1")), QStringLiteral("secret"));
}

QTEST_GUILESS_MAIN(TestScriptParser)
#include "tst_scriptparser.moc"
