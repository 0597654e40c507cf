#include "AccountsFileWatch.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"
#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFileWriter.h"
#include "LoginController.h"
#include "LoginTestBus.h"
#include "RecordMetaTypes.h"
#include "RefusalCodes.h"
#include "SettingsArchive.h"
#include "SharedConstants.h"
#include "SocketServerAdpter.h"
#include "SystemInfoSettings.h"
#include "UIServer.h"
#include "UserAccessSetting.h"

#include "../logoutput/ZipBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <map>
#include <memory>

namespace {

// The console server as the adapter sees it, without sockets: requests are
// handed in by the test, replies and restarts are recorded.
class FakeOperation : public ISocketServerOperation
{
public:
    // One answer as it left the server. The flag records which of the two send methods was used,
    // and so whether the connection was to be closed after it.
    struct Reply
    {
        QString sessionKey;
        QVariantList list;
        bool disconnect;
    };

    void initSocketServer() override {}
    // Notes the start as "name:port", for example "UISERVER_SOCKETSERVER:50001", and opens
    // nothing.
    void startSocketServer(QString, int port, QString localName) override
    {
        started << QStringLiteral("%1:%2").arg(localName).arg(port);
    }
    void setRemoteAccess(bool accept) override { remoteAccess = accept; }
    void closeSocketServer() override {}
    void sendResponse(QString key, int, QVariantList list) override
    {
        replies.push_back({key, list, false});
    }
    void sendResponseDisconnect(QString key, int, QVariantList list) override
    {
        replies.push_back({key, list, true});
    }
    void restartSocketServer(QString, int port) override { restarts << port; }
    void acceptRequest(const QString &, const int &, const QVariantList &, const QHostAddress &,
                       const QString &) override
    {
    }

    // The connection name serves as session key and as the last argument alike. Sender and
    // receivers live in one thread, so an answer that needs no waiting is already in the replies
    // when this returns. Tests use that to tell immediate answers from delayed ones.
    void request(const QString &connection, const QVariantList &list)
    {
        emit signalAcceptRequest(connection, 0, list, QHostAddress::LocalHost, connection);
    }

    QStringList started;
    bool remoteAccess = false;
    // Kept in the order of sending and never cleared, so tests compare sizes against an earlier
    // count and look at the back for the newest.
    std::vector<Reply> replies;
    QList<int> restarts;
};

// Gives the password in the form the login record carries it: 32 lower-case hex digits of the MD5
// of its UTF-8 bytes.
QString md5(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

class TestUIServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loginBindsTheLogonToItsConnection();
    void anotherConnectionRunsNothing_data();
    void anotherConnectionRunsNothing();
    void loginsCheckedTogetherLogOnOnce();
    void lastCloseLogsOutOnce();
    void logonEndsWithItsOwnConnection();
    void requestsAfterAnAccountsEditWaitForItsRead();
    void agentSearchNeedsNoLogon();
    void agentSearchIsAnsweredWhenItEnds();

    void setComSetting_data();
    void setComSetting();
    void setComSettingWithoutFileKeepsTheValues();
    void comSettingInForceWritesNothing_data();
    void comSettingInForceWritesNothing();
    void comSettingWhoseQueuedSaveFailsIsPutBack();
    void networkPortDefaultsOrFile();
    void adminInfo();
    void adminInfoWriteFailureIsReported();
    void consoleSaveIsAnsweredOnceOnTheDisk_data();
    void consoleSaveIsAnsweredOnceOnTheDisk();
    void failedSaveAnswersTheCommandsOwnCode_data();
    void failedSaveAnswersTheCommandsOwnCode();

    void exportTwice();
    void importRefusesBadArchives_data();
    void importRefusesBadArchives();
    void importStagesTheSettings();
    void importTakesArchivesOfOtherSystems_data();
    void importTakesArchivesOfOtherSystems();
    void longCommandIsAnsweredWhenItEnds();
    void settingsJobsAreCappedAndGoWithTheirConsole();

private:
    QVariant record(const QString &dataId, const QMap<QString, QVariant> &items = {});
    QVariant login(const QString &password = QStringLiteral("admin"));
    // A login from connection, answered once its password has been checked.
    void logOn(const QString &connection);
    // The communication error of each record of the last reply.
    QList<int> lastCodes() const;
    std::string busCall(const std::string &text);
    QString iniFile(const std::string &name) const;
    QString archivePath() const;
    QString importDir() const;
    bool zipIn(const QString &dir, const QStringList &arguments);
    // Makes exports run a zip that waits until the file it returns exists.
    QString slowZipUntilReleased();

    // The order of these members follows who needs whom: the later ones are given raw pointers to
    // earlier ones. A new member belongs after everything it points to, and in the matching place
    // in init() and cleanup().
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    std::unique_ptr<FakeTimerService> timer;
    std::unique_ptr<FakeComponent> ups;
    std::unique_ptr<FakeComponent> events;
    std::unique_ptr<FakeComponent> remote;
    std::unique_ptr<LoginController> controller;
    std::unique_ptr<FakeOperation> operation;
    std::unique_ptr<FakeOperation> searchOperation;
    std::unique_ptr<SocketServerAdpter> adapter;
    std::unique_ptr<SocketServerAdpter> searchAdapter;
    std::unique_ptr<UIServer> server;
    // Unlike the pointers above, this table lives as long as the test object. record() writes into
    // its entries, so a value set there can still be present when the same record is asked for
    // again within a test.
    DataClassController table;
};

void TestUIServer::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Set before the bus and the components exist, so that whatever they read or write by path
    // lands in the temporary directory.
    qputenv("VYX_ROOT", root->path().toUtf8());
    registerRecordMetaTypes();
    table.init();
    bus = std::make_unique<Communication>();
    timer = std::make_unique<FakeTimerService>(bus.get());
    // Answers each call with the same list of one UPS. Tests mostly look at the calls it received,
    // which show whether a console request got through the server at all.
    ups = std::make_unique<FakeComponent>(bus.get(), "UPSController", [](auto &) {
        return std::string("RES_GET_UPS_LIST{0}{\"SN1\",\"USB1\",\"Model A\",1,0}");
    });
    events = std::make_unique<FakeComponent>(bus.get(), "EventLogComponent",
                                             [](auto &) { return std::string("OK"); });
    // A search starts and is reported later, as the remote-agent component does.
    remote = std::make_unique<FakeComponent>(
        bus.get(), "RemoteAgentController", [](const std::string &text) {
            // rfind() with position 0 is a plain prefix test. "SEARCH_AGENT(...)" gets the pending
            // answer, and every other text, such as GET_AGENT_LIST, an empty list at once.
            return text.rfind("SEARCH_AGENT(", 0) == 0 ? RES_SEARCH_AGENT_PENDING
                                                       : std::string("RES_GET_AGENT_LIST{0}");
        });
    controller = std::make_unique<LoginController>(bus.get(), nullptr);
    operation = std::make_unique<FakeOperation>();
    searchOperation = std::make_unique<FakeOperation>();
    // Each adapter works on its own operation, so traffic of the ordinary consoles and of the
    // agent search is recorded apart.
    adapter = std::make_unique<SocketServerAdpter>(operation.get());
    searchAdapter = std::make_unique<SocketServerAdpter>(searchOperation.get());
    // Built last because it needs both adapters and the bus.
    server = std::make_unique<UIServer>(adapter.get(), searchAdapter.get(), bus.get());
}

