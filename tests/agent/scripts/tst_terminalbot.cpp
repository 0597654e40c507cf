// The dialogue engine against a terminal the test drives: prompts with and
// without line ends, several prompts in one read, the exit phase, ssh's
// confirmation questions, a terminal that ends early, connection time-outs
// that reconnect, the script time-out and the single finished report.

#include "FakeTerminal.h"
#include "TerminalBot.h"
#include "TerminalOSCommandInitializer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Drives the dialogue engine through a fake terminal that the test feeds, ends or lets fail, and
// checks what the bot sends and reports. makeRun() wires a bot, its terminal, parameters, script
// and two signal spies into a Run without starting it. Each test then adjusts time-outs or
// failures, calls start() and plays the remote side with feed(), end() or an emitted error. Timers
// need a running event loop, so time-out tests wait on a spy or poll instead of sleeping.
struct Run
{
    // Held by pointer, as are the spies, because QObject types cannot be moved and a Run is
    // returned by value. Members are destroyed in reverse order, so the spies go before the bot
    // they watch.
    std::unique_ptr<TerminalBot> bot;
    QSharedPointer<FakeTerminal> terminal;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> errors;
};

Run makeRun(const QString &script, const QString &os = QStringLiteral("Linux"))
{
    Run run;
    run.bot.reset(new TerminalBot(TerminalOSCommandInitializer().getTerminalOSCommand(os)));
    run.terminal = QSharedPointer<FakeTerminal>::create();
    // The Run keeps a reference to the same terminal, which is how a test plays the remote side
    // and reads back what was sent.
    run.bot->setTerminalAccessor(run.terminal);
    ScriptShutdownParams params;
    params.setParam(QStringLiteral("u1"), QStringLiteral("alice"));
    params.setParam(QStringLiteral("p1"), QStringLiteral("s3cret"));
    run.bot->setParams(params);
    run.bot->setScript(script);
    // The spies are attached before start(), so even a report made during the start is recorded.
    run.finished.reset(new QSignalSpy(run.bot.get(), &TerminalBot::finished));
    run.errors.reset(new QSignalSpy(run.bot.get(), &TerminalBot::error));
    return run;
}

// Three pairs, with the last prompt including a blank after the dollar sign. Tests that need
// unanswered steps use this script and stop feeding early.
const QString kLogin = QStringLiteral("rcv=login:\nsnd=$u1\nrcv=Password:\nsnd=$p1\n"
                                      "rcv=$ \nsnd=touch /tmp/x\n");
} // namespace

class TestTerminalBot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersPrompts_data();
    void answersPrompts();
    void exitPhase();
    void confirmationQuestions();
    void terminalEnd_data();
    void terminalEnd();
    void connectionTimeoutReconnects();
    void connectionTimeoutWithoutRetry();
    void failedReconnectIsReported();
    void scriptTimeout();
    void timerSettings();
    void startFailures();

private:
    QTemporaryDir root;
};

void TestTerminalBot::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before the first test makes a bot.
    qputenv("VYX_ROOT", root.path().toUtf8());
}

void TestTerminalBot::answersPrompts_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("sent");

    QTest::newRow("prompts without newline")
        << "Linux" << QStringList{"Welcome\r\nlogin:", " Password:", "\r\nlast login\r\nuser@h$ "}
        << "alice\ns3cret\ntouch /tmp/x\n";
    // One line answers at most one step: "login:" matches and the rest of that line is used up, so
    // the password is not sent. In the next row the same prompts stand on separate lines and all
    // three are answered.
    QTest::newRow("all prompts in one read")
        << "Linux" << QStringList{"login: Password: $ "} << "alice\n";
    QTest::newRow("each prompt on its own line in one read")
        << "Linux" << QStringList{"login:\nPassword:\r\n$ "} << "alice\ns3cret\ntouch /tmp/x\n";
    // The OS name passed to makeRun() decides the line end added to each reply.
    QTest::newRow("Windows line end") << "Windows" << QStringList{"login:", "Password:", "C:\\> $ "}
                                      << "alice\r\ns3cret\r\ntouch /tmp/x\r\n";
    QTest::newRow("comparison is case-sensitive")
        << "Linux" << QStringList{"LOGIN:", "Login:"} << "";
    // Neither piece matches alone, so text without a line end has to be kept and joined with the
    // next read.
    QTest::newRow("prompt split over two reads")
        << "Linux" << QStringList{"log", "in:"} << "alice\n";
}

