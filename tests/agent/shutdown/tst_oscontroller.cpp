/*
 * Sends text commands to an OSController over a Communication bus and compares the reply strings,
 * with files kept in a temporary tree named by VYX_ROOT. A new tree and bus are made before each
 * data row, and ask() creates the controller with the first message, so a test can first set up
 * what the controller reads at start. A script placed at /sbin/shutdown in that tree records its
 * arguments, which shows whether and how the command ran. The name cutting and the debug log are
 * tested directly, without the bus.
 */
#include "AddressBuilder.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "OSController.h"
#include "OSLogger.h"
#include "OSShutdownCall.h"
#include "Utf8Prefix.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>
#include <sched.h>
#include <unistd.h>

namespace {
Address addr(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// The expected OS name, "Debian GNU/Linux 12", is NAME joined with VERSION_ID. PRETTY_NAME differs
// on purpose of the comparison: a reply built from it would not match.
const QByteArray OS_RELEASE = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                              "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n";
} // namespace

// QtTest runs init() and cleanup() around every data row, so rows share no root, bus or
// controller. What does last is ownHostName and the host name set in the private name space.
class TestOSController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fixedAnswers_data();
    void fixedAnswers();
    void osShutdown_data();
    void osShutdown();
    void watchedShutdown_data();
    void watchedShutdown();
    void pcInfo_data();
    void pcInfo();
    void pcInfoWithoutVersionFile();
    void pcNameCut_data();
    void pcNameCut();
    void debugLogSwitch_data();
    void debugLogSwitch();

private:
    // The path must begin with a slash, since root->path() ends without one.
    QString rooted(const QString &path) const { return root->path() + path; }
    void writeFile(const QString &path, const QByteArray &content, bool executable = false);
    void installShutdownStub(int exitCode);
    QString ask(const std::string &message);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    // Null until the first ask() of a row. It is given a raw pointer to bus, so it must be
    // destroyed before it.
    std::unique_ptr<OSController> controller;
    bool ownHostName = false;
};

// unshare() moves the calling thread alone, and threads started later inherit its name space. It
// therefore has to run before any controller exists. Without the needed privilege it fails and
// pcInfo() skips its rows.
void TestOSController::initTestCase()
{
    // A private host name space lets the tests set the host name; the real
    // one is never touched.
    ownHostName = ::unshare(CLONE_NEWUTS) == 0;
    // Qt's local 8-bit conversions now use UTF-8 whatever the environment's locale, so names
    // outside ASCII give the same result on each machine.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestOSController::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
    // A default that tests may overwrite or remove, as long as they do so before their first
    // ask().
    writeFile("/etc/os-release", OS_RELEASE);
    bus = std::make_unique<Communication>();
}

// Users go before what they use: the controller holds the bus pointer, and destroying root deletes
// the directory tree.
void TestOSController::cleanup()
{
    controller.reset();
    bus.reset();
    root.reset();
}

