// The console's login and logoff actions over TLS against the real agent,
// with the agent's generated certificate pinned. The console sends every
// address of its own machine over the local link, so the agent on 127.0.0.1
// is named by its IPv4-mapped IPv6 form, which only TLS reaches.

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "ActionController.h"
#include "AppActionFactory.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConsoleSession.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "InterfaceAppController.h"
#include "RecordMetaTypes.h"
#include "TrustedAgentCertificates.h"

#include <QtTest>

#include <memory>

using namespace AppEventNames;

namespace {

const QString MAPPED_LOOPBACK = QStringLiteral("::ffff:127.0.0.1");

// The real registry's actions; what reaches the view, or an action built
// elsewhere, is recorded as "target/id(detail)".
class Controller : public ActionController
{
public:
    using ActionController::ActionController;

protected:
    bool toView(AbstractAppEvent *app) override
    {
        const QString target = app->targetName();
        const QVariant data = app->appData() ? app->appData()->getData() : QVariant();
        QString detail;
        if (data.canConvert<DataClass>()) {
            detail = ConvertUtils().convToDataClass(data).id;
        } else if (data.canConvert<EventData>()) {
            const EventData sent = ConvertUtils().convToEventData(data);
            detail = sent.value.isEmpty() ? sent.target : sent.value;
            if (!sent.value.isEmpty() && !sent.target.isEmpty())
                arguments = sent.target.split(AbstractActionObject::kArgumentSeparator);
        }
        log << target + "/" + QString(app->eventId()) + "(" + detail + ")";
        return target == VIEW_MAIN;
    }

public:
    QStringList log;
    // The arguments of the last message that had some.
    QStringList arguments;
};

} // namespace

class tst_LogonOverTls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logOnAndOff();
    void wrongPassword();
    void untrustedAgent();

private:
    bool run(const char *action);
    void typeLogin(const QString &password);

    std::unique_ptr<ConsoleSession> session;
    DataClassController table;
    std::unique_ptr<ExternalCommClientAdpter> logon;
    std::unique_ptr<ExternalCommClientAdpter> search;
    std::unique_ptr<Controller> controller;
};

void tst_LogonOverTls::initTestCase()
{
    registerRecordMetaTypes();
    table.init();
    session = std::make_unique<ConsoleSession>(QString());
    QVERIFY2(session->startAgent(), qPrintable(session->lastError()));
}

void tst_LogonOverTls::init()
{
    logon = std::make_unique<ExternalCommClientAdpter>();
    search = std::make_unique<ExternalCommClientAdpter>();
    controller = std::make_unique<Controller>(
        new AppActionFactory(&table, logon.get(), search.get(), nullptr));
}

void tst_LogonOverTls::cleanup()
{
    controller.reset();
    logon.reset();
    search.reset();
}

bool tst_LogonOverTls::run(const char *action)
{
    AbstractAppData payload{QVariant()};
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("test"), controller.get());
}

void tst_LogonOverTls::typeLogin(const QString &password)
{
    CommandClass *local = table.dataClassMap.value("DATA_LOCAL_ID_AGENT_LIST")
                              ->commandMap.value("AGENT_LIST_LOCALDATA");
    local->itemMap["ITEM_LOGIN_AGENT_IPADDRESS"] = MAPPED_LOOPBACK;
    local->itemMap["ITEM_LOGIN_AGENT_PORT"] = session->agentPort();
    local->itemMap["ITEM_LOGIN_INPUT_PASS"] = password;
    table.dataClassMap.value("DATA_ID_LOGIN")
        ->commandMap.value("LOGIN_AGENT")
        ->itemMap["ITEM_LOGIN_ID"] = "Admin";
}

void tst_LogonOverTls::logOnAndOff()
{
    typeLogin("admin");
    run("ACT_LOGIN");
    // The account's rights are read before the basic screen shows.
    QCOMPARE(controller->log,
             (QStringList{"VIEW_MAIN/CMD_ID_ITEM(SCREEN_ID_USER_ACCESS_RIGHTS_SETTING)",
                          "VIEW_MAIN/CMD_ID_CHANGE(SCREEN_ID_BASIC_SCREEN)"}));
    QCOMPARE(table.getDataClassVar("ITEM_USER_ACCESS_AUTH").toInt(), 0);
    QCOMPARE(table.getDataClassVar("ITEM_USER_ACCESS_ACCOUNT_TYPE").toInt(), 0);
    // A request of the logon goes over the same TLS connection.
    controller->log.clear();
    DataClass *upsList = table.dataClassMap.value("DATA_ID_UPS_LIST");
    QTRY_VERIFY_WITH_TIMEOUT(
        controller->action("ACT_LOGIN")->updateUPSList() &&
            !upsList->commandMap.value("GET_UPS_LIST")->listMap.value("ITEM_UPS_LIST").isEmpty(),
        20000);
    QCOMPARE(controller->log, QStringList());

    // Its result is the agent list action's, which the test stands in for.
    run("ACT_LOGOFF");
    QCOMPARE(controller->log, (QStringList{"VIEW_MAIN/CMD_ID_SCREEN_TRANSLATE()",
                                           "ACT_SOCKET/EVT_ID_RUN(SCREEN_ID_AGENT_LIST)"}));
}

void tst_LogonOverTls::wrongPassword()
{
    typeLogin("wrong");
    run("ACT_LOGIN");
    QCOMPARE(controller->log, (QStringList{"VIEW_MAIN/CMD_ID_CHANGE(SCREEN_ID_AGENT_LIST)",
                                           "VIEW_MAIN/CMD_ID_ERRORPOPUP(10)"}));
}

// The refusal names the certificate by the fingerprint openssl gives for it,
// and the folder that would make the console trust it.
void tst_LogonOverTls::untrustedAgent()
{
    const QString pinned = TrustedAgentCertificates::folder() + QStringLiteral("/agent.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                   QStringLiteral("-sha256"), QStringLiteral("-in"), pinned});
    QVERIFY(openssl.waitForFinished(10000));
    QCOMPARE(openssl.exitCode(), 0);
    const QString printed = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
    const QString fingerprint = printed.section(QLatin1Char('='), 1);
    QVERIFY2(fingerprint.count(QLatin1Char(':')) == 31, qPrintable(printed));

    QVERIFY(QFile::rename(pinned, pinned + ".off"));
    typeLogin("admin");
    run("ACT_LOGIN");
    QVERIFY(QFile::rename(pinned + ".off", pinned));
    QCOMPARE(controller->log, QStringList{"VIEW_MAIN/CMD_ID_ERRORPOPUP(29)"});
    QCOMPARE(
        controller->arguments,
        (QStringList{fingerprint, QDir::toNativeSeparators(TrustedAgentCertificates::folder())}));
    // Trusted again, the next login goes through.
    controller->log.clear();
    typeLogin("admin");
    run("ACT_LOGIN");
    QCOMPARE(controller->log.value(1),
             QStringLiteral("VIEW_MAIN/CMD_ID_CHANGE(SCREEN_ID_BASIC_SCREEN)"));
}

QTEST_GUILESS_MAIN(tst_LogonOverTls)
#include "tst_logonovertls.moc"