void TestTerminalBot::answersPrompts()
{
    QFETCH(QString, os);
    QFETCH(QStringList, reads);
    QFETCH(QString, sent);
    Run run = makeRun(kLogin, os);
    run.bot->start();
    for (const QString &text : reads)
        run.terminal->feed(text);
    QCOMPARE(run.terminal->sent(), sent);
    // Answering the last prompt does not finish a run; that takes the end of the terminal or a
    // time-out.
    QCOMPARE(run.finished->count(), 0);
}

void TestTerminalBot::exitPhase()
{
    Run run = makeRun(QStringLiteral("rcv=$ \nsnd=halt\n"));
    // Counts the request to stop, which must come once in total although the exit command is
    // attempted twice below.
    QSignalSpy stopAsync(run.bot.get(), &TerminalBot::emitStopAsync);
    run.bot->start();
    run.terminal->feed(QStringLiteral("$ "));
    QCOMPARE(run.terminal->sent(), QStringLiteral("halt\n"));
    // Blank output brings no exit command.
    run.terminal->feed(QStringLiteral(" \r\n"));
    QCOMPARE(run.terminal->sent(), QStringLiteral("halt\n"));
    // The first exit write fails: the next non-blank output tries again.
    run.terminal->failWrites = 1;
    run.terminal->feed(QStringLiteral("going down"));
    QCOMPARE(run.terminal->sent(), QStringLiteral("halt\n"));
    run.terminal->feed(QStringLiteral("still here"));
    QCOMPARE(run.terminal->sent(), QStringLiteral("halt\nexit\n"));
    QCOMPARE(stopAsync.count(), 1);
    // Once the exit command has gone out, further output triggers neither another one nor a second
    // stop request.
    run.terminal->feed(QStringLiteral("more"));
    QCOMPARE(run.terminal->sent(), QStringLiteral("halt\nexit\n"));
    QCOMPARE(stopAsync.count(), 1);

    run.terminal->end();
    QCOMPARE(run.finished->count(), 1);
    QCOMPARE(run.finished->at(0).at(0).toBool(), true);
    QCOMPARE(run.errors->count(), 0);
}

void TestTerminalBot::confirmationQuestions()
{
    Run run = makeRun(kLogin);
    run.bot->start();
    // The question arrives on the terminal's error channel. Questions the bot knows are answered
    // there and not passed on as errors.
    emit run.terminal->error(QStringLiteral("Are you sure you want to continue (y/n)?"));
    QCOMPARE(run.terminal->sent(), QStringLiteral("y\n"));
    emit run.terminal->error(
        QStringLiteral("Store key in cache? (y/n, Return cancels connection)"));
    // The second answer is a bare "y" without a line end; the first "y\n" is still at the front
    // because sent() accumulates.
    QCOMPARE(run.terminal->sent(), QStringLiteral("y\ny"));
    QCOMPARE(run.errors->count(), 0);
    emit run.terminal->error(QStringLiteral("Permission denied"));
    QCOMPARE(run.errors->count(), 1);
    QCOMPARE(run.errors->at(0).at(0).toString(), QStringLiteral("Permission denied"));
    // An unknown message is forwarded, but does not end the run by itself.
    QCOMPARE(run.finished->count(), 0);
}

