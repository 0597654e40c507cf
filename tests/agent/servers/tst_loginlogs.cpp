#include "CommonDirUtils.h"
#include "ComponentLog.h"
#include "LoginController.h"
#include "LoginTestBus.h"
#include "UIServerLog.h"

#include <QDir>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
QMutex messagesMutex;
QStringList messages;

void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&messagesMutex);
    messages << text;
}

QByteArray storeText(const QString &pattern)
{
    QDir dir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    QByteArray text;
    for (const QString &name : dir.entryList({pattern}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text;
}
} // namespace

// What reaches the servers' debug log, the bus traffic log and the debug
// output while consoles log in and send credentials.
class TestLoginLogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noCredentialIsLogged_data();
    void noCredentialIsLogged();

private:
    QTemporaryDir root;
    std::unique_ptr<Communication> bus;
    std::unique_ptr<FakeTimerService> timer;
    std::unique_ptr<FakeComponent> scripts;
    std::unique_ptr<LoginController> login;
    std::unique_ptr<ComponentLog> traffic;
};

void TestLoginLogs::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    UIServerLog::instance()->setOutputLogOnOff("1");
    qInstallMessageHandler(capture);
    bus = std::make_unique<Communication>();
    timer = std::make_unique<FakeTimerService>(bus.get());
    scripts =
        std::make_unique<FakeComponent>(bus.get(), "ScriptExecutionController", [](auto &message) {
            return "RES_" + commandNameOf(message) + "{0}";
        });
    login = std::make_unique<LoginController>(bus.get(), nullptr, 1000);
    traffic = std::make_unique<ComponentLog>(bus.get());
}

void TestLoginLogs::cleanupTestCase()
{
    traffic.reset();
    login.reset();
    qInstallMessageHandler(nullptr);
}

void TestLoginLogs::noCredentialIsLogged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("logged"); // what the servers' log shows instead

    const std::string digest = md5Hex("admin");
    QTest::newRow("failed login") << QString::fromStdString(consoleTransfer(
                                         "UIServerController",
                                         "LOGIN_AGENT(\"Admin\",\"" + md5Hex("Wr0ngPass") + "\")"))
                                  << QString::fromStdString(md5Hex("Wr0ngPass"))
                                  << QString::fromStdString(consoleTransfer(
                                         "UIServerController", "LOGIN_AGENT(\"Admin\",\"\")"));
    QTest::newRow("login") << QString::fromStdString(loginText("Admin", "admin"))
                           << QString::fromStdString(digest)
                           << QString::fromStdString(consoleTransfer(
                                  "UIServerController", "LOGIN_AGENT(\"Admin\",\"\")"));
    QTest::newRow("account password")
        << QString::fromStdString(consoleTransfer(
               "LoginController", "SET_USER_PERMISSION_INFO(-1,\"bob\",\"Pl@inPass\",1,\"\")"))
        << "Pl@inPass"
        << QString::fromStdString(consoleTransfer(
               "LoginController", "SET_USER_PERMISSION_INFO(-1,\"bob\",\"\",1,\"\")"));
    QTest::newRow("script credentials")
        << QString::fromStdString(consoleTransfer(
               "ScriptExecutionController",
               "SET_SCRIPT_SETTING(-1,\"web\",1,\"host\",2,\"UTF-8\",\"scrUser\",\"scrPass\","
               "\"scrRoot\",\"scrRootPass\",3,30,\"a.usc\",10,1)"))
        << "scrRootPass"
        << QString::fromStdString(consoleTransfer(
               "ScriptExecutionController",
               "SET_SCRIPT_SETTING(-1,\"web\",1,\"host\",2,\"UTF-8\",\"\",\"\",\"\",\"\",3,30,"
               "\"a.usc\",10,1)"));
    QTest::newRow("script simulation")
        << QString::fromStdString(consoleTransfer(
               "ScriptExecutionController",
               "EXEC_SCRIPT_SIMULATION(1,\"h\",2,\"UTF-8\",\"simUser\",\"simPass\",\"u2\","
               "\"p2\",3,30,\"a.usc\",10)"))
        << "simPass"
        << QString::fromStdString(consoleTransfer(
               "ScriptExecutionController",
               "EXEC_SCRIPT_SIMULATION(1,\"h\",2,\"UTF-8\",\"\",\"\",\"\",\"\",3,30,\"a.usc\","
               "10)"));
}

void TestLoginLogs::noCredentialIsLogged()
{
    QFETCH(QString, text);
    QFETCH(QString, secret);
    QFETCH(QString, logged);

    CommunicationData reply;
    bus->call(Address("UIServerController"), Address("LoginController"),
              CommunicationData(text.toStdString()), &reply);

    const QByteArray serverLog = storeText("UIServerController*");
    QVERIFY2(serverLog.contains(logged.toUtf8()), serverLog.constData());
    QVERIFY(!serverLog.contains(secret.toUtf8()));
    QVERIFY(!storeText("log*").contains(secret.toUtf8()));
    QMutexLocker lock(&messagesMutex);
    for (const QString &message : messages)
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestLoginLogs)
#include "tst_loginlogs.moc"