void TestUIServer::cleanup()
{
    // Strictly the reverse of init(): the server goes before the adapters it points to, these
    // before their operations, and the components before the bus. The directory goes last, when
    // nobody is left to write into it.
    server.reset();
    searchAdapter.reset();
    adapter.reset();
    searchOperation.reset();
    operation.reset();
    controller.reset();
    remote.reset();
    events.reset();
    ups.reset();
    timer.reset();
    bus.reset();
    root.reset();
}

// Builds a request record from the table entry of the given id, with the given items filled in. An
// unknown id gives an invalid QVariant, which callers can test with isValid().
QVariant TestUIServer::record(const QString &dataId, const QMap<QString, QVariant> &items)
{
    DataClass *data = table.dataClassMap.value(dataId);
    if (!data)
        return QVariant();
    // An item goes into each command of the record that knows its key. The check comes first
    // because operator[] on a QMap would add a missing key, so a mistyped name would change the
    // record instead of being left out.
    for (CommandClass *command : data->commandMap)
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (command->itemMap.contains(it.key()))
                command->itemMap[it.key()] = it.value();
    return QVariant::fromValue(ExternalCommunicationDataClass(*data));
}

// A login of the account "Admin". Tests pass another password to produce a refused login.
QVariant TestUIServer::login(const QString &password)
{
    return record(QStringLiteral("DATA_ID_LOGIN"),
                  {{QStringLiteral("ITEM_LOGIN_ID"), QStringLiteral("Admin")},
                   {QStringLiteral("ITEM_LOGIN_PASS"), md5(password)}});
}

void TestUIServer::logOn(const QString &connection)
{
    const size_t before = operation->replies.size();
    operation->request(connection, {login()});
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), before + 1, 5000);
}

QList<int> TestUIServer::lastCodes() const
{
    // One code for each record, in the order of the reply, with 0 for a record that was handled.
    // With no reply yet the list is empty, which never equals an expected {0}, so a missing answer
    // fails the comparison.
    QList<int> codes;
    if (operation->replies.empty())
        return codes;
    for (const QVariant &element : operation->replies.back().list)
        codes << int(element.value<ExternalCommunicationDataClass>().getCommuError());
    return codes;
}

std::string TestUIServer::busCall(const std::string &text)
{
    // The call is synchronous: the reply is filled in when it returns. The sender is given as
    // LoginController, which matters for commands that accept just one sender, as the agent search
    // test shows.
    CommunicationData reply;
    bus->call(Address("LoginController"), Address("UIServerController"), CommunicationData(text),
              &reply);
    return reply.getMessage();
}

QString TestUIServer::iniFile(const std::string &name) const
{
    // The import test passes an empty name to reach the directory itself and list the files in it.
    return QString::fromStdString(
        CommonDirUtils::instance()->concatPath(CommonDirUtils::instance()->getIniDir(), name));
}

QString TestUIServer::archivePath() const
{
    // One fixed path serves both directions: an export leaves its archive here and an import takes
    // it from here. Tests plant their own archives at this place.
    return QString::fromStdString(CommonDirUtils::instance()->concatPath(
        CommonDirUtils::instance()->getImportExportDir(), "APP_Settings.zip"));
}

QString TestUIServer::importDir() const
{
    // An import unpacks to this directory beside the live settings, not over them.
    return QString::fromStdString(CommonDirUtils::instance()->getCustomIniDirPath("INI_IMPORT"));
}

bool TestUIServer::zipIn(const QString &dir, const QStringList &arguments)
{
    // zip adds to an archive that already exists, so entries of an earlier one would stay in the
    // new one.
    QFile::remove(archivePath());
    QProcess zip;
    // Entry names are relative to this directory. That is how a test gets names like "../x.ini" or
    // "sub/a.ini" into the archive.
    zip.setWorkingDirectory(dir);
    // The option -y stores a symbolic link as a link. Without it zip would store the content of
    // the target, and the symlink case would test an ordinary file.
    zip.start(QStringLiteral("zip"),
              QStringList{QStringLiteral("-q"), QStringLiteral("-y"), archivePath()} + arguments);
    // False also when zip could not be started or took longer than ten seconds, so callers wrap
    // the call in QVERIFY.
    return zip.waitForFinished(10000) && zip.exitCode() == 0;
}

void TestUIServer::loginBindsTheLogonToItsConnection()
{
    QCOMPARE(operation->started.value(0), QStringLiteral("UISERVER_SOCKETSERVER:50001"));
    QCOMPARE(searchOperation->started.value(0),
             QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH:0"));

    // A wrong password: the reply arrives after the fixed delay and the
    // connection is closed. The servers learn of the refusal once the
    // password has been checked, before its paced reply leaves.
    QSignalSpy answered(operation.get(), &ISocketServerOperation::signalSetLogonAnswered);
    QElapsedTimer delay;
    delay.start();
    operation->request(QStringLiteral("Local_1_1"), {login(QStringLiteral("wrong"))});
    QVERIFY(operation->replies.empty());
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, 5000);
    QVERIFY(operation->replies.empty());
    QCOMPARE(answered.at(0).at(1).toString(), QString());
    QCOMPARE(answered.at(0).at(2).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), size_t(1), 5000);
    QVERIFY2(delay.elapsed() >= 950, qPrintable(QString::number(delay.elapsed())));
    QCOMPARE(operation->replies.back().disconnect, true);
    QVERIFY(server->logonConnection().isEmpty());

    logOn(QStringLiteral("Local_1_1"));
    QCOMPARE(lastCodes(), QList<int>{0});
    QCOMPARE(operation->replies.back().disconnect, false);
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_1_1"));
    QCOMPARE(answered.count(), 2);
    QCOMPARE(answered.at(1).at(2).toBool(), false);

    operation->request(QStringLiteral("Local_1_1"), {record(QStringLiteral("DATA_ID_UPS_LIST"))});
    QCOMPARE(lastCodes(), QList<int>{0});
    QCOMPARE(ups->received.size(), 1);
}

