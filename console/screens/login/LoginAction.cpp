#include "login/LoginAction.h"

#include "common/ConnectFailureReason.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ClientResultCodes.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "PasswordHash.h"
#include "RecordMetaTypes.h"
#include "TrustedAgentCertificates.h"
#include "login/LogonItems.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>

namespace {

const QString LOCAL_DATA = QStringLiteral("DATA_LOCAL_ID_AGENT_LIST");
const QString LOCAL_COMMAND = QStringLiteral("AGENT_LIST_LOCALDATA");
const QString LOGIN_ENTRY = QStringLiteral("DATA_ID_LOGIN");
const QString LOGIN_COMMAND = QStringLiteral("LOGIN_AGENT");
const QString DESTINATION = QStringLiteral("UIServerController");

// The wire's form of a password: MD5 of its UTF-8 bytes up to the first
// zero byte, in lower-case hexadecimal.
QString passwordDigest(const QString &typed)
{
    QByteArray bytes = typed.toUtf8();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(PasswordHash(bytes).getHexString());
}

} // namespace

LoginAction::LoginAction(QObject *parent) : AbstractActionObject(parent) {}

LoginAction::LoginAction(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool LoginAction::isLocalAddr(QString address)
{
    if (address.isEmpty())
        return true;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.cbegin(), own.cend(),
                       [&](const QHostAddress &one) { return one.toString() == address; });
}

bool LoginAction::execActionEvent(AbstractAppEvent *)
{
    ExternalCommClientAdpter *adapter = agentAdapter();
    CommandClass *local = commandOf(entry(LOCAL_DATA), LOCAL_COMMAND);
    DataClass *login = entry(LOGIN_ENTRY);
    CommandClass *loginCommand = commandOf(login, LOGIN_COMMAND);
    if (!adapter)
        return false;

    const QString address =
        local ? local->itemMap.value(QStringLiteral("ITEM_LOGIN_AGENT_IPADDRESS")).toString()
              : QString();
    const int port =
        local ? local->itemMap.value(QStringLiteral("ITEM_LOGIN_AGENT_PORT")).toInt() : 0;
    const QString loginId =
        loginCommand ? loginCommand->itemMap.value(QStringLiteral("ITEM_LOGIN_ID")).toString()
                     : QString();
    const QString digest = passwordDigest(
        local ? local->itemMap.value(QStringLiteral("ITEM_LOGIN_INPUT_PASS")).toString()
              : QString());
    // The typed password has served its purpose; the views must never see it.
    LogonItems::clearSecrets(dataClasses());
    LogonItems::clearRights(dataClasses());

    // A client left over from an earlier logon would answer the connect
    // with "already connected" and keep the old target.
    adapter->disconnectFromServer();
    const QString server = QLatin1String(SERVER_NAME);
    const int connected = isLocalAddr(address)
                              ? adapter->connectToServer(QString(), 0, server, TIMEOUT_MS)
                              : adapter->connectToServer(address, port, server, TIMEOUT_MS);
    // Another request is under way on the adapter: nothing was tried.
    if (connected == RETURN_ERR_COMMU_BUSY)
        return false;
    if (connected == RETURN_ERR_UNTRUSTED_CERTIFICATE) {
        // The user compares the fingerprint with the agent's own before
        // trusting it.
        const QByteArray digest =
            adapter->refusedCertificate().digest(QCryptographicHash::Sha256).toHex(':').toUpper();
        showErrDialog(QStringLiteral("29"),
                      {QString::fromLatin1(digest),
                       QDir::toNativeSeparators(TrustedAgentCertificates::folder())});
        adapter->disconnectFromServer();
        return false;
    }
    if (connected != 0) {
        // Which agent refused, and how: the address is what tells two agents
        // of one host name apart.
        const QString target =
            isLocalAddr(address) ? QCoreApplication::translate("LoginAction", "このコンピューター")
                                 : QStringLiteral("%1:%2").arg(address).arg(port);
        showErrDialog(QStringLiteral("32"), {target, connectFailureReason(connected)});
        adapter->disconnectFromServer();
        return false;
    }
    if (!loginCommand)
        return false;

    loginCommand->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = loginId;
    loginCommand->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] = digest;
    loginCommand->destination = DESTINATION;

    registerRecordMetaTypes();
    QList<QVariant> reply;
    const int sent =
        dataToUIServer(0, {QVariant::fromValue(ExternalCommunicationDataClass(*login))}, reply);
    // The digest works as the password: it stays no longer than the exchange.
    LogonItems::clearSecrets(dataClasses());
    if (sent == RETURN_ERR_COMMU_BUSY)
        return false;
    if (sent != 0) {
        showErrDialog(QStringLiteral("24"));
        adapter->disconnectFromServer();
        return false;
    }

    const bool converted =
        !reply.isEmpty() &&
        reply.first().value<ExternalCommunicationDataClass>().convertToDataClass(login) == 0;
    LogonItems::clearSecrets(dataClasses());
    const int loginResult = converted && loginCommand ? loginCommand->result.toInt() : -1;
    if (!converted || loginResult != 0) {
        failed(reply, converted ? loginResult : 0);
        return false;
    }

    if (local)
        local->itemMap[QStringLiteral("ITEM_LOGIN_SCREEN_VISIBLE")] = false;
    EventData user;
    user.value = loginCommand->itemMap.value(QStringLiteral("ITEM_LOGIN_ID")).toString();
    AbstractAppData rights(ConvertUtils().convToVariant(user));
    AppEventTransmit::sendEventToController(QLatin1String("ACT_USER_ACCESS_AUTH_UI"),
                                            AppEventNames::EVT_ID_RUN, &rights, name(),
                                            controller());
    // Without the account's rights the console would show more than the
    // agent allows. A refusal (already shown) logs off again; without a
    // reply the query has already dealt with the connection.
    const DataClass *rightsEntry = entry(QStringLiteral("DATA_ID_USER_ACCESS_AUTH_UI"));
    const CommandClass *rightsCommand =
        rightsEntry ? rightsEntry->commandMap.value(QStringLiteral("GET_USER_PERMISSION_UI_INFO"))
                    : nullptr;
    bool answered = false;
    const int rightsResult = rightsCommand ? rightsCommand->result.toInt(&answered) : -1;
    if (!answered || rightsResult != 0) {
        if (answered) {
            AbstractAppData none(ConvertUtils().convToVariant(EventData()));
            AppEventTransmit::sendEventToController(QLatin1String("ACT_LOGOFF"),
                                                    AppEventNames::EVT_ID_RUN, &none, name(),
                                                    controller());
        }
        return false;
    }
    sendEntryToMainView(AppEventNames::CMD_ID_CHANGE, QStringLiteral("SCREEN_ID_BASIC_SCREEN"));
    return false;
}

void LoginAction::failed(const QList<QVariant> &reply, int loginResult)
{
    agentAdapter()->disconnectFromServer();
    if (reply.isEmpty())
        return;
    const int code = reply.first().value<ExternalCommunicationDataClass>().getCommuError();
    if (code == ExternalCommunicationDataClass::COMMU_ERROR_STATE_SHUTDOWN) {
        showErrDialog(QStringLiteral("25"));
        return;
    }
    if (code != 0) {
        AbstractAppData payload(reply.first());
        AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                AppEventNames::EVT_ID_RUN, &payload, name(),
                                                controller());
        return;
    }
    // The agent read the request and refused the login by its result.
    if (loginResult != 0)
        showErrDialog(QStringLiteral("10"));
}