void TestTerminalBot::terminalEnd_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<bool>("failedEnd");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("all steps answered") << "rcv=$\nsnd=halt\n"
                                        << QStringList{"$"} << false << true << QStringList{};
    // Two of the three steps are still open when the terminal ends, so the run fails and the bot
    // adds its own error text.
    QTest::newRow("steps pending")
        << kLogin << QStringList{"login:"} << false << false << QStringList{"Terminal closed."};
    // With no steps open, the terminal's own failure decides the result, and the bot adds no
    // message.
    QTest::newRow("no steps, terminal failed")
        << "" << QStringList{"output"} << true << false << QStringList{};
    QTest::newRow("no steps, no output") << "" << QStringList{} << false << true << QStringList{};
}

void TestTerminalBot::terminalEnd()
{
    QFETCH(QString, script);
    QFETCH(QStringList, reads);
    QFETCH(bool, failedEnd);
    QFETCH(bool, success);
    QFETCH(QStringList, errors);
    Run run = makeRun(script);
    run.bot->setScriptTimeout(200);
    run.bot->start();
    for (const QString &text : reads)
        run.terminal->feed(text);
    // Has to be set before end(), which is when the outcome is reported.
    run.terminal->failedEnd = failedEnd;
    run.terminal->end();
    QCOMPARE(run.finished->count(), 1);
    QCOMPARE(run.finished->at(0).at(0).toBool(), success);
    QVERIFY(run.bot->isFinished());
    // A time-out afterwards reports nothing more.
    QTest::qWait(400);
    QCOMPARE(run.finished->count(), 1);
    QStringList got;
    for (const QList<QVariant> &args : *run.errors)
        got << args.at(0).toString();
    QCOMPARE(got, errors);
}

void TestTerminalBot::connectionTimeoutReconnects()
{
    Run run = makeRun(QStringLiteral("rcv=$\nsnd=halt\n"));
    // Must leave enough time to feed the second connection below, or that one would time out as
    // well and be replaced by a third.
    run.bot->setConnectionTimeout(250);
    run.bot->setMaxRetryConnection(2);
    run.bot->start();
    QCOMPARE(run.terminal->opens, 1);
    // The first connection stays silent: the bot closes it and opens anew.
    QTRY_COMPARE_WITH_TIMEOUT(run.terminal->opens, 2, 2000);
    QCOMPARE(run.terminal->closes, 1);
    QCOMPARE(run.finished->count(), 0);
    run.terminal->feed(QStringLiteral("$"));
    // The "exit" was sent while closing the silent first connection; "halt" answers the prompt on
    // the second. The fake keeps both in one record.
    QCOMPARE(run.terminal->sent(), QStringLiteral("exit\nhalt\n"));
    run.terminal->end();
    QCOMPARE(run.finished->count(), 1);
    QCOMPARE(run.finished->at(0).at(0).toBool(), true);
    QCOMPARE(run.errors->count(), 0);
}

void TestTerminalBot::connectionTimeoutWithoutRetry()
{
    Run run = makeRun(kLogin);
    run.bot->setConnectionTimeout(50);
    run.bot->start();
    QVERIFY(run.finished->wait(2000));
    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(run.errors->count(), 1);
    QCOMPARE(run.errors->at(0).at(0).toString(), QStringLiteral("Connection timeout."));
    // No retry was configured, so the first time-out is final and no second connection is opened.
    QCOMPARE(run.terminal->opens, 1);

    // Nothing pending: the silent terminal counts as done.
    Run quiet = makeRun(QString());
    quiet.bot->setConnectionTimeout(50);
    quiet.bot->start();
    QVERIFY(quiet.finished->wait(2000));
    QCOMPARE(quiet.finished->at(0).at(0).toBool(), true);
    QCOMPARE(quiet.errors->count(), 0);
}

void TestTerminalBot::failedReconnectIsReported()
{
    Run run = makeRun(kLogin);
    run.bot->setConnectionTimeout(50);
    run.bot->setMaxRetryConnection(1);
    // The first open succeeds and the reconnect is refused. By then start() has long returned, so
    // the failure arrives through the error and finished signals; startFailures() shows the same
    // refusal at the first open as an exception.
    run.terminal->refuseOpenFrom = 2;
    run.bot->start();
    QVERIFY(run.finished->wait(2000));
    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(run.errors->count(), 1);
    QCOMPARE(run.errors->at(0).at(0).toString(),
             QStringLiteral("TerminalBotError : SSH client could not start."));
}