// An edit of the accounts file by hand counts from the next request on,
// and is read off the main thread: the requests that come after a change
// wait for that read, in the order they came; without a change none waits.
void TestUIServer::requestsAfterAnAccountsEditWaitForItsRead()
{
    const QString accounts = iniFile(USER_ACCESS_SETTING_FILE_NAME);
    // Replaces the whole file and reports whether all bytes were taken. The QFile closes when the
    // lambda returns, so the text is on disk before the next request is sent.
    const auto write = [&accounts](const QByteArray &text) {
        QFile file(accounts);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text) == text.size();
    };
    QFile file(accounts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Kept to mend the file later with exactly the content it had, after the test has broken it.
    const QByteArray good = file.readAll();
    file.close();
    // The path is captured by value as a std::string. The read runs on another thread, and this
    // way it shares no data with the test function.
    AccountsFileWatch watch(
        CommonDirUtils::instance()->getIniDir(), {USER_ACCESS_SETTING_FILE_NAME},
        [path = accounts.toStdString()] { return UserAccessSetting::readFile(path); });
    watch.install();

    // Nothing read yet: the first request waits for the first read (and
    // its password check).
    operation->request(QStringLiteral("Local_1_1"), {login()});
    QVERIFY(operation->replies.empty());
    // The waiting macro runs the event loop, which the result of the background read needs to get
    // back to the main thread.
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), size_t(1), 5000);
    QCOMPARE(lastCodes(), QList<int>{0});
    // No change since: answered at once.
    operation->request(QStringLiteral("Local_1_1"), {record(QStringLiteral("DATA_ID_UPS_LIST"))});
    QCOMPARE(operation->replies.size(), size_t(2));
    // The logout and the close free the logon, so that the later logins are judged by the accounts
    // file and not refused because a console is still logged on.
    operation->request(QStringLiteral("Local_1_1"), {record(QStringLiteral("DATA_ID_LOGOUT"))});
    QCOMPARE(operation->replies.size(), size_t(3));
    emit operation->connectionClosed(QStringLiteral("Local_1_1"));
    QTRY_VERIFY_WITH_TIMEOUT(server->logonConnection().isEmpty(), 5000);

    // A file that does not parse refuses the next logon.
    QVERIFY(write("[USER_ACCESS_AUTH_0\nUSER_ID=Admin\n" + good));
    // The planted section header has no closing bracket. The login itself is correct, so a refusal
    // can come from nothing but the broken file.
    operation->request(QStringLiteral("Local_1_2"), {login()});
    // Still three replies: the request is held until the changed file has been read.
    QCOMPARE(operation->replies.size(), size_t(3));
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), size_t(4), 5000);
    QVERIFY(lastCodes() != QList<int>{0});
    QVERIFY(server->logonConnection().isEmpty());
    QVERIFY(operation->replies.back().disconnect);

    // Mended: a logon and a request behind it wait for the read together
    // and run in their order (the second needs the logon).
    QVERIFY(write(good));
    // The list was already fetched once above, so the expectation is one call more than now rather
    // than a fixed number.
    const int upsCalls = ups->received.size();
    operation->request(QStringLiteral("Local_1_3"), {login()});
    operation->request(QStringLiteral("Local_1_3"), {record(QStringLiteral("DATA_ID_UPS_LIST"))});
    // Neither request has been answered yet; both are held. The count then goes from 4 to 6 once
    // the read is in.
    QCOMPARE(operation->replies.size(), size_t(4));
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), size_t(6), 5000);
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_1_3"));
    // The newest reply is the one to the UPS list. Its 0 shows that the login ran first, since
    // without a logon the list would have been refused.
    QCOMPARE(lastCodes(), QList<int>{0});
    QCOMPARE(ups->received.size(), upsCalls + 1);
}

// Other connections that are not logged on do not keep a logon whose own
// connection has closed; the servers learn which connection holds it before
// its reply leaves.
void TestUIServer::logonEndsWithItsOwnConnection()
{
    QSignalSpy handedDown(operation.get(), &ISocketServerOperation::signalSetLogonConnection);
    QSignalSpy answered(operation.get(), &ISocketServerOperation::signalSetLogonAnswered);
    int repliesAtHandOver = -1;
    connect(operation.get(), &ISocketServerOperation::signalSetLogonConnection, this,
            [&] { repliesAtHandOver = int(operation->replies.size()); });
    logOn(QStringLiteral("Local_1_1"));
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_1_1"));
    QCOMPARE(handedDown.count(), 1);
    QCOMPARE(handedDown.at(0).at(0).toString(), QStringLiteral("Local_1_1"));
    QCOMPARE(repliesAtHandOver, 0);
    // The servers learn whose it is, so that an account's sources share one
    // part of what is kept for known ones.
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(1).toString(), QStringLiteral("Admin"));

    emit operation->connectionClosed(QStringLiteral("Local_2_1"));
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_1_1"));
    emit operation->connectionClosed(QStringLiteral("Local_1_1"));
    QVERIFY(server->logonConnection().isEmpty());
    QCOMPARE(handedDown.last().at(0).toString(), QString());

    // Right away, another console logs on.
    logOn(QStringLiteral("Local_3_1"));
    QCOMPARE(lastCodes(), QList<int>{0});
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_3_1"));
}

void TestUIServer::anotherConnectionRunsNothing_data()
{
    // The rows vary what a second connection sends while the first is logged on: a command alone,
    // or a command and a login in either order. commandFirst and the password count only when
    // withLogin is set.
    QTest::addColumn<bool>("withLogin");
    QTest::addColumn<bool>("commandFirst");
    // The login's password; a wrong one is a guess, whatever the answer.
    QTest::addColumn<QString>("password");
    QTest::newRow("command alone") << false << false << QString();
    QTest::newRow("command bundled before a login") << true << true << QStringLiteral("admin");
    QTest::newRow("login bundled before a command") << true << false << QStringLiteral("admin");
    QTest::newRow("command bundled before a wrong login")
        << true << true << QStringLiteral("anything");
    QTest::newRow("wrong login bundled before a command")
        << true << false << QStringLiteral("anything");
}

void TestUIServer::anotherConnectionRunsNothing()
{
    QFETCH(bool, withLogin);
    QFETCH(bool, commandFirst);
    QFETCH(QString, password);
    logOn(QStringLiteral("Local_1_1"));
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_1_1"));

    QSignalSpy answered(operation.get(), &ISocketServerOperation::signalSetLogonAnswered);
    QVariantList request{record(QStringLiteral("DATA_ID_UPS_LIST"))};
    if (withLogin) {
        if (commandFirst)
            request.append(login(password));
        else
            request.prepend(login(password));
    }
    const bool guess = withLogin && password != QStringLiteral("admin");
    const size_t before = operation->replies.size();
    QElapsedTimer paced;
    paced.start();
    operation->request(QStringLiteral("Local_2_1"), request);
    // A guess is answered after the failed logins' delay, as any failed
    // login is; the right password once it has been checked, unpaced.
    QCOMPARE(operation->replies.size(), withLogin ? before : before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), before + 1, 5000);
    if (withLogin)
        QVERIFY2(guess == (paced.elapsed() >= 950), qPrintable(QString::number(paced.elapsed())));
    const FakeOperation::Reply reply = operation->replies.back();
    QCOMPARE(reply.sessionKey, QStringLiteral("Local_2_1"));
    QVERIFY(reply.disconnect);
    QCOMPARE(ups->received.size(), 0);
    // A login answered that another console is logged on is no squatter's;
    // a connection that sent none may be, and one whose password is not the
    // account's is refused as a guess.
    QCOMPARE(answered.count(), withLogin ? 1 : 0);
    if (withLogin) {
        QCOMPARE(answered.at(0).at(0).toString(), QStringLiteral("Local_2_1"));
        QCOMPARE(answered.at(0).at(1).toString(), QString());
        QCOMPARE(answered.at(0).at(2).toBool(), guess);
    }
    QList<int> expected;
    for (const QVariant &element : request)
        expected << (element.value<ExternalCommunicationDataClass>().commandClassMap().contains(
                         QStringLiteral("LOGIN_AGENT"))
                         ? -5
                         : -2);
    QCOMPARE(lastCodes(), expected);
    // The logon stays with the first console, which still works.
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_1_1"));
    QCOMPARE(QString::fromStdString(controller->currentStateName()), QStringLiteral("STATE_LOGON"));
    operation->request(QStringLiteral("Local_1_1"), {record(QStringLiteral("DATA_ID_UPS_LIST"))});
    QCOMPARE(lastCodes(), QList<int>{0});
}

