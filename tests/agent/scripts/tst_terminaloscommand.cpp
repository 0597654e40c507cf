// Line ends and the exit command chosen from a host's OS name.

#include "TerminalOSCommandInitializer.h"

#include <QTest>

// Qt Test pairs conventions_data() with conventions() by name and runs the latter once per row, so
// a renamed slot needs its table renamed too.
class TestTerminalOSCommand : public QObject
{
    Q_OBJECT

private slots:
    void conventions_data();
    void conventions();
    void defaultAppendsNothing();
};

void TestTerminalOSCommand::conventions_data()
{
    QTest::addColumn<QString>("osName");
    QTest::addColumn<QString>("newLine");
    QTest::addColumn<bool>("unix");
    QTest::newRow("Windows") << "Windows"
                             << "\r\n"
                             << false;
    // The name counts as Windows wherever the word stands and in whatever case, so this row still
    // expects a carriage return and line feed.
    QTest::newRow("inside another word, any case") << "MS-WINDOWS server"
                                                   << "\r\n"
                                                   << false;
    QTest::newRow("Linux") << "Linux"
                           << "\n"
                           << true;
    QTest::newRow("MacOSX") << "MacOSX"
                            << "\n"
                            << true;
    QTest::newRow("Mac OSX") << "mac osx"
                             << "\n"
                             << true;
    QTest::newRow("UNIX") << "UNIX"
                          << "\n"
                          << true;
    // An unrecognised name gets the plain line feed but is not reported as Unix, so the line end
    // alone does not tell the two apart.
    QTest::newRow("UNKNOWN") << "UNKNOWN"
                             << "\n"
                             << false;
    QTest::newRow("empty") << ""
                           << "\n"
                           << false;
}

void TestTerminalOSCommand::conventions()
{
    QFETCH(QString, osName);
    QFETCH(QString, newLine);
    QFETCH(bool, unix);
    const TerminalOSCommandInitializer initializer;
    const TerminalOSCommand command = initializer.getTerminalOSCommand(osName);
    QCOMPARE(command.getNewLineCode(), newLine);
    QCOMPARE(command.getExitCommand(), QStringLiteral("exit"));
    // For the Windows row "init 0" becomes "init 0\r\n", for the others "init 0\n".
    QCOMPARE(command.addNewLine(QStringLiteral("init 0")), QStringLiteral("init 0") + newLine);
    QCOMPARE(initializer.isUnix(osName), unix);
}

void TestTerminalOSCommand::defaultAppendsNothing()
{
    // A default-built command holds neither a line end nor an exit command, so "x" comes back as
    // "x".
    const TerminalOSCommand command;
    QCOMPARE(command.addNewLine(QStringLiteral("x")), QStringLiteral("x"));
    QVERIFY(command.getExitCommand().isEmpty());
}

// The moc include below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTerminalOSCommand)
#include "tst_terminaloscommand.moc"