void TestTerminalBot::scriptTimeout()
{
    Run run = makeRun(QStringLiteral("rcv=$\nsnd=halt\n"));
    run.bot->setScriptTimeout(150);
    run.bot->start();
    run.terminal->feed(QStringLiteral("$"));
    QVERIFY(run.finished->wait(2000));
    // All steps were answered, so the run counts as successful even though the time-out is
    // reported as an error.
    QCOMPARE(run.finished->at(0).at(0).toBool(), true);
    QCOMPARE(run.errors->at(0).at(0).toString(), QStringLiteral("Command Timeout."));
    run.terminal->end();
    // The terminal ends after the report, and the result must not be reported a second time.
    QCOMPARE(run.finished->count(), 1);

    Run stuck = makeRun(kLogin);
    stuck.bot->setScriptTimeout(150);
    stuck.bot->start();
    stuck.terminal->feed(QStringLiteral("banner"));
    QVERIFY(stuck.finished->wait(2000));
    // The banner matches no prompt, so steps are still open when the time runs out and the run
    // fails.
    QCOMPARE(stuck.finished->at(0).at(0).toBool(), false);
}

void TestTerminalBot::timerSettings()
{
    Run run = makeRun(kLogin);
    // A run always has an end.
    QVERIFY(run.bot->setScriptTimeout(0));
    // Zero is accepted but raised to the minimum; the call still returns true.
    QCOMPARE(run.bot->scriptTimeout(), TerminalBot::MIN_SCRIPT_TIMEOUT_MS);
    QVERIFY(run.bot->setConnectionTimeout(0));
    run.bot->start();
    // Once the run has started the setter refuses and the earlier value stays. The same holds for
    // the connection time-out below.
    QVERIFY(!run.bot->setScriptTimeout(5000));
    QCOMPARE(run.bot->scriptTimeout(), TerminalBot::MIN_SCRIPT_TIMEOUT_MS);
    // A connection time-out of 0 never fires; the script time-out ends it.
    QVERIFY(run.finished->wait(3000));
    QCOMPARE(run.finished->at(0).at(0).toBool(), false);
    QCOMPARE(run.errors->at(0).at(0).toString(), QStringLiteral("Command Timeout."));

    Run running = makeRun(kLogin);
    QVERIFY(running.bot->setConnectionTimeout(10000));
    running.bot->start();
    QVERIFY(!running.bot->setConnectionTimeout(20));
    QCOMPARE(running.bot->connectionTimeout(), 10000);
}

void TestTerminalBot::startFailures()
{
    Run run = makeRun(QStringLiteral("rcv=$\nsnd=halt\n"));
    run.bot->start();
    run.bot->stop();
    // stop() says goodbye with the exit command even though no step has been answered.
    QCOMPARE(run.terminal->sent(), QStringLiteral("exit\n"));
    try {
        run.bot->start();
        QFAIL("start after stop must throw");
    } catch (const TerminalBotError &e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("TerminalBotError : Terminal is already closed."));
    }

    Run bad = makeRun(QStringLiteral("snd=halt\n"));
    try {
        bad.bot->start();
        QFAIL("a dialogue that does not parse must throw");
    } catch (const TerminalBotError &e) {
        // Searches for part of the text, since the parser's message is wrapped in the bot's own.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("Script parse error")),
                 e.what());
    }
    // The script is parsed before the terminal is opened, so a broken dialogue never causes a
    // connection.
    QCOMPARE(bad.terminal->opens, 0);

    Run refused = makeRun(kLogin);
    refused.terminal->refuseOpenFrom = 1;
    QVERIFY_EXCEPTION_THROWN(refused.bot->start(), TerminalBotError);
    // A failed start is told by the exception alone; a caller must not wait for finished
    // afterwards.
    QCOMPARE(refused.finished->count(), 0);
}

QTEST_GUILESS_MAIN(TestTerminalBot)
#include "tst_terminalbot.moc"