// Two consoles send the right password before either check has ended: the
// first check to end logs on, the other is told that a console is logged
// on, and what the second sent after its login runs once that login has
// been answered, under the logon it made or under none.
void TestUIServer::loginsCheckedTogetherLogOnOnce()
{
    operation->request(QStringLiteral("Local_1_1"), {login()});
    operation->request(QStringLiteral("Local_2_1"), {login()});
    operation->request(QStringLiteral("Local_2_1"), {record(QStringLiteral("DATA_ID_UPS_LIST"))});
    QVERIFY2(operation->replies.empty(), "answered before the password checks");
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), size_t(3), 5000);
    std::map<QString, QList<int>> codes;
    for (const FakeOperation::Reply &reply : operation->replies)
        for (const QVariant &element : reply.list)
            codes[reply.sessionKey]
                << int(element.value<ExternalCommunicationDataClass>().getCommuError());
    const bool secondWon = server->logonConnection() == QStringLiteral("Local_2_1");
    QVERIFY2(secondWon || server->logonConnection() == QStringLiteral("Local_1_1"),
             qPrintable(server->logonConnection()));
    QCOMPARE(codes[QStringLiteral("Local_1_1")], QList<int>{secondWon ? -5 : 0});
    // In the order sent: the request after the login waited for its answer.
    QCOMPARE(codes[QStringLiteral("Local_2_1")],
             (secondWon ? QList<int>{0, 0} : QList<int>{-5, -2}));
    QCOMPARE(ups->received.size(), secondWon ? 1 : 0);
}

void TestUIServer::lastCloseLogsOutOnce()
{
    logOn(QStringLiteral("Local_1_1"));
    QCOMPARE(QString::fromStdString(controller->currentStateName()), QStringLiteral("STATE_LOGON"));
    emit operation->signalDisconnectedSock();
    QCOMPARE(QString::fromStdString(controller->currentStateName()),
             QStringLiteral("STATE_LOGOUT"));
    QVERIFY(server->logonConnection().isEmpty());
    // A new console may log on again at once.
    logOn(QStringLiteral("Local_3_1"));
    QCOMPARE(server->logonConnection(), QStringLiteral("Local_3_1"));
}

void TestUIServer::agentSearchNeedsNoLogon()
{
    // Sent to the search operation without a login before it. The fake component answers this
    // request at once, so the reply is there when the signal returns.
    const QVariant list = record(QStringLiteral("DATA_ID_AGENT_LIST_DISP"));
    QVERIFY(list.isValid());
    emit searchOperation->signalAcceptRequest(QStringLiteral("Local_9_1"), 0, {list},
                                              QHostAddress::LocalHost, QStringLiteral("Local_9_1"));
    QCOMPARE(remote->received.value(0), QStringLiteral("GET_AGENT_LIST"));
    QCOMPARE(searchOperation->replies.size(), size_t(1));
    QCOMPARE(searchOperation->replies.back().disconnect, false);
}

void TestUIServer::agentSearchIsAnsweredWhenItEnds()
{
    DataClass *search = table.dataClassMap.value(QStringLiteral("DATA_ID_AGENT_LIST_SEARCH"));
    QVERIFY(search);
    // The argument is set on the commands directly because record() fills in items and not
    // arguments. The loop changes the shared table entry before the record is made from it.
    for (CommandClass *command : search->commandMap)
        command->argument1 = QStringLiteral("192.0.2.7");
    const QVariant request = QVariant::fromValue(ExternalCommunicationDataClass(*search));
    emit searchOperation->signalAcceptRequest(QStringLiteral("Local_9_1"), 0, {request},
                                              QHostAddress::LocalHost, QStringLiteral("Local_9_1"));
    // The search names the console it is for; nothing is answered yet.
    QCOMPARE(remote->received.value(0),
             QStringLiteral("SEARCH_AGENT(\"192.0.2.7\",\"Local_9_1\")"));
    QVERIFY(searchOperation->replies.empty());

    // The report carries a whole reply as one quoted argument, so the quotes inside it are escaped
    // once for the bus text and once more for C++. What travels is \"peer\" inside the outer
    // quotes.
    const std::string report = "NOTIFY_SEARCH_AGENT(\"Local_9_1\",\"RES_SEARCH_AGENT{0}{"
                               "\\\"peer\\\",1,\\\"192.0.2.7\\\",50001}\")";
    CommunicationData reply;
    // Only the remote-agent component reports searches.
    bus->call(Address("LoginController"), Address("UIServerController"), CommunicationData(report),
              &reply);
    // The text is the same as in the next call and just the sender differs, so the -1 here comes
    // from the sender. The held request must survive this attempt.
    QCOMPARE(reply.getMessage(), std::string("RES_NOTIFY_SEARCH_AGENT{-1}"));
    QVERIFY(searchOperation->replies.empty());
    bus->call(Address("RemoteAgentController"), Address("UIServerController"),
              CommunicationData(report), &reply);
    QCOMPARE(reply.getMessage(), std::string("RES_NOTIFY_SEARCH_AGENT{0}"));
    QCOMPARE(searchOperation->replies.size(), size_t(1));
    QCOMPARE(searchOperation->replies.back().sessionKey, QStringLiteral("Local_9_1"));
    // Goes down from the reply to its first record and the SEARCH_AGENT command in it. The value()
    // calls give empty objects if a step is missing, so the item comparison below fails and
    // nothing crashes.
    const CommandClass found = searchOperation->replies.back()
                                   .list.value(0)
                                   .value<ExternalCommunicationDataClass>()
                                   .commandClassMap()
                                   .value(QStringLiteral("SEARCH_AGENT"));
    QCOMPARE(found.result.toInt(), 0);
    QCOMPARE(
        found.itemMap.value(QStringLiteral("ITEM_LOGIN_SEARCH_AGENT_RSLT_IP_ADDRESS")).toString(),
        QStringLiteral("192.0.2.7"));
    // A report for no held request changes nothing.
    bus->call(Address("RemoteAgentController"), Address("UIServerController"),
              CommunicationData(report), &reply);
    // The first accepted report used up the held request, so the identical text now finds none and
    // no second reply is sent.
    QCOMPARE(reply.getMessage(), std::string("RES_NOTIFY_SEARCH_AGENT{-1}"));
    QCOMPARE(searchOperation->replies.size(), size_t(1));
}