// A failed QVERIFY here marks the test as failed but returns from this helper only; the calling
// test carries on.
void TestOSController::writeFile(const QString &path, const QByteArray &content, bool executable)
{
    QVERIFY(QDir().mkpath(QFileInfo(rooted(path)).path()));
    QFile file(rooted(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Records its arguments beside itself, one a line, and exits with exitCode.
void TestOSController::installShutdownStub(int exitCode)
{
    // $0 is the path the script was started with, so the record becomes /sbin/shutdown.args under
    // the root. Each run truncates it, leaving the arguments of the last run.
    writeFile("/sbin/shutdown",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nexit " +
                  QByteArray::number(exitCode) + "\n",
              true);
}

// A negative bus result is turned into text that no row expects, so a failed comparison shows the
// code. An empty return value thus means that the call succeeded and its reply had no text.
QString TestOSController::ask(const std::string &message)
{
    // Later messages of the same row reach the same controller, along with whatever it has kept
    // since it started.
    if (!controller)
        controller = std::make_unique<OSController>(bus.get());
    CommunicationData reply;
    const int result = bus->call(addr("ShtdnController"), addr("OSController"),
                                 CommunicationData(message), &reply);
    if (result < 0)
        return QStringLiteral("<bus error %1>").arg(result);
    return QString::fromStdString(reply.getMessage());
}

void TestOSController::fixedAnswers_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");
    QTest::newRow("virtual machine service") << "GET_HYPERV_SERVICE_INSTALLED"
                                             << "RES_GET_HYPERV_SERVICE_INSTALLED{0}{1}";
    QTest::newRow("virtual machines with guests") << "EXEC_SHUTDOWN_VIRTUALPC(1)"
                                                  << "RES_EXEC_SHUTDOWN_VIRTUALPC{0}";
    QTest::newRow("virtual machines") << "EXEC_SHUTDOWN_VIRTUALPC(0)"
                                      << "RES_EXEC_SHUTDOWN_VIRTUALPC{0}";
    QTest::newRow("OS shutdown mode grey-out") << "GET_OSSHUTDOWNMODE_GRAYOUT"
                                               << "RES_GET_OSSHUTDOWNMODE_GRAYOUT{0}{0}";
    QTest::newRow("PC info without a quoted argument") << "GET_SYSTEM_PC_INFO()"
                                                       << "";
    QTest::newRow("PC info with a bare argument") << "GET_SYSTEM_PC_INFO(abc)"
                                                  << "";
    QTest::newRow("unknown command") << "EXEC_SHUTDOWN_NOW"
                                     << "";
    QTest::newRow("shutdown without its mode") << "EXEC_SHUTDOWN_OS()"
                                               << "";
}

// None of these runs the shutdown command.
void TestOSController::fixedAnswers()
{
    QFETCH(QString, message);
    QFETCH(QString, reply);
    // The command must be present and able to run; otherwise the missing record checked below
    // would prove nothing.
    installShutdownStub(0);
    QCOMPARE(ask(message.toStdString()), reply);
    QVERIFY(!QFile::exists(rooted("/sbin/shutdown.args")));
}

// The reply carries 0 or -1, not the command's own exit code: exit 3 is expected as {-1}. Modes 0,
// 1 and 7 all lead to the same command line.
void TestOSController::osShutdown_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("exitCode"); // -1: no command at all
    QTest::addColumn<QString>("reply");
    QTest::newRow("mode 0") << "EXEC_SHUTDOWN_OS(0)" << 0 << "RES_EXEC_SHUTDOWN_OS{0}";
    QTest::newRow("mode 1") << "EXEC_SHUTDOWN_OS(1)" << 0 << "RES_EXEC_SHUTDOWN_OS{0}";
    QTest::newRow("other mode") << "EXEC_SHUTDOWN_OS(7)" << 0 << "RES_EXEC_SHUTDOWN_OS{0}";
    QTest::newRow("command failed") << "EXEC_SHUTDOWN_OS(0)" << 1 << "RES_EXEC_SHUTDOWN_OS{-1}";
    QTest::newRow("command missing") << "EXEC_SHUTDOWN_OS(0)" << -1 << "RES_EXEC_SHUTDOWN_OS{-1}";
    QTest::newRow("urgent") << "EXEC_URGENCY_OS_SHUTDOWN" << 0 << "RES_EXEC_URGENCY_OS_SHUTDOWN{0}";
    QTest::newRow("urgent, command failed")
        << "EXEC_URGENCY_OS_SHUTDOWN" << 3 << "RES_EXEC_URGENCY_OS_SHUTDOWN{-1}";
    QTest::newRow("urgent, command missing")
        << "EXEC_URGENCY_OS_SHUTDOWN" << -1 << "RES_EXEC_URGENCY_OS_SHUTDOWN{-1}";
}

// With no OSShutdownCall::Scope around the call, the reply itself carries the command's outcome.
// The script writes its record before it exits, so the arguments can be checked for failing exit
// codes too.
void TestOSController::osShutdown()
{
    QFETCH(QString, message);
    QFETCH(int, exitCode);
    QFETCH(QString, reply);
    if (exitCode >= 0)
        installShutdownStub(exitCode);

    QCOMPARE(ask(message.toStdString()), reply);
    if (exitCode >= 0) {
        QFile args(rooted("/sbin/shutdown.args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("-h\nnow\n"));
    }
}

// The shutdown sequence's call: answered at once, the command's result
// later, while the event loop runs; a command still running at the call's
// bound has failed then. A second call while one runs starts nothing.
void TestOSController::watchedShutdown_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("stub"); // empty: no command at all
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("atTheBound");
    // The arguments are recorded before the script exits or sleeps, so rows that hang can check
    // them as well.
    const QByteArray head = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n";
    const QString os = QStringLiteral("EXEC_SHUTDOWN_OS(0)");
    const QString urgent = QStringLiteral("EXEC_URGENCY_OS_SHUTDOWN");
    QTest::newRow("exit 0") << os << head + "exit 0\n" << 30000 << 0 << false;
    QTest::newRow("exit 1") << os << head + "exit 1\n" << 30000 << -1 << false;
    QTest::newRow("command missing") << os << QByteArray() << 30000 << -1 << false;
    // The sleep of 60 s is far longer than the bound of 1500 ms, so the result has to come from
    // the bound and not from the script's exit 0.
    QTest::newRow("hangs past the bound") << os << head + "sleep 60\nexit 0\n"
                                          << 1500 << -1 << true;
    QTest::newRow("urgent, exit 0") << urgent << head + "exit 0\n" << 30000 << 0 << false;
    QTest::newRow("urgent, hangs past the bound") << urgent << head + "sleep 60\nexit 0\n"
                                                  << 1500 << -1 << true;
}

void TestOSController::watchedShutdown()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, stub);
    QFETCH(int, boundMs);
    QFETCH(int, rc);
    QFETCH(bool, atTheBound);
    if (!stub.isEmpty())
        writeFile("/sbin/shutdown", stub, true);
    const QString replyHead = message.startsWith("EXEC_URGENCY") ? "RES_EXEC_URGENCY_OS_SHUTDOWN"
                                                                 : "RES_EXEC_SHUTDOWN_OS";
    // Collects every callback, so a result delivered twice shows as a longer list. It belongs to
    // the test function because the callback can come after the lambda below has returned.
    QList<int> results;
    const auto call = [&] {
        // The scope covers this one ask(), and taken() has to be read before it ends. The prefix
        // for a call not taken lets one string comparison check both facts.
        OSShutdownCall::Scope scope(boundMs, [&](int result) { results << result; });
        const QString reply = ask(message.toStdString());
        return scope.taken() ? reply : QStringLiteral("<not taken> ") + reply;
    };
    QElapsedTimer clock;
    clock.start();
    // The reply is {0} even for exit 1 or a missing command; those failures arrive through the
    // callback as -1.
    QCOMPARE(call(), replyHead + "{0}");
    // Shows that the answer did not wait for the command: in the hanging rows it must come within
    // 1500 ms.
    QVERIFY2(clock.elapsed() < boundMs, qPrintable(QString::number(clock.elapsed())));
    // Refused while the first runs; its result still comes once.
    if (atTheBound)
        QCOMPARE(call(), "<not taken> " + replyHead + "{-1}");
    // Waiting here runs the event loop that delivers the result. In the hanging rows the limit is
    // 21500 ms, still well short of the script's 60 s.
    QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), boundMs + 20000);
    const qint64 tookMs = clock.elapsed();
    QCOMPARE(results, QList<int>({rc}));
    // With a bound of 1500 this accepts 1500 to 6499 ms, counted from before the first call.
    if (atTheBound)
        QVERIFY2(tookMs >= boundMs && tookMs < boundMs + 5000, qPrintable(QString::number(tookMs)));
    if (!stub.isEmpty()) {
        QFile args(rooted("/sbin/shutdown.args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("-h\nnow\n"));
    }
    // Keeps the event loop running a little longer, so that a second delivery, for instance from
    // the refused call, would be noticed.
    QTest::qWait(100);
    QCOMPARE(results.size(), 1);
}

void TestOSController::pcInfo_data()
{
    QTest::addColumn<QByteArray>("hostName");
    QTest::addColumn<QByteArray>("osRelease");
    QTest::addColumn<QString>("reply");

    // The host name is cut to 15 bytes: of the 20 letters, a to o remain.
    QTest::newRow("20 letters")
        << QByteArray("abcdefghijklmnopqrst") << OS_RELEASE
        << "RES_GET_SYSTEM_PC_INFO{0}{\"abcdefghijklmno\",\"Debian GNU/Linux "
           "12\"}";
    QTest::newRow("exactly 15 bytes") << QByteArray("host-0123456789") << OS_RELEASE
                                      << "RES_GET_SYSTEM_PC_INFO{0}{\"host-0123456789\",\"Debian "
                                         "GNU/Linux 12\"}";
    // Six characters of three bytes each: five fit.
    QTest::newRow("Japanese") << QByteArray("サーバー機器") << OS_RELEASE
                              << QString::fromUtf8("RES_GET_SYSTEM_PC_INFO{0}{\"サーバー機\","
                                                   "\"Debian GNU/Linux 12\"}");
    // Quotes and backslashes in either name are escaped with a backslash in the reply, so a"b\c is
    // sent as a\"b\\c. The row also covers single-quoted and bare values, and a BUILD_ID, which is
    // added in parentheses.
    QTest::newRow("quotes in both names")
        << QByteArray("a\"b\\c") << QByteArray("NAME='My \"OS\"'\nVERSION_ID=3\nBUILD_ID=x1\n")
        << "RES_GET_SYSTEM_PC_INFO{0}{\"a\\\"b\\\\c\",\"My \\\"OS\\\" 3 (x1)\"}";
}

void TestOSController::pcInfo()
{
    QFETCH(QByteArray, hostName);
    QFETCH(QByteArray, osRelease);
    QFETCH(QString, reply);
    if (!ownHostName)
        QSKIP("no private host name space here (needs CAP_SYS_ADMIN)");
    QCOMPARE(::sethostname(hostName.constData(), size_t(hostName.size())), 0);
    writeFile("/etc/os-release", osRelease);

    // This first request creates the controller, so the host name and the version file must be in
    // place by now. The quoted argument does not affect the answer: "" and "x" give the same
    // reply.
    QCOMPARE(ask("GET_SYSTEM_PC_INFO(\"\")"), reply);
    // Both names were read when the controller started and are kept.
    QCOMPARE(::sethostname("renamed", 7), 0);
    writeFile("/etc/os-release", "NAME=Other\n");
    QCOMPARE(ask("GET_SYSTEM_PC_INFO(\"x\")"), reply);
}

// Without the version file there is no OS name to send; it is looked for
// again off the asking thread, and a request after that look has it.
void TestOSController::pcInfoWithoutVersionFile()
{
    // init() has already written the file, so it must go before the first ask() starts the
    // controller.
    QVERIFY(QFile::remove(rooted("/etc/os-release")));
    // The agent's own log says why the system information lacks its OS name.
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable("System information without an OS name: " + rooted("/etc/os-release") +
                   " is missing, unreadable or has no NAME or VERSION_ID"));
    // The failure reply has the code alone, with no second group for the names.
    QCOMPARE(ask("GET_SYSTEM_PC_INFO(\"\")"), QString("RES_GET_SYSTEM_PC_INFO{-1}"));

    writeFile("/etc/os-release", OS_RELEASE);
    // The real host name is used here, cut to the same 15 bytes, so this test needs no private
    // name space.
    const QString expectedHost =
        QString::fromStdString(utf8Prefix(QSysInfo::machineHostName().toUtf8().toStdString(), 15));
    // The macro sends a new request on each try, because the repeated look runs on another thread
    // and may not have finished at the first one.
    QTRY_COMPARE_WITH_TIMEOUT(
        ask("GET_SYSTEM_PC_INFO(\"\")"),
        "RES_GET_SYSTEM_PC_INFO{0}{\"" + expectedHost + "\",\"Debian GNU/Linux 12\"}", 5000);
}

