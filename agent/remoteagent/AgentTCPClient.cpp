/*
 * Carries out the requests one agent makes of another: registering a record, fetching the agent
 * list and asking for a single record. Each request method checks isEnabled(), builds its request
 * text and hands exchange() a table of log texts and a judge function. exchange() connects,
 * completes the TLS handshake, sends, collects the reply and lets the judge examine it, which is
 * also how parsed records reach the caller's pointers. All of this blocks the calling thread, for
 * up to the connect, handshake and receive time-outs together.
 */
#include "AgentTCPClient.h"

#include "AgentRecordConverter.h"
#include "AgentTlsSetup.h"
#include "NoCertSslSocket.h"
#include "RemoteAgentLogger.h"
#include "RemoteAgentParams.h"
#include "SelfAgentRecordBuilder.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QElapsedTimer>

// The tables below fill this by position, so a field added or moved here must be changed in each
// of them.
struct AgentTCPClient::Lines
{
    const char *start;
    const char *connecting;
    // True when connecting holds a %1 for the port; arg() on a text without one makes Qt print a
    // warning.
    bool connectingWithPort;
    const char *connectError;
    const char *encrypting;
    const char *encryptError;
    const char *encryptionTime;
    const char *send; // null: the request is not logged
    const char *waiting;
    const char *timeout;
    const char *receiveError;
    const char *receiving;
    const char *received;
    const char *unexpected;
    const char *success;
};

namespace {

void log(const QString &text)
{
    RemoteAgentLogger::write(text);
}

// Tells a refused or broken handshake from an ordinary close, so that exchange() can report it as
// no connection.
bool isTlsFailure(QAbstractSocket::SocketError error)
{
    return error == QAbstractSocket::SslHandshakeFailedError ||
           error == QAbstractSocket::SslInternalError ||
           error == QAbstractSocket::SslInvalidUserDataError;
}

} // namespace

static const AgentTCPClient::Lines REGISTER_LINES = {
    "TCPClient Register Agent To : %1",
    "TCPClient Register Agent start connecting. port=%1",
    true,
    "TCPClient : Register Agent connect error.",
    "TCPClient Register Agent start encrypting.",
    "TCPClient : Register Agent encrypt error.",
    "TCPClient Register Agent encryption time : %1",
    "TCPClient Register Agent Send : %1",
    "TCPClient Register Agent wait receiving.",
    "TCPClient : Register Agent receive timeout.",
    "TCPClient : Register Agent receive error.",
    "TCPClient Register Agent start receiving.",
    "TCPClient Register Agent. Received : %1",
    "TCPClient : Register Agent message error.",
    "TCPClient : Register Agent success.",
};

static const AgentTCPClient::Lines FETCH_LINES = {
    "TCPClient Fetch Agent List To : %1",
    "TCPClient Fetch Agent List start connecting.",
    false,
    "TCPClient Fetch Agent List connect error.",
    "TCPClient Fetch Agent List start encrypting.",
    "TCPClient Fetch Agent List encrypt error.",
    "TCPClient Fetch Agent List encryption time : %1",
    nullptr,
    "TCPClient Fetch Agent List wait receiving.",
    "TCPClient Fetch Agent List receive timeout.",
    "TCPClient Fetch Agent List receive error.",
    "TCPClient Fetch Agent List start receiving.",
    "TCPClient Fetch Agent List received : %1",
    "TCPClient Fetch Agent List invalid format error",
    "TCPClient Fetch Agent List success",
};

static const AgentTCPClient::Lines SEARCH_LINES = {
    "TCPClient Search Remote Agent To : %1",
    "TCPClient Search Remote Agent start connecting.",
    false,
    "TCPClient Search Remote Agent connect error",
    "TCPClient Search Remote Agent start encrypting.",
    "TCPClient Search Remote Agent encrypt error",
    "TCPClient Search Remote Agent encryption time : %1",
    nullptr,
    "TCPClient Search Remote Agent wait receiving.",
    "TCPClient Search Remote Agent receive timeout",
    "TCPClient Search Remote Agent receive error",
    "TCPClient Search Remote Agent start receiving.",
    "TCPClient Search Remote Agent received : %1",
    "TCPClient Search Remote Agent invalid format",
    "TCPClient Search Remote Agent success",
};