void TestUIServer::setComSetting_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("stored");
    // The level follows the port and the broadcast choice only when one of
    // them changes: a level set otherwise (a stand-alone agent) stays.
    QTest::newRow("unchanged") << "SET_COM_SETTING(50001,1,0,30,30)"
                               << "RES_SET_COM_SETTING{0}" << QStringList() << ""
                               << "50001,1,0";
    QTest::newRow("update interval only")
        << "SET_COM_SETTING(50001,1,0,20,30)"
        << "RES_SET_COM_SETTING{0}" << QStringList{"EVENTLOG(1061,\"\")"} << ""
        << "50001,1,0";
    QTest::newRow("broadcast off") << "SET_COM_SETTING(50001,0,0,30,30)"
                                   << "RES_SET_COM_SETTING{0}" << QStringList{"EVENTLOG(1120,\"\")"}
                                   << "SET_COMMUNICATION_LEVEL(1)"
                                   << "50001,0,0";
    QTest::newRow("port 0 and logoff")
        << "SET_COM_SETTING(0,1,0,30,45)"
        << "RES_SET_COM_SETTING{0}" << QStringList{"EVENTLOG(1024,\"\")", "EVENTLOG(1109,\"\")"}
        << "SET_COMMUNICATION_LEVEL(2)"
        << "0,1,0";
    QTest::newRow("port out of range") << "SET_COM_SETTING(70000,1,0,30,30)"
                                       << "RES_SET_COM_SETTING{-1}" << QStringList() << ""
                                       << "50001,1,0";
    QTest::newRow("logoff 0") << "SET_COM_SETTING(50001,1,0,30,0)"
                              << "RES_SET_COM_SETTING{-1}" << QStringList() << ""
                              << "50001,1,0";
    QTest::newRow("huge logoff") << "SET_COM_SETTING(50001,1,0,30,40000)"
                                 << "RES_SET_COM_SETTING{-1}" << QStringList() << ""
                                 << "50001,1,0";
    QTest::newRow("negative interval") << "SET_COM_SETTING(50001,1,0,-1,30)"
                                       << "RES_SET_COM_SETTING{-1}" << QStringList() << ""
                                       << "50001,1,0";
}

void TestUIServer::setComSetting()
{
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(QStringList, events);
    QFETCH(QString, level);
    QFETCH(QString, stored);
    QCOMPARE(QString::fromStdString(busCall(command.toStdString())), reply);
    // The fetched column named events hides the member, so the component has to be reached through
    // this.
    QCOMPARE(this->events->received, events);
    QCOMPARE(remote->received, level.isEmpty() ? QStringList() : QStringList{level});
    // Read back through the bus, so a refused command is also shown to have left the values in
    // force untouched.
    QCOMPARE(QString::fromStdString(busCall("GET_NETWORKPORT(0)")),
             QStringLiteral("RES_GET_NETWORKPORT{0}{%1}").arg(stored));
}

void TestUIServer::setComSettingWithoutFileKeepsTheValues()
{
    // The server has already loaded its settings, so the old port is known from memory. The change
    // from 50001 to 50002 still gives exactly one event, and the save must cope without the file.
    QVERIFY(QFile::remove(iniFile(SYSTEMINFO_NETWORK_SETTING_FILE_NAME)));
    QCOMPARE(QString::fromStdString(busCall("SET_COM_SETTING(50002,1,0,30,30)")),
             QStringLiteral("RES_SET_COM_SETTING{0}"));
    QCOMPARE(events->received, QStringList{"EVENTLOG(1024,\"\")"});
    QCOMPARE(QString::fromStdString(busCall("GET_NETWORKPORT(0)")),
             QStringLiteral("RES_GET_NETWORKPORT{0}{50002,1,0}"));
}

void TestUIServer::comSettingInForceWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: none
    QTest::addColumn<QString>("command");
    QTest::newRow("no file: the defaults") << QByteArray() << "SET_COM_SETTING(50001,1,0,30,30)";
    // Read as 10, the lowest the console offers.
    QTest::newRow("update interval stored below its range")
        << QByteArray("[NETWORK_SETTING]\nAGENT_PORT=50003\nIS_BROADCAST=0\n"
                      "IS_BLOCK_REMOTE_ACCESS=0\nDATA_UPDATE_TIME=5\nLOGOUT_TIME=30\n"
                      "VERSION=1.0.0\n")
        << "SET_COM_SETTING(50003,0,0,10,30)";
}

// The page's values as in force are taken without a file written, an event
// logged or the remote agent told.
void TestUIServer::comSettingInForceWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, command);
    const QString path = iniFile(SYSTEMINFO_NETWORK_SETTING_FILE_NAME);
    QVERIFY(QFile::remove(path));
    if (!file.isEmpty()) {
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
    }
    QCOMPARE(QString::fromStdString(busCall(command.toStdString())),
             QStringLiteral("RES_SET_COM_SETTING{0}"));
    QCOMPARE(events->received, QStringList());
    QCOMPARE(remote->received, QStringList());
    QFile kept(path);
    QCOMPARE(kept.exists(), !file.isEmpty());
    if (kept.open(QIODevice::ReadOnly))
        QCOMPARE(kept.readAll(), file);
}

// Values the disk refused later are not left in force: the remote agent
// hears the previous level again.
void TestUIServer::comSettingWhoseQueuedSaveFailsIsPutBack()
{
    // With the writer installed, saves are queued and the command is answered before the disk has
    // them. That opens the gap this test is about.
    IniFileWriter writer;
    writer.install();
    // A failing QCOMPARE leaves the function early, so the fault is disarmed by a destructor.
    // Being declared after the writer, this object is destroyed first, and the writer then ends
    // without the fault.
    struct Release
    {
        ~Release() { FaultyRename::arm(FaultyRename::Fault::None); }
    } release;
    const int portBefore = server->agentPort();
    // Aimed at the network settings file by name, so renames of other files still succeed.
    FaultyRename::armFor(FaultyRename::Fault::Fail,
                         QByteArray::fromStdString(SYSTEMINFO_NETWORK_SETTING_FILE_NAME));
    // Answered with 0 although the save is going to fail. At this point the new port, 0, is in
    // force.
    QCOMPARE(QString::fromStdString(busCall("SET_COM_SETTING(0,1,0,30,45)")),
             QStringLiteral("RES_SET_COM_SETTING{0}"));
    QCOMPARE(server->agentPort(), 0);
    // Level 2 belongs to the new port 0, and level 0 is the previous one sent again after the
    // failure. The extra parentheses keep the commas of the list from splitting the macro's
    // arguments.
    QTRY_COMPARE_WITH_TIMEOUT(
        remote->received, (QStringList{"SET_COMMUNICATION_LEVEL(2)", "SET_COMMUNICATION_LEVEL(0)"}),
        10000);
    QCOMPARE(server->agentPort(), portBefore);
    QCOMPARE(QString::fromStdString(busCall("GET_NETWORKPORT(0)")),
             QStringLiteral("RES_GET_NETWORKPORT{0}{50001,1,0}"));
    // The logoff time was changed to 45 by the same command, so it has to go back to 30 together
    // with the port.
    QCOMPARE(QString::fromStdString(busCall("GET_LOGON_TIMEOUT(0)")),
             QStringLiteral("RES_GET_LOGON_TIMEOUT{0}{30}"));
}