void TestOSController::pcNameCut_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("short") << QByteArray("mac") << QByteArray("mac");
    QTest::newRow("16 letters") << QByteArray("abcdefghijklmnop") << QByteArray("abcdefghijklmno");
    // Fourteen letters and a two-byte character make 16 bytes. Cutting at 15 would split the
    // character, so it is dropped whole and 14 bytes remain.
    QTest::newRow("two-byte char across the limit")
        << QByteArray("abcdefghijklmn\xc3\xa9") << QByteArray("abcdefghijklmn");
    // Eleven letters and four bytes fill the limit exactly, so the character stays and only the z
    // goes.
    QTest::newRow("four-byte char ends at the limit")
        << QByteArray("abcdefghijk\xf0\x9f\x98\x80z") << QByteArray("abcdefghijk\xf0\x9f\x98\x80");
    // Two stray bytes leave room for 13 letters. The literal is split because a hex escape would
    // otherwise take in the following letters a to f as digits.
    QTest::newRow("stray bytes count one each") << QByteArray("\xff\xfe"
                                                              "abcdefghijklmnop")
                                                << QByteArray("\xff\xfe"
                                                              "abcdefghijklm");
    // Five bytes are under the limit, so the incomplete character is kept as it is.
    QTest::newRow("truncated sequence at the end")
        << QByteArray("abc\xe3\x82") << QByteArray("abc\xe3\x82");
}