AgentTCPClient::AgentTCPClient(SelfAgentRecordBuilder *builder, QObject *parent)
    : QObject(parent), m_builder(builder)
{
}

AgentTCPClient::~AgentTCPClient()
{
    qInfo() << "AgentTCPClient destructor..";
}

// The socket lives on the stack, and each return after the connection attempt aborts it first.
// judge runs once, and only when bytes arrived, so after an earlier failure the caller's output is
// untouched.
RemoteAgentError AgentTCPClient::exchange(const Lines &lines, const QString &host,
                                          const QByteArray &request,
                                          const std::function<bool(const QByteArray &)> &judge)
{
    const RemoteAgentParams &params = RemoteAgentParams::getInstance();
    log(QString::fromLatin1(lines.start).arg(host));

    QSslConfiguration configuration;
    QString error;
    if (!agentSslConfiguration(params, &configuration, &error)) {
        log(QStringLiteral("TCPClient TLS identity error : %1").arg(error));
        return REMOTE_AGENT_NO_CONNECTION;
    }
    NoCertSslSocket socket;
    socket.setSslConfiguration(configuration);

    const quint16 port = params.getTCPPort();
    log(lines.connectingWithPort ? QString::fromLatin1(lines.connecting).arg(port)
                                 : QString::fromLatin1(lines.connecting));
    socket.connectToHostEncrypted(host, port);
    // This waits for the TCP connection alone; the handshake follows by itself and has its own
    // time-out below.
    if (!socket.waitForConnected(params.getMsTimeoutConnect())) {
        log(QString::fromLatin1(lines.connectError));
        socket.abort();
        return REMOTE_AGENT_NO_CONNECTION;
    }

    log(QString::fromLatin1(lines.encrypting));
    QElapsedTimer handshake;
    handshake.start();
    if (!socket.waitForEncrypted(params.getMsTimeoutClientEncryption())) {
        log(QString::fromLatin1(lines.encryptError));
        socket.abort();
        return REMOTE_AGENT_NO_CONNECTION;
    }
    log(QString::fromLatin1(lines.encryptionTime).arg(handshake.elapsed()));

    if (lines.send)
        log(QString::fromLatin1(lines.send).arg(QString::fromUtf8(request)));
    socket.write(request);
    socket.flush();

    // The server closes the connection after its reply, which may span
    // several TLS records: read until then, or until the time-out.
    log(QString::fromLatin1(lines.waiting));
    // One deadline covers both the wait for the first byte and the reading of the rest: with 5000
    // ms and a first byte after 3000, 2000 remain.
    QDeadlineTimer deadline(params.getMsTimeoutReceive());
    // The loop goes back to waiting if a wait ends without data. The time may run out between the
    // check and the call, so at least 1 ms is passed.
    while (socket.bytesAvailable() == 0 && socket.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    // Bytes already received count even if the server has closed meanwhile. Only an empty buffer
    // is a failure, and the socket state then tells a time-out from a close.
    if (socket.bytesAvailable() == 0) {
        RemoteAgentError result = REMOTE_AGENT_RECEIVE_TIMEOUT;
        if (socket.state() == QAbstractSocket::ConnectedState) {
            log(QString::fromLatin1(lines.timeout));
        } else if (isTlsFailure(socket.error())) {
            // With TLS 1.3 the server's refusal of this agent's certificate
            // arrives only after the client's side of the handshake.
            log(QString::fromLatin1(lines.encryptError));
            result = REMOTE_AGENT_NO_CONNECTION;
        } else {
            log(QString::fromLatin1(lines.receiveError));
            result = REMOTE_AGENT_RECEIVE_ERROR;
        }
        socket.abort();
        return result;
    }

    log(QString::fromLatin1(lines.receiving));
    QByteArray reply = socket.read(MAX_REPLY_SIZE);
    // Stops at the server's close, at 1048576 bytes or at the deadline. A reply cut short by
    // either limit still goes to judge as it stands.
    while (reply.size() < MAX_REPLY_SIZE && socket.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired()) {
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        reply += socket.read(MAX_REPLY_SIZE - reply.size());
    }
    // Takes what is still buffered when the loop ends; with a full reply the size asked for is 0
    // and nothing is added.
    reply += socket.read(MAX_REPLY_SIZE - reply.size());
    // The reply is text: a zero byte ends it and whatever follows is dropped.
    const int zero = reply.indexOf('\0');
    if (zero >= 0)
        reply.truncate(zero);
    log(QString::fromLatin1(lines.received).arg(QString::fromUtf8(reply)));

    const bool expected = judge(reply);
    log(QString::fromLatin1(expected ? lines.success : lines.unexpected));
    socket.abort();
    return expected ? REMOTE_AGENT_OK : REMOTE_AGENT_UNEXPECTED_REPLY;
}

// The request is the word and the record text joined without a separator, as in
// (Register)("A",0,"h","1","()"), and only the reply (RegisterOK) counts as success.
RemoteAgentError AgentTCPClient::registerAgent(QString host, AgentRecord agent)
{
    if (!isEnabled())
        return REMOTE_AGENT_CLIENT_DISABLED;
    const QByteArray request = "(Register)" + AgentRecordConverter().toText(agent);
    return exchange(REGISTER_LINES, host, request,
                    [](const QByteArray &reply) { return reply == "(RegisterOK)"; });
}

// With agentList null the reply is still parsed, so the result tells whether it was well formed.
// finishedFetchAgentList is emitted after success and failure alike, but not when the client is
// disabled.
RemoteAgentError AgentTCPClient::fetchAgentList(QString host, QList<AgentRecord> *agentList)
{
    if (!isEnabled())
        return REMOTE_AGENT_CLIENT_DISABLED;
    const RemoteAgentError result =
        exchange(FETCH_LINES, host, "(FetchAgentList)", [agentList](const QByteArray &reply) {
            bool ok = false;
            QList<AgentRecord> records = AgentRecordConverter().toRecordList(reply, &ok);
            if (agentList)
                *agentList = records;
            return ok;
        });
    emit finishedFetchAgentList(host, result);
    return result;
}

RemoteAgentError AgentTCPClient::searchRemoteAgent(QString host, AgentRecord *agent)
{
    if (!isEnabled())
        return REMOTE_AGENT_CLIENT_DISABLED;
    return exchange(SEARCH_LINES, host, "(SearchRemoteAgent)", [agent](const QByteArray &reply) {
        bool ok = false;
        // An unreadable reply gives a default record, and *agent is overwritten with it, so
        // callers must look at the result first.
        AgentRecord record = AgentRecordConverter().toRecord(reply, &ok);
        if (agent)
            *agent = record;
        return ok;
    });
}

RemoteAgentError AgentTCPClient::registerSelfAgent(QString host)
{
    // Checked before the record is built. registerAgent() checks again, so a client disabled in
    // between still yields REMOTE_AGENT_CLIENT_DISABLED, but then the signal is emitted too.
    if (!isEnabled())
        return REMOTE_AGENT_CLIENT_DISABLED;
    log(QStringLiteral("TCPClient Register Self Agent To : %1").arg(host));
    // Off the main thread this is the copy the main thread last built.
    const AgentRecord record = m_builder ? m_builder->createAgentRecord() : AgentRecord();
    const RemoteAgentError result = registerAgent(host, record);
    if (result < 0)
        log(QStringLiteral("TCPClient Register Self Agent Failed : %1").arg(result));
    emit finishedRegisterSelfAgent(host, result);
    return result;
}