void TestUIServer::networkPortDefaultsOrFile()
{
    QCOMPARE(QString::fromStdString(busCall("SET_COM_SETTING(50005,0,1,30,30)")),
             QStringLiteral("RES_SET_COM_SETTING{0}"));
    // The argument 1 asks for the defaults and 0 for the values in force. All three values were
    // changed above, so the two answers cannot be mixed up.
    QCOMPARE(QString::fromStdString(busCall("GET_NETWORKPORT(1)")),
             QStringLiteral("RES_GET_NETWORKPORT{0}{50001,1,0}"));
    QCOMPARE(QString::fromStdString(busCall("GET_NETWORKPORT(0)")),
             QStringLiteral("RES_GET_NETWORKPORT{0}{50005,0,1}"));
    QCOMPARE(QString::fromStdString(busCall("GET_LOGON_TIMEOUT(0)")),
             QStringLiteral("RES_GET_LOGON_TIMEOUT{0}{30}"));
}

void TestUIServer::adminInfo()
{
    // A quote in a console text stays inside its field.
    const std::string set = "SET_ADMIN_INFO(\"Ann \\\"A\\\"\",\"Room 1\",\"123\")";
    QCOMPARE(QString::fromStdString(busCall(set)), QStringLiteral("RES_SET_ADMIN_INFO{0}"));
    QCOMPARE(events->received, QStringList{"EVENTLOG(1117,\"\")"});
    QCOMPARE(QString::fromStdString(busCall("GET_ADMIN_INFO")),
             QStringLiteral("RES_GET_ADMIN_INFO{0}{\"Ann \\\"A\\\"\",\"Room 1\",\"123\"}"));
    // The same values again record nothing.
    QCOMPARE(QString::fromStdString(busCall(set)), QStringLiteral("RES_SET_ADMIN_INFO{0}"));
    // The count stays at one, the event of the first change.
    QCOMPARE(events->received.size(), 1);
}

void TestUIServer::adminInfoWriteFailureIsReported()
{
    const QString file = iniFile(SYSTEMINFO_ADMIN_INFO_FILE_NAME);
    // A directory takes the place of the file, and the entry inside keeps it from being empty, so
    // a finished file cannot be renamed over it. No queued writer is installed here, so the
    // failure already shows in the command's own answer.
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file + QStringLiteral("/blocked")));
    QCOMPARE(QString::fromStdString(busCall("SET_ADMIN_INFO(\"a\",\"b\",\"c\")")),
             QStringLiteral("RES_SET_ADMIN_INFO{-1}"));
    // The event stands for a change that was made, so a save that failed logs none.
    QVERIFY(events->received.isEmpty());
}

void TestUIServer::consoleSaveIsAnsweredOnceOnTheDisk_data()
{
    // The second column is the result expected in the command's answer: 0 when the file was
    // replaced, and the NOT_SAVED code when the rename failed after the new values were already in
    // force.
    QTest::addColumn<bool>("renameFails");
    QTest::addColumn<int>("result");
    QTest::newRow("saved") << false << 0;
    QTest::newRow("not saved") << true << RefusalCodes::NOT_SAVED;
}

void TestUIServer::failedSaveAnswersTheCommandsOwnCode_data()
{
    // The first column is the answer prepared while the save was still under way, the second what
    // the console gets once that save has failed. Just the code in the first braces changes:
    // RES_SET_SCHEDULE{0}{12} keeps its {12}. The code depends on the command, because the same
    // number can mean different things in different answers.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("answered");
    // -1 would read "the store holds 50 schedules".
    QTest::newRow("schedule") << "RES_SET_SCHEDULE{0}{12}"
                              << "RES_SET_SCHEDULE{-5}{12}";
    // The failed write's own code, as when the write fails at once.
    QTest::newRow("erase schedule") << "RES_ERASE_SCHEDULE{0}"
                                    << "RES_ERASE_SCHEDULE{-1}";
    QTest::newRow("shutdown parameters") << "RES_SET_SHUTDOWN_PARAM{0}"
                                         << "RES_SET_SHUTDOWN_PARAM{-1}";
    QTest::newRow("shutdown options") << "RES_SET_SHUTDOWN_OPTION{0}"
                                      << "RES_SET_SHUTDOWN_OPTION{-1}";
    QTest::newRow("script") << "RES_SET_SCRIPT_SETTING{0}"
                            << "RES_SET_SCRIPT_SETTING{-7}";
    QTest::newRow("account") << "RES_SET_USER_PERMISSION_INFO{0}"
                             << "RES_SET_USER_PERMISSION_INFO{-7}";
    QTest::newRow("admin info") << "RES_SET_ADMIN_INFO{0}"
                                << "RES_SET_ADMIN_INFO{-7}";
    // A refusal already tells what happened.
    QTest::newRow("refused") << "RES_SET_SCHEDULE{-1}"
                             << "RES_SET_SCHEDULE{-1}";
    QTest::newRow("not a reply") << "STATE_IS_LOGOUT"
                                 << "STATE_IS_LOGOUT";
}

void TestUIServer::failedSaveAnswersTheCommandsOwnCode()
{
    QFETCH(QString, reply);
    QFETCH(QString, answered);
    // The conversion is a static function from text to text, so it is tested here without a
    // request or a disk fault.
    QCOMPARE(QString::fromStdString(UIServer::failedSaveReply(reply.toStdString())), answered);
}

void TestUIServer::consoleSaveIsAnsweredOnceOnTheDisk()
{
    QFETCH(bool, renameFails);
    QFETCH(int, result);
    IniFileWriter writer;
    writer.install();
    struct Release
    {
        ~Release()
        {
            GatedFsync::open();
            FaultyRename::arm(FaultyRename::Fault::None);
        }
    } release;
    logOn(QStringLiteral("Local_1_1"));
    QTRY_COMPARE(lastCodes(), QList<int>{0});
    const size_t before = operation->replies.size();
    const int flushes = GatedFsync::arrivals();

    GatedFsync::close();
    if (renameFails)
        FaultyRename::arm(FaultyRename::Fault::Fail);
    operation->request(QStringLiteral("Local_1_1"),
                       {record(QStringLiteral("DATA_ID_SET_ADMIN_INFO"),
                               {{QStringLiteral("ITEM_SET_ADMIN_ADMINISTRATOR"), "Ann"},
                                {QStringLiteral("ITEM_SET_ADMIN_LOCATION"), "Room 1"},
                                {QStringLiteral("ITEM_SET_ADMIN_TEL_NUMBER"), "123"}})});
    QVERIFY(GatedFsync::waitForArrivals(flushes + 1, 10000));
    // In force at once, answered only once the disk has it.
    QCOMPARE(QString::fromStdString(busCall("GET_ADMIN_INFO")),
             QStringLiteral("RES_GET_ADMIN_INFO{0}{\"Ann\",\"Room 1\",\"123\"}"));
    QCOMPARE(operation->replies.size(), before);

    GatedFsync::open();
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), before + 1, 10000);
    QCOMPARE(lastCodes(), QList<int>{0});
    const auto reply =
        operation->replies.back().list.value(0).value<ExternalCommunicationDataClass>();
    QCOMPARE(reply.commandClassMap().value(QStringLiteral("SET_ADMIN_INFO")).result.toInt(),
             result);
    QFile file(iniFile(SYSTEMINFO_ADMIN_INFO_FILE_NAME));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().contains("ADMIN_INFO=Ann\n"), !renameFails);
}