void TestOSController::pcNameCut()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(utf8Prefix(text.toStdString(), 15)), expected);
}

// DBGLOG counts only inside the OSLOG_PARAM section, and a missing file means off.
void TestOSController::debugLogSwitch_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no OSController.ini
    QTest::addColumn<int>("lines");
    QTest::newRow("no file") << QByteArray() << 0;
    QTest::newRow("switched off") << QByteArray("[OSLOG_PARAM]\nDBGLOG=0\nVERSION=1.0.0\n") << 0;
    QTest::newRow("other section") << QByteArray("[OTHER]\nDBGLOG=1\n") << 0;
    QTest::newRow("switched on") << QByteArray("[OSLOG_PARAM]\nDBGLOG=1\n") << 1;
}

void TestOSController::debugLogSwitch()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, lines);
    // getIniDir() gives a full path while writeFile() adds the root itself, so the root is cut off
    // first: under /tmp/x, /tmp/x/ini would become /ini.
    const QString iniDir = QString::fromStdString(CommonDirUtils::instance()->getIniDir());
    if (!settings.isEmpty())
        writeFile(iniDir.mid(root->path().size()) + "/OSController.ini", settings);
    {
        // The settings must be written before the logger is created. The block destroys it before
        // the log files are read, so output held back until then would be counted too.
        OSLogger logger;
        logger.outputLog(QStringLiteral("Hyper-V Unsupported."));
    }
    // The switch file is only read, never created.
    QVERIFY(settings.isEmpty() != QFile::exists(iniDir + "/OSController.ini"));

    // A directory that does not exist gives an empty list, so the rows expecting no lines pass
    // without one.
    const QDir logDir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    QByteArray written;
    for (const QString &name : logDir.entryList({"OSController*.txt"}, QDir::Files)) {
        QFile file(logDir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        written += file.readAll();
    }
    // Lines are counted over all matching files together, so one message split or repeated across
    // files would show.
    QCOMPARE(written.count('\n'), lines);
    if (lines > 0)
        QVERIFY(written.endsWith(",Hyper-V Unsupported.\n"));
}

// Gives the tests a Qt event loop, which the timed waits need, without requiring a display.
QTEST_GUILESS_MAIN(TestOSController)
#include "tst_oscontroller.moc"