void TestUIServer::exportTwice()
{
    // The second round meets the archive of the first and must replace it without an error.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(QString::fromStdString(busCall("EXPORT_SYSTEM_INFO")),
                 QStringLiteral("RES_EXPORT_SYSTEM_INFO{0}"));
        QTest::qWait(5); // two exports within one millisecond would share a time
    }
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(archivePath()).constData(), &info), 0);
    // Group and others get no access: the archive holds the settings, which may include what the
    // live files protect.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    QProcess unzip;
    // The option -Z1 lists the bare entry names, one on each line. The line break at the end would
    // give an empty last entry, which the split drops.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archivePath()});
    QVERIFY(unzip.waitForFinished(10000));
    const QStringList entries =
        QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(entries.contains(QStringLiteral("SystemInfoNetworkSetting.ini")),
             qPrintable(entries.join(',')));
    // Entries have to be flat, since an import accepts settings files at the top level of an
    // archive and refuses those in a sub-folder.
    for (const QString &entry : entries)
        QVERIFY2(!entry.contains('/'), qPrintable(entry));
}

void TestUIServer::importRefusesBadArchives_data()
{
    // The kind picks a branch in the test function. The name "other" has no branch of its own and
    // ends in the last else, which packs a script beside a good settings file.
    QTest::addColumn<QString>("kind");
    QTest::newRow("no archive") << "none";
    QTest::newRow("files only in a sub-folder") << "subfolder";
    QTest::newRow("parent entry") << "parent";
    QTest::newRow("symlink entry") << "symlink";
    QTest::newRow("not a settings name") << "other";
    QTest::newRow("entry larger than it says") << "lying";
    QTest::newRow("entries over the total") << "total";
}

void TestUIServer::importRefusesBadArchives()
{
    QFETCH(QString, kind);
    QTemporaryDir source;
    QVERIFY(source.isValid());
    const QString dir = source.path();
    // The tree holds one file for each kind of bad entry: inner/x.ini is acceptable, while its
    // neighbours bring a sub-folder, a script and a link. From inner/sub the good file is reached
    // as "../x.ini".
    QDir().mkpath(dir + "/inner/sub");
    // Writes a tiny but well-formed INI text, so a refusal is due to the entry's name, type or
    // size and not to its content.
    auto write = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("[A]\nK=1\n") > 0;
    };
    QVERIFY(write(dir + "/inner/sub/a.ini"));
    QVERIFY(write(dir + "/inner/x.ini"));
    QVERIFY(write(dir + "/inner/run.sh"));
    QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), dir + "/inner/link.ini"));
    if (kind == "none")
        QFile::remove(archivePath());
    else if (kind == "subfolder")
        QVERIFY(zipIn(dir + "/inner", {QStringLiteral("-r"), QStringLiteral("sub")}));
    else if (kind == "parent")
        QVERIFY(zipIn(dir + "/inner/sub", {QStringLiteral("a.ini"), QStringLiteral("../x.ini")}));
    else if (kind == "symlink")
        QVERIFY(zipIn(dir + "/inner", {QStringLiteral("x.ini"), QStringLiteral("link.ini")}));
    else if (kind == "lying" || kind == "total") {
        // These archives are put together by hand, because the zip program would write true sizes
        // into the headers.
        ZipBuilder zip;
        // 32 MiB of one byte packs into a few KiB; the headers claim 100 bytes.
        if (kind == "lying")
            zip.addDeflated("x.ini", QByteArray(32 * 1024 * 1024, 'A'), 100);
        // Each of the five parts is exactly as large as one entry may be and declares its true
        // size, so none is refused on its own; together they exceed the total. For the other kind
        // the loop ends at once.
        for (int i = 0; kind == "total" && i < 5; ++i)
            zip.addDeflated("part" + QByteArray::number(i) + ".ini",
                            QByteArray(SettingsArchive::MAX_ENTRY_BYTES, 'B'),
                            quint32(SettingsArchive::MAX_ENTRY_BYTES));
        QFile archive(archivePath());
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.write(zip.build());
    } else
        QVERIFY(zipIn(dir + "/inner", {QStringLiteral("x.ini"), QStringLiteral("run.sh")}));

    // A pending import stays as it was when there is no archive, and goes
    // otherwise; nothing of a refused archive is left behind.
    QVERIFY(QDir().mkpath(importDir()));
    QVERIFY(write(importDir() + "/pending.ini"));
    // The names of the live settings files, compared again after the import to show that a refused
    // archive neither added nor removed one.
    const QStringList liveBefore = QDir(iniFile("")).entryList(QDir::Files);
    // Stopped as soon as more than the declared bytes came out.
    if (kind == "lying")
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Import entry x.ini unpacks past its 100 bytes; "
                                                "stopped at (\\d|\\d\\d|100)$"));
    QCOMPARE(QString::fromStdString(busCall("IMPORT_SYSTEM_INFO")),
             QStringLiteral("RES_IMPORT_SYSTEM_INFO{-1}"));
    // One comparison covers both outcomes: the pending file must exist when there was no archive,
    // and must be gone in all the other cases.
    QCOMPARE(QFile::exists(importDir() + "/pending.ini"), kind == "none");
    if (kind != "none")
        QVERIFY(!QFileInfo::exists(importDir()));
    QCOMPARE(QDir(iniFile("")).entryList(QDir::Files), liveBefore);
    // Looks in the parent directory for temporary folders whose names begin with ".import". Such
    // names are hidden, so without the Hidden filter they would not be listed and the check would
    // pass on nothing.
    const QStringList leftovers =
        QDir(QFileInfo(importDir()).absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : leftovers)
        QVERIFY2(!entry.startsWith(QLatin1String(".import")), qPrintable(entry));
}

void TestUIServer::importStagesTheSettings()
{
    // The port 50007 is not a default, so finding it in the staged file proves that it went from
    // the live settings through the archive.
    QCOMPARE(QString::fromStdString(busCall("SET_COM_SETTING(50007,1,0,30,30)")),
             QStringLiteral("RES_SET_COM_SETTING{0}"));
    QCOMPARE(QString::fromStdString(busCall("EXPORT_SYSTEM_INFO")),
             QStringLiteral("RES_EXPORT_SYSTEM_INFO{0}"));
    QCOMPARE(QString::fromStdString(busCall("IMPORT_SYSTEM_INFO")),
             QStringLiteral("RES_IMPORT_SYSTEM_INFO{0}"));
    // The staged copy has the same file name as the live one and differs from it by its directory
    // alone.
    QFile staged(importDir() + "/" + QString::fromStdString(SYSTEMINFO_NETWORK_SETTING_FILE_NAME));
    QVERIFY(staged.open(QIODevice::ReadOnly));
    QVERIFY(staged.readAll().contains("AGENT_PORT=50007"));
    // The running agent keeps its settings until the next start.
    QVERIFY(QFileInfo::exists(iniFile(SYSTEMINFO_NETWORK_SETTING_FILE_NAME)));
}

QTEST_GUILESS_MAIN(TestUIServer)
// An archive made by a tool of another system carries attribute bits, not a
// Unix mode, for its plain files; they are files all the same.
void TestUIServer::importTakesArchivesOfOtherSystems_data()
{
    // The system number says which kind of host made the entry, and it decides how the attributes
    // are to be read.
    QTest::addColumn<int>("system");
    QTest::addColumn<uint>("attributes");
    QTest::newRow("FAT, archive bit") << 0 << 0x20u;
    // Without one attribute bit there is nothing that says "plain file", and the entry must still
    // be accepted as one.
    QTest::newRow("FAT, no bit") << 0 << 0u;
    QTest::newRow("NTFS") << 11 << 0x20u;
    // Windows tools write host 10 for NTFS; unzip names it TOPS-20.
    QTest::newRow("NTFS as host 10") << 10 << 0x20u;
    // For Unix the mode sits in the upper 16 bits. Here 0100644 is a regular file with permissions
    // 0644, shifted left by 16.
    QTest::newRow("Unix") << 3 << (0100644u << 16);
}

void TestUIServer::importTakesArchivesOfOtherSystems()
{
    QFETCH(int, system);
    QFETCH(uint, attributes);
    ZipBuilder zip;
    // The content is the same in all the rows; they vary in the host number and the attributes, so
    // a failing row points at one of these two.
    zip.addMadeBy("SystemInfoNetworkSetting.ini", "[NETWORK_SETTING]\nAGENT_PORT=50009\n",
                  quint8(system), attributes);
    {
        // The enclosing block closes the file, so all its bytes are written out before the import
        // opens it.
        QFile archive(archivePath());
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.write(zip.build());
    }
    QCOMPARE(QString::fromStdString(busCall("IMPORT_SYSTEM_INFO")),
             QStringLiteral("RES_IMPORT_SYSTEM_INFO{0}"));
    QFile staged(importDir() + "/SystemInfoNetworkSetting.ini");
    QVERIFY(staged.open(QIODevice::ReadOnly));
    QVERIFY(staged.readAll().contains("AGENT_PORT=50009"));
}

// An export runs zip over the settings: the request is answered when zip has
// ended, with the other records of the request, and the main thread is free
// meanwhile.
QString TestUIServer::slowZipUntilReleased()
{
    // The mere existence of this file is the signal. The path is returned before the file exists,
    // and a test creates it when the export may go on.
    const QString release = root->path() + "/release";
    const QString zip = root->path() + "/slowzip";
    QFile stub(zip);
    if (!stub.open(QIODevice::WriteOnly))
        return QString();
    // The script looks for the release file every 20 ms and then becomes the real zip with the
    // same arguments. The export thus ends with a genuine archive and the usual exit code.
    stub.write(QStringLiteral("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.02; done\n"
                              "exec /usr/bin/zip \"$@\"\n")
                   .arg(release)
                   .toUtf8());
    // Closed before it is run, because the system refuses to execute a file that is still open for
    // writing.
    stub.close();
    QFile settings(iniFile("OutputLogController.ini"));
    // The script needs the execute permission to be started. On a failure here an empty path is
    // returned, which the tests check before they go on.
    if (!QFile::setPermissions(zip, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !settings.open(QIODevice::WriteOnly))
        return QString();
    // Names the script as the zip program to use. It is written before an export is requested, so
    // that the export finds it.
    settings.write(QStringLiteral("[OUTLOG_PARAM]\nZIP_PROGRAM=%1\n").arg(zip).toUtf8());
    return release;
}

void TestUIServer::longCommandIsAnsweredWhenItEnds()
{
    const QString release = slowZipUntilReleased();
    QVERIFY(!release.isEmpty());
    logOn(QStringLiteral("Local_1_1"));
    QCOMPARE(lastCodes(), QList<int>{0});
    const size_t before = operation->replies.size();

    operation->request(QStringLiteral("Local_1_1"),
                       {record(QStringLiteral("DATA_ID_EXPORT_SYSTEM_INFO")),
                        record(QStringLiteral("DATA_ID_UPS_LIST"))});
    // The other record was handled; the reply waits for the export.
    QCOMPARE(ups->received.size(), 1);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 10000);
    QCOMPARE(operation->replies.size(), before);
    QVERIFY(!QFileInfo::exists(archivePath()));

    QFile(release).open(QIODevice::WriteOnly);
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), before + 1, 30000);
    QCOMPARE(lastCodes(), (QList<int>{0, 0}));
    QCOMPARE(operation->replies.back().disconnect, false);
    QVERIFY(QFileInfo::exists(archivePath()));
}

// Exports and imports wait behind the running one up to the log jobs' cap;
// one more is refused at once. When their console goes, the waiting ones are
// dropped and only the running one ends.
void TestUIServer::settingsJobsAreCappedAndGoWithTheirConsole()
{
    const QString release = slowZipUntilReleased();
    QVERIFY(!release.isEmpty());
    logOn(QStringLiteral("Local_1_1"));
    QCOMPARE(lastCodes(), QList<int>{0});
    const size_t before = operation->replies.size();
    // One runs, four wait.
    for (int i = 0; i < 5; ++i)
        operation->request(QStringLiteral("Local_1_1"),
                           {record(i % 2 ? QStringLiteral("DATA_ID_IMPORT_SYSTEM_INFO")
                                         : QStringLiteral("DATA_ID_EXPORT_SYSTEM_INFO"))});
    QCOMPARE(operation->replies.size(), before);
    operation->request(QStringLiteral("Local_1_1"),
                       {record(QStringLiteral("DATA_ID_EXPORT_SYSTEM_INFO"))});
    QCOMPARE(operation->replies.size(), before + 1);
    const auto refused =
        operation->replies.back().list.value(0).value<ExternalCommunicationDataClass>();
    QCOMPARE(refused.commandClassMap().value("EXPORT_SYSTEM_INFO").result.toInt(), -1);

    FakeComponent logs(bus.get(), "OutputLogController",
                       [](auto &) { return std::string("RES_DROP_CONSOLE_JOBS{0}"); });
    QTest::ignoreMessage(QtWarningMsg,
                         "4 settings export/import job(s) of a closed console connection dropped");
    emit operation->connectionClosed(QStringLiteral("Local_1_1"));
    // Its log saves and PDFs go too.
    QCOMPARE(logs.received, QStringList{"DROP_CONSOLE_JOBS(\"Local_1_1\")"});
    QFile(release).open(QIODevice::WriteOnly);
    // The running export ends and answers; nothing else runs after it.
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), before + 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(archivePath()), 10000);
    logOn(QStringLiteral("Local_2_1"));
    QCOMPARE(lastCodes(), QList<int>{0});
    const size_t after = operation->replies.size();
    // A job posted now runs at once: the queue is empty.
    operation->request(QStringLiteral("Local_2_1"),
                       {record(QStringLiteral("DATA_ID_EXPORT_SYSTEM_INFO"))});
    QTRY_COMPARE_WITH_TIMEOUT(operation->replies.size(), after + 1, 30000);
    QCOMPARE(operation->replies.size(), after + 1);
}

#include "tst_uiserver.moc"
