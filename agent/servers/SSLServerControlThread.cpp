/*
 * Accepts TLS console connections, decides which of them get a place, and serves each admitted one
 * in an SSLServerCommuThread. A handle passes from the listener through m_pendingHandles and a
 * posted event to customEvent, which starts it, parks it in m_waiting or closes it; serveWaiting
 * tries the parked ones again. Requests go up under a session key, which leads the reply back to
 * its connection. m_mapMutex covers changes to the connections, sessions and waiting handles,
 * m_serverMutex the listener. The address and the certificate must be set before connections come;
 * run() ends by joining every connection thread.
 */
#include "SSLServerControlThread.h"
#include "RegularFile.h"

#include "SSLServer.h"
#include "SSLServerCommuThread.h"
#include "ServerIdentity.h"
#include "UIServerLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using serverlog::logMessage;

constexpr int ACCEPT_RETRY_MS = 100;

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A FIFO or device at the path reads as a missing file, without a wait.
QByteArray readAll(const QString &path)
{
    const int fd = openRegularFile(QFile::encodeName(path).constData());
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // QFile takes over the descriptor only when open() succeeds, so after a failed open it is
        // still ours to close. The caller sees an empty array either way.
        if (fd >= 0)
            ::close(fd);
        return QByteArray();
    }
    return file.readAll();
}

// Only the last few seconds matter; a wide flood leaves no more.
void forgetBefore(std::map<QString, qint64> *times, qint64 before)
{
    // Up to 4096 entries stay whatever their age, so an entry's presence does not mean that it is
    // recent; a reader for whom age matters compares the time itself.
    if (times->size() <= 4096)
        return;
    for (auto it = times->begin(); it != times->end();)
        it = it->second < before ? times->erase(it) : ++it;
}

} // namespace

SSLServerControlThread::SSLServerControlThread(QObject *parent)
    : QThread(parent), m_threadID(UIServerLog::threadIdText()),
      m_settings(SSLServerSettings::defaults())
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    setObjectName(QStringLiteral("ConsoleTLS"));
    // Queued signals copy their arguments by type name, and signalAcceptRequest carries a
    // QHostAddress across threads.
    qRegisterMetaType<QHostAddress>("QHostAddress");
}

SSLServerControlThread::~SSLServerControlThread()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // A QThread must not be destroyed while it runs. execAbort() tells the connections to stop,
    // quit() ends the event loop, and wait() returns once run() has released everything through
    // deleteSSLControl().
    if (isRunning()) {
        execAbort();
        quit();
        wait();
    }
}

void SSLServerControlThread::setServerInfo(int port, const QHostAddress &address)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    m_port = port;
    m_address = address;
    logMessage(Q_FUNC_INFO, QStringLiteral("port %1 address %2").arg(port).arg(address.toString()));
}

bool SSLServerControlThread::initSSL()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // After a success, further calls keep the loaded pair; after a failure m_initDone stays false,
    // so a later call reads the files again.
    if (m_initDone)
        return true;
    ServerIdentity::ensureSelfSigned(m_settings.certificatePath, m_settings.privateKeyPath);

    const QList<QSslCertificate> certificates =
        QSslCertificate::fromData(readAll(m_settings.certificatePath), QSsl::Pem);
    // Only the first certificate of the PEM file is used; an empty or unreadable file gives a null
    // one, which fails the test below.
    m_certificate = certificates.isEmpty() ? QSslCertificate() : certificates.first();
    QByteArray keyData = readAll(m_settings.privateKeyPath);
    // The key is parsed as RSA, so a PEM file with a key of another kind gives a null key and
    // initSSL returns false.
    m_key = QSslKey(keyData, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    // The PEM text is overwritten as soon as it is parsed, so that this buffer does not leave the
    // private key in freed memory.
    keyData.fill('\0');

    qInfo().noquote() << "SSLCert isNull=" + boolText(m_certificate.isNull());
    qInfo().noquote() << "SSLKey  isNull=" + boolText(m_key.isNull());
    m_initDone = !m_certificate.isNull() && !m_key.isNull();
    logMessage(Q_FUNC_INFO, QStringLiteral("initSSL m_initDone=") + boolText(m_initDone));
    // At every start, at a level the default log mask keeps, so that the
    // administrator can always compare it with what a console shows.
    if (m_initDone)
        qWarning().noquote() << "TLS console server certificate" << m_settings.certificatePath
                             << "SHA-256 fingerprint"
                             << ServerIdentity::sha256Fingerprint(m_certificate);
    else
        qWarning().noquote() << "TLS console server: no usable certificate and key in"
                             << m_settings.certificatePath << m_settings.privateKeyPath;
    return m_initDone;
}

void SSLServerControlThread::run()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // Without a listener there is nothing to wait for, so a failed start skips the event loop and
    // the thread ends.
    if (startServer())
        exec();
    // The listener and the connection threads belong to this thread; they
    // are released before it ends.
    deleteSSLControl();
}

bool SSLServerControlThread::startServer()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    QMutexLocker locker(&m_serverMutex);
    m_sslServer = new SSLServer;
    // A port below 1 leaves the server off without an error line; one above 65535 is logged, since
    // the cast to quint16 below would otherwise turn 65537 into port 1. Each failure path resets
    // m_sslServer to null, which the other methods read as "no listener".
    if (m_port < 1 || m_port > 65535) {
        if (m_port > 65535)
            logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] port %1 is out of range").arg(m_port));
        delete m_sslServer;
        m_sslServer = nullptr;
        return false;
    }
    if (!m_sslServer->listen(m_address, quint16(m_port))) {
        const QString error = m_sslServer->errorString();
        qWarning().noquote() << QStringLiteral("TCP Server listen error : %1").arg(error);
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] TCP Server listen error %1").arg(error));
        delete m_sslServer;
        m_sslServer = nullptr;
        return false;
    }
    qInfo().noquote() << "TCP Server listen OK.";
    qInfo().noquote() << QStringLiteral("    --> Address = %1").arg(m_address.toString());
    qInfo().noquote() << QStringLiteral("    --> Port    = %1").arg(m_port);
    logMessage(Q_FUNC_INFO, QStringLiteral("TCP Server listen OK."));
    logMessage(Q_FUNC_INFO, QStringLiteral("- Address %1").arg(m_address.toString()));
    logMessage(Q_FUNC_INFO, QStringLiteral("- port %1").arg(m_port));
    // The direct connection runs acceptNewConnection inside the listener's signal, on whatever
    // thread emits it; that method therefore only queues the handle under the mutex and posts an
    // event.
    connect(m_sslServer, &SSLServer::signalAcceptNewConnection, this,
            &SSLServerControlThread::acceptNewConnection, Qt::DirectConnection);
    // Turns come only while a connection waits for one (holdForTurn starts
    // the timer, serveWaiting stops it): an idle server never wakes.
    m_turns = new QTimer(m_sslServer);
    m_turns->setInterval(WAITING_TURN_MS);
    connect(m_turns, &QTimer::timeout, this, &SSLServerControlThread::serveWaiting);
    // A failed accept (out of descriptors, say) pauses the listener; it
    // takes peers again a little later instead of never.
    SSLServer *server = m_sslServer;
    connect(server, &QTcpServer::acceptError, server, [server](QAbstractSocket::SocketError) {
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("[ERROR] accept failed: %1").arg(server->errorString()));
        // The server is the context of the timer, so a retry still due when the listener is
        // deleted is dropped with it.
        QTimer::singleShot(ACCEPT_RETRY_MS, server, [server] { server->resumeAccepting(); });
    });
    return true;
}

bool SSLServerControlThread::isListening()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    QMutexLocker locker(&m_serverMutex);
    return m_sslServer && m_sslServer->isListening();
}

void SSLServerControlThread::acceptNewConnection(int handle)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    {
        QMutexLocker locker(&m_mapMutex);
        // The handle is queued before its event is posted, so that the event finds it. The event
        // itself carries nothing: customEvent takes one handle from the front for each event,
        // which keeps the order of arrival.
        m_pendingHandles.enqueue(handle);
    }
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EVENT_NEW_CONNECTION)));
}

void SSLServerControlThread::refuseHandle(int handle)
{
    // The socket object exists only to close the descriptor: once it has adopted the handle,
    // abort() drops the connection without waiting for data or a TLS handshake.
    QTcpSocket socket;
    if (socket.setSocketDescriptor(handle))
        socket.abort();
}

bool SSLServerControlThread::isKnown(const ConnectionSource &source) const
{
    // Known sources may use the quarter of the places kept in reserve, and their connections do
    // not count towards pressure.
    return source.isPrivileged() || m_penalties.isKnown(source.key());
}

QString SSLServerControlThread::accountOf(const ConnectionSource &source) const
{
    const QString account = m_penalties.accountOf(source.key());
    // The prefix keeps the two kinds of name apart, so that an account called the same as some
    // source key is not counted together with that source.
    return account.isEmpty() ? source.key() : QStringLiteral("account ") + account;
}

int SSLServerControlThread::accountHolds(const ConnectionSource &source) const
{
    const QString account = accountOf(source);
    int holds = 0;
    // Connections are summed over all sources that resolve to the same account, so several
    // addresses of one account share one allowance. Those that hold the logon are left out.
    for (const SSLServerCommuThread *other : qAsConst(m_commuThreads))
        holds += other && !other->m_loggedOn.load() && accountOf(other->source()) == account;
    return holds;
}

// Picks the connection that would give up its place for source, or null. Candidates are grouped by
// source, and the source with the most candidates loses its oldest one. With three candidates from
// A and one from B, a caller with one connection gets A's oldest. The caller holds m_mapMutex,
// which keeps the returned pointer in the map.
SSLServerCommuThread *SSLServerControlThread::displaceable(const ConnectionSource &source,
                                                           int sameSource, bool newcomer) const
{
    // The silent connections of each source, long enough past their accept
    // for a console to have sent its logon, and those that have had their
    // answer without a logon (a wrong password, another console's logon):
    // a peer that talks keeps no more of a place than one that is silent.
    const qint64 now = SSLServerCommuThread::nowMs();
    std::map<QString, std::pair<int, SSLServerCommuThread *>> silent;
    for (SSLServerCommuThread *other : qAsConst(m_commuThreads)) {
        // A deadline already past means the connection is on its way out, perhaps through
        // giveUpPlace; skipping it keeps one place from being given to two callers.
        if (!other || other->m_loggedOn.load() || other->m_stop.load() ||
            other->m_preLogonUntilMs.load() <= now)
            continue;
        // A newcomer's has the time any connection has under pressure,
        // unless a newcomer wants it: at a flood's start its sources are
        // newcomers too.
        if (other->m_newcomer && !newcomer && !other->m_logonAnswered &&
            now - other->m_acceptedAtMs < PRELOGON_UNDER_PRESSURE_MS)
            continue;
        const bool isSilent = !other->m_requestSeen.load() &&
                              now - other->m_acceptedAtMs >= SILENT_BEFORE_DISPLACED_MS;
        // A logon still waiting for its password check as long after the
        // accept holds its place no better than silence: its check goes
        // with it, unrun.
        const bool awaitingCheck = other->m_requestSeen.load() && !other->m_logonAnswered &&
                                   !other->m_answeredWithoutLogon &&
                                   now - other->m_acceptedAtMs >= SILENT_BEFORE_DISPLACED_MS;
        if (!isSilent && !awaitingCheck && !other->m_logonAnswered &&
            !other->m_answeredWithoutLogon)
            continue;
        auto &entry = silent[other->source().key()];
        ++entry.first;
        // The first candidate of a source finds a null pointer in its fresh entry and is taken as
        // it is; later ones replace it only when accepted earlier.
        if (!entry.second || other->m_acceptedAtMs < entry.second->m_acceptedAtMs)
            entry.second = other;
    }
    SSLServerCommuThread *victim = nullptr;
    int most = 0;
    for (const auto &entry : silent) {
        const auto &[count, oldest] = entry.second;
        // Each group counts at least 1 while most starts at 0, so the first group sets victim
        // before the tie test can read it. Between equal groups the older connection loses.
        if (count > most || (count == most && oldest->m_acceptedAtMs < victim->m_acceptedAtMs)) {
            most = count;
            victim = oldest;
        }
    }
    // A source takes no place from one that holds fewer, save its own.
    if (!victim || (victim->source().key() != source.key() && most < sameSource))
        return nullptr;
    // The test above sets the holder's candidates against everything the caller's source has open:
    // a source with three connections takes nothing from one with two candidates, but does from
    // one with three.
    return victim;
}

// Decides on a place without changing anything; the caller holds m_mapMutex and acts on the
// result. A penalised source is turned away before any counting, with its own flag, so that the
// caller may let it wait for probation. Otherwise displaced, when set, names the connection that
// must be told to go before the new one starts.
SSLServerControlThread::Admission SSLServerControlThread::admits(const ConnectionSource &source,
                                                                 QString *why, bool newcomer) const
{
    Admission admission;
    const qint64 penalty = m_penalties.refusedForMs(source.key());
    if (penalty > 0) {
        *why = QStringLiteral("refused for %1 s more").arg((penalty + 999) / 1000);
        admission.penalised = true;
        return admission;
    }
    const int open = m_commuThreads.size();
    int sameSource = 0;
    bool known = isKnown(source);
    for (const SSLServerCommuThread *other : qAsConst(m_commuThreads)) {
        if (other->source().key() == source.key()) {
            ++sameSource;
            // One logged-on connection vouches for the whole source here, even when the penalty
            // record does not know it.
            known = known || other->m_loggedOn.load();
        }
    }
    // The lower bound of 1 keeps a limit under 4 from giving a share of zero, with which no source
    // could ever pass the per-source test.
    const int share = std::max(1, m_settings.maxConnections / 4);
    *why = QStringLiteral("%1 open, %2 from that source (at most %3, a quarter per source, a "
                          "quarter kept for sources that logged on)")
               .arg(open)
               .arg(sameSource)
               .arg(m_settings.maxConnections);
    // Places that churning sources free go to a waiting newcomer first.
    const bool yields = !newcomer && !known && newcomersWait();
    if (yields)
        *why += QStringLiteral("; a newcomer waits for the next place");
    // With a limit of 40 the share is 10. Any source with fewer than 10 connections gets in while
    // fewer than 30 are open, unless it has to yield to a newcomer. From 30 to 39 only known
    // sources do, and only while their account holds fewer than 5 connections without a logon.
    admission.admitted = open < m_settings.maxConnections && sameSource < share &&
                         (open < m_settings.maxConnections - share
                              ? !yields
                              : known && accountHolds(source) < std::max(1, share / 2));
    if (!admission.admitted && !yields) {
        // A full server gives the place of the oldest silent connection of
        // the source that holds the most, so that squatting costs the
        // squatter and a console that logs on at once gets in.
        admission.displaced = displaceable(source, sameSource, newcomer);
        // The displaced connection stays in m_commuThreads until its thread has ended, so the map
        // can for a moment hold more entries than the limit.
        admission.admitted = admission.displaced != nullptr;
    }
    return admission;
}

// A newcomer has no penalty, no open connection and either a good ending behind it or no recent
// connection at all. The order of the tests matters: the one on m_newcomerSinceMs comes before
// m_wellEnded, so that even a source that ended well cannot stay a newcomer forever by trying
// again and again.
bool SSLServerControlThread::isNewcomer(const ConnectionSource &source) const
{
    if (m_penalties.refusedForMs(source.key()) > 0)
        return false;
    for (const SSLServerCommuThread *thread : qAsConst(m_commuThreads))
        if (thread && thread->source().key() == source.key())
            return false;
    const qint64 now = SSLServerCommuThread::nowMs();
    const auto since = m_newcomerSinceMs.find(source.key());
    // The window opens at the first refusal. Once NEWCOMER_QUIET_MS has passed, the next attempt
    // is an ordinary one; customEvent then notes it as connected, which clears this mark and
    // starts a new quiet period.
    if (since != m_newcomerSinceMs.end() && now - since->second >= NEWCOMER_QUIET_MS)
        return false;
    if (m_wellEnded.count(source.key()) > 0)
        return true;
    const auto last = m_lastConnectedMs.find(source.key());
    // A source not seen before counts as quiet, the same as one whose last connection lies far
    // enough back.
    return last == m_lastConnectedMs.end() || now - last->second >= NEWCOMER_QUIET_MS;
}

void SSLServerControlThread::noteConnected(const ConnectionSource &source)
{
    const qint64 now = SSLServerCommuThread::nowMs();
    forgetBefore(&m_lastConnectedMs, now - NEWCOMER_QUIET_MS);
    m_lastConnectedMs[source.key()] = now;
    // The refusal window goes too; left in place, its old start would deny the source newcomer
    // standing after the next quiet period.
    m_newcomerSinceMs.erase(source.key());
}

void SSLServerControlThread::noteNewcomerRefused(const ConnectionSource &source)
{
    const qint64 now = SSLServerCommuThread::nowMs();
    // Marks are kept for twice the window because an expired one still has work to do: dropped at
    // the end of its window, it would make the source a newcomer again at once.
    forgetBefore(&m_newcomerSinceMs, now - 2 * NEWCOMER_QUIET_MS);
    // emplace leaves an existing time alone, so repeated tries do not extend the window; assigning
    // here would move its start with every refusal.
    m_newcomerSinceMs.emplace(source.key(), now);
}

bool SSLServerControlThread::newcomersWait() const
{
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                       [](const Waiting &waiting) { return waiting.newcomer; });
}

bool SSLServerControlThread::underPressure() const
{
    const int share = std::max(1, m_settings.maxConnections / 4);
    int unknown = 0;
    for (const SSLServerCommuThread *thread : qAsConst(m_commuThreads))
        unknown += thread && !thread->m_loggedOn.load() && !isKnown(thread->source()) ? 1 : 0;
    // With a limit of 40 pressure starts at 30 connections without a logon from unknown sources,
    // which is the point where those sources run out of ordinary places.
    return unknown >= m_settings.maxConnections - share;
}

void SSLServerControlThread::shortenUnderPressure()
{
    // Under pressure every connection without a logon has a few seconds
    // from its accept to send one.
    if (!underPressure())
        return;
    // The smaller of the two times applies, so pressure never gives a connection longer than its
    // normal request time-out.
    const int limit = std::min(m_settings.requestTimeoutMs, PRELOGON_UNDER_PRESSURE_MS);
    for (SSLServerCommuThread *thread : qAsConst(m_commuThreads)) {
        if (!thread || thread->m_loggedOn.load())
            continue;
        const qint64 until = thread->m_acceptedAtMs + limit;
        // A deadline is only ever brought forward: a shorter one, set by probation or by
        // giveUpPlace, stays. As the limit counts from the accept, an older connection may find
        // its time already over and ends at its next wait step.
        if (until < thread->m_preLogonUntilMs.load())
            thread->m_preLogonUntilMs.store(until);
    }
}

void SSLServerControlThread::penalise(const ConnectionSource &source)
{
    // Each call counts one bad ending; a period of 0 means that the source is not refused for it,
    // and nothing is logged.
    const qint64 period = m_penalties.endedWithoutLogon(source.key());
    if (period > 0)
        qWarning("TLS console server: %s refused for %lld s: its connections end without a logon",
                 qUtf8Printable(source.key()), period / 1000);
}

void SSLServerControlThread::logRefusal(const ConnectionSource &source, const QString &why)
{
    ++m_refusalsUnlogged;
    // At most one line a second, with the rest counted. If 50 refusals come within a second, the
    // first is logged alone, and the next one after that second reports 50: the 49 held back and
    // itself. The timer is invalid until its first start, so the first refusal is logged at once.
    if (m_refusalLogged.isValid() && m_refusalLogged.elapsed() < 1000)
        return;
    qWarning("TLS console server: %d connection(s) refused, the last from %s: %s",
             m_refusalsUnlogged, qUtf8Printable(source.key()), qUtf8Printable(why));
    m_refusalsUnlogged = 0;
    m_refusalLogged.start();
}

void SSLServerControlThread::customEvent(QEvent *event)
{
    if (event->type() != QEvent::Type(EVENT_NEW_CONNECTION))
        return;
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    int handle;
    {
        QMutexLocker locker(&m_mapMutex);
        // deleteSSLControl may have emptied the queue after the event was posted.
        if (m_pendingHandles.isEmpty())
            return;
        handle = m_pendingHandles.dequeue();
    }
    if (handle <= 0)
        return;
    const ConnectionSource source = ConnectionSource::ofSocket(handle);
    QString why;
    bool admitted = false;
    bool waits = false;
    bool newcomer = false;
    {
        // Standing, admission and the note of the attempt share one lock, so that the counts stay
        // true and the displaced connection stays in the map until it has been told. isNewcomer
        // comes before noteConnected, which would otherwise make every source look recently seen.
        QMutexLocker locker(&m_mapMutex);
        newcomer = isNewcomer(source);
        const Admission admission = admits(source, &why, newcomer);
        // Once the abort has begun nothing is started or parked; the handle falls through to the
        // refusal below, which then leaves out the warning.
        admitted = admission.admitted && !m_aborting.load();
        if (admitted)
            giveUpPlace(admission.displaced, source);
        else if (admission.penalised && !m_aborting.load())
            waits = holdForTurn(handle, source);
        else if (newcomer && !m_aborting.load())
            waits = holdNewcomer(handle, source);
        // A newcomer's connection that waits, or finds too many newcomers
        // waiting, leaves it a newcomer: a place is still its own when the
        // console tries again, for a while.
        if (!newcomer || admitted)
            noteConnected(source);
        else if (!waits)
            noteNewcomerRefused(source);
    }
    // The handle now belongs to m_waiting; serveWaiting or deleteSSLControl starts or closes it.
    if (waits)
        return;
    if (!admitted) {
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("[ERROR] connection of %1 refused: %2").arg(source.key(), why));
        refuseHandle(handle);
        if (!m_aborting.load())
            logRefusal(source, why);
        return;
    }
    // Called with the lock released, because startConnection takes m_mapMutex itself and may have
    // to join an old thread.
    startConnection(handle, source, false, newcomer);
}

void SSLServerControlThread::giveUpPlace(SSLServerCommuThread *displaced,
                                         const ConnectionSource &source)
{
    if (!displaced)
        return;
    // It ends at its next wait step, and counts against its source.
    displaced->m_preLogonUntilMs.store(0);
    logMessage(Q_FUNC_INFO, QStringLiteral("connection of %1 gives its place to one of %2")
                                .arg(displaced->source().key(), source.key()));
}

bool SSLServerControlThread::holdForTurn(int handle, const ConnectionSource &source)
{
    int sameSource = 0;
    // Here every waiting connection of the source counts, whereas holdNewcomer counts only those
    // parked as newcomers. A false result leaves the handle with the caller, who closes it.
    for (const Waiting &waiting : m_waiting)
        sameSource += waiting.source.key() == source.key() ? 1 : 0;
    if (int(m_waiting.size()) >= WAITING_MAX || sameSource >= WAITING_PER_SOURCE)
        return false;
    m_waiting.push_back({handle, source, SSLServerCommuThread::nowMs()});
    if (m_turns && !m_turns->isActive())
        m_turns->start();
    return true;
}

bool SSLServerControlThread::holdNewcomer(int handle, const ConnectionSource &source)
{
    int newcomers = 0;
    int sameSource = 0;
    for (const Waiting &waiting : m_waiting) {
        newcomers += waiting.newcomer ? 1 : 0;
        sameSource += waiting.newcomer && waiting.source.key() == source.key() ? 1 : 0;
    }
    // Newcomers have a limit of their own within WAITING_MAX, so that they cannot fill all the
    // waiting places, and a smaller group cannot be crowded out by one source.
    if (int(m_waiting.size()) >= WAITING_MAX || newcomers >= NEWCOMERS_WAITING_MAX ||
        sameSource >= NEWCOMER_WAITING_PER_SOURCE)
        return false;
    m_waiting.push_back({handle, source, SSLServerCommuThread::nowMs(), true});
    if (m_turns && !m_turns->isActive())
        m_turns->start();
    return true;
}

// Starts at most one waiting connection a call and comes back through the event loop for the next.
// Besides the timer, every connection that ends triggers it, so a freed place need not wait for
// the next turn. Entries that cannot be served stay in the list in their order.
void SSLServerControlThread::serveWaiting()
{
    if (m_aborting.load() || !m_sslServer)
        return;
    const qint64 now = SSLServerCommuThread::nowMs();
    const int share = std::max(1, m_settings.maxConnections / 4);
    std::vector<std::pair<Waiting, bool>> served;
    {
        QMutexLocker locker(&m_mapMutex);
        std::map<QString, int> onProbation;
        // The running probations are counted afresh each time; nothing has to be kept in step when
        // one of them ends.
        for (const SSLServerCommuThread *thread : qAsConst(m_commuThreads))
            if (thread && thread->m_onProbation)
                ++onProbation[thread->source().key()];
        // Newcomers first, then the others in the order they came.
        for (const bool newcomers : {true, false}) {
            // served ends the inner loop and keeps the second pass from running once the
            // newcomers' pass has found one.
            for (auto it = m_waiting.begin(); served.empty() && it != m_waiting.end();) {
                // Age is tested before the kind, so either pass closes an expired handle it comes
                // across, whichever group it belongs to. Nobody else holds the handle, so it has
                // to be closed before its entry goes.
                if (now - it->sinceMs >= m_settings.handshakeTimeoutMs) {
                    refuseHandle(it->handle);
                    it = m_waiting.erase(it);
                    continue;
                }
                if (it->newcomer != newcomers) {
                    ++it;
                    continue;
                }
                QString why;
                const Admission admission = admits(it->source, &why, it->newcomer);
                const qint64 refusedSince = m_penalties.refusedSinceMs(it->source.key());
                // In turn, while free places are not the reserve's nor a
                // newcomer's: now and then (after the first second of a
                // period) a few of its connections have a short time to
                // send their logon.
                const bool probation = admission.penalised &&
                                       refusedSince >= SourcePenalties::FIRST_MS &&
                                       onProbation[it->source.key()] < share && !newcomersWait() &&
                                       m_commuThreads.size() < m_settings.maxConnections - share;
                // A place can be given up only for an admitted entry; a probation is granted on
                // free places alone and pushes nobody out.
                if (admission.admitted && admission.displaced)
                    giveUpPlace(admission.displaced, it->source);
                if (admission.admitted || probation) {
                    if (probation)
                        ++onProbation[it->source.key()];
                    // The entry is copied out before erase() destroys it, and the connection is
                    // started after the lock is released.
                    served.emplace_back(*it, probation);
                    // customEvent leaves a waiting newcomer unnoted, so its connection is recorded
                    // here, when it gets its place. The others were noted when they arrived.
                    if (it->newcomer)
                        noteConnected(it->source);
                    it = m_waiting.erase(it);
                    // Admission counts the connections open: one at a time.
                    break;
                }
                ++it;
            }
        }
    }
    for (const auto &[waiting, probation] : served)
        startConnection(waiting.handle, waiting.source, probation, waiting.newcomer);
    // The new connection is in the map by now, so the next round judges the remaining entries by
    // the new counts.
    if (!served.empty())
        QTimer::singleShot(0, this, &SSLServerControlThread::serveWaiting);
    // The lock is taken again because startConnection ran without it. Both hold methods start the
    // timer again when an entry comes.
    QMutexLocker locker(&m_mapMutex);
    if (m_waiting.empty() && m_turns)
        m_turns->stop();
}

// Everything the connection needs is set before its thread starts: source, time-outs and flags
// first, then the signals, then the entry in the map. The handle belongs to the connection from
// the constructor on.
void SSLServerControlThread::startConnection(int handle, const ConnectionSource &source,
                                             bool probation, bool newcomer)
{
    auto *thread = new SSLServerCommuThread(handle, m_certificate, m_key);
    thread->setSource(source);
    thread->setTimeouts(m_settings.handshakeTimeoutMs, m_settings.requestTimeoutMs);
    thread->m_loggedOn.store(false);
    thread->m_onProbation = probation;
    thread->m_newcomer = newcomer;
    if (probation) {
        // The time runs from the creation of the thread object, not from the arrival of the peer,
        // so turns spent in m_waiting do not use up the probation.
        thread->m_preLogonUntilMs.store(thread->m_acceptedAtMs + PROBATION_PRELOGON_MS);
        logMessage(Q_FUNC_INFO, QStringLiteral("connection of %1 on probation").arg(source.key()));
    }
    // A handle is reused only after its connection has closed; an entry of
    // that connection still waiting to be removed goes first.
    if (m_commuThreads.contains(thread->threadKey()))
        detailThreadFinished(thread->threadKey());
    // Connected before start(), so that a connection failing at once still reports its end and
    // gets removed.
    connectToCommuThread(thread);
    int size;
    {
        QMutexLocker locker(&m_mapMutex);
        m_commuThreads.insert(thread->threadKey(), thread);
        size = m_commuThreads.size();
        // Comes after the insert, so that the new connection counts towards the pressure and gets
        // the short deadline as well.
        shortenUnderPressure();
    }
    emit signalNotifyConnectedSSLSock(size);
    logMessage(Q_FUNC_INFO, QStringLiteral(" SSL incomingConnection "));
    thread->start();
}

void SSLServerControlThread::connectToCommuThread(SSLServerCommuThread *thread)
{
    // Both slots are queued because the signals come from the connection's side:
    // detailThreadFinished joins and deletes the thread, which it could not do from within that
    // thread's own call.
    connect(thread, &SSLServerCommuThread::signalAcceptRequest, this,
            &SSLServerControlThread::acceptRequest, Qt::QueuedConnection);
    connect(thread, &SSLServerCommuThread::signalFinished, this,
            &SSLServerControlThread::detailThreadFinished, Qt::QueuedConnection);
    connect(thread, &SSLServerCommuThread::signalDisconnectedSSLSock, this,
            &SSLServerControlThread::disconnectedSSLSock);
}

void SSLServerControlThread::disconnectFromCommuThread(SSLServerCommuThread *thread)
{
    // signalDisconnectedSSLSock stays connected here; detailThreadFinished cuts it with its
    // blanket disconnect. A call queued before the disconnect can still arrive, which is why
    // detailThreadFinished accepts a key that is gone.
    disconnect(thread, &SSLServerCommuThread::signalAcceptRequest, this,
               &SSLServerControlThread::acceptRequest);
    disconnect(thread, &SSLServerCommuThread::signalFinished, this,
               &SSLServerControlThread::detailThreadFinished);
}

QString SSLServerControlThread::createSessionKey(int socketKey, const QVariant &commandID)
{
    return QStringLiteral("REMOTE_%1_%2_%3")
        .arg(std::abs(socketKey))
        .arg(commandID.toString())
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

void SSLServerControlThread::acceptRequest(QString threadKey, int socketKey, QVariant commandID,
                                           QVariantList dataList, QHostAddress clientAddress)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    const QString sessionKey = createSessionKey(socketKey, commandID);
    {
        QMutexLocker locker(&m_mapMutex);
        // The session must be on record before the signal goes out, since a receiver connected
        // directly may answer while the signal is still being emitted.
        m_sessionKeys.insert(sessionKey, threadKey);
    }
    emit signalAcceptRequest(sessionKey, commandID, dataList, clientAddress, threadKey);
}

bool SSLServerControlThread::sendResponse(QString sessionKey, QVariant commandID,
                                          QVariantList dataList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    return sendResponseProc(sessionKey, commandID, dataList, CONNECT_TYPE_RESPONSE);
}

bool SSLServerControlThread::sendResponseDisconnect(QString sessionKey, QVariant commandID,
                                                    QVariantList dataList)
{
    return sendResponseProc(sessionKey, commandID, dataList, CONNECT_TYPE_DISCONNECT);
}

void SSLServerControlThread::deleteSessionKey(const QString &sessionKey)
{
    QMutexLocker locker(&m_mapMutex);
    m_sessionKeys.remove(sessionKey);
}

// Finds the connection through the session key and queues the reply to it. True means queued, not
// written to the network. False means that no reply will go out: the session is unknown, its
// connection has gone, or its thread has ended, in which case the remains are cleared here.
bool SSLServerControlThread::sendResponseProc(const QString &sessionKey, const QVariant &commandID,
                                              const QVariantList &dataList, CONNECT_TYPE type)
{
    QString threadKey;
    SSLServerCommuThread *thread = nullptr;
    bool known = false;
    {
        QMutexLocker locker(&m_mapMutex);
        const auto session = m_sessionKeys.constFind(sessionKey);
        if (session != m_sessionKeys.constEnd()) {
            threadKey = session.value();
            const auto entry = m_commuThreads.constFind(threadKey);
            known = entry != m_commuThreads.constEnd();
            thread = known ? entry.value() : nullptr;
            // Marked under the same lock as the lookup: from now on displaceable counts the
            // connection as one that had its answer, however recently it was accepted.
            if (thread && !thread->m_loggedOn.load())
                thread->m_answeredWithoutLogon = true;
        }
    }
    if (threadKey.isEmpty()) {
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("[ERROR] SessionKey of SSLServerCommuThread is not found."));
        return false;
    }
    if (!known) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] SSLServerCommuThread is not found."));
        deleteSessionKey(sessionKey);
        return false;
    }
    // A thread can have ended while its finish signal is still in the queue. It is disconnected,
    // joined and deleted here, and its key removed from the map, so the listeners are told of the
    // close just as detailThreadFinished would tell them.
    if (!thread || !thread->isRunning()) {
        if (thread) {
            disconnectFromCommuThread(thread);
            thread->wait();
            delete thread;
        }
        int size;
        {
            QMutexLocker locker(&m_mapMutex);
            m_commuThreads.remove(threadKey);
            m_sessionKeys.remove(sessionKey);
            size = m_commuThreads.size();
        }
        emit connectionClosed(threadKey);
        emit signalNotifyConnectedSSLSock(size);
        logMessage(Q_FUNC_INFO,
                   thread ? QStringLiteral("SSLServerCommuThread is not running.")
                          : QStringLiteral("[ERROR] SSLServerCommuThread pointer is null."));
        return false;
    }

    // Queued into the connection's own thread, where its socket lives.
    if (type == CONNECT_TYPE_RESPONSE) {
        QMetaObject::invokeMethod(
            thread,
            [thread, threadKey, commandID, dataList] {
                thread->sendResponse(threadKey, commandID, dataList);
            },
            Qt::QueuedConnection);
        logMessage(Q_FUNC_INFO, QStringLiteral("emit signalSendResponse to SSLServerCommuThread"));
    } else {
        // The connection thread ends itself once the reply is written.
        QMetaObject::invokeMethod(
            thread,
            [thread, threadKey, commandID, dataList] {
                thread->sendResponseStop(threadKey, commandID, dataList);
            },
            Qt::QueuedConnection);
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("emit signalSendResponseDisconnect to SSLServerCommuThread"));
    }
    // One session key serves one reply; a second call with the same key finds nothing and returns
    // false.
    deleteSessionKey(sessionKey);
    return true;
}

void SSLServerControlThread::setLogonConnection(QString connectionKey)
{
    QMutexLocker locker(&m_mapMutex);
    // All connections are visited, because giving the logon to one takes it from the others. An
    // empty key, or one that matches no connection, leaves nobody with it.
    for (auto it = m_commuThreads.cbegin(); it != m_commuThreads.cend(); ++it) {
        SSLServerCommuThread *thread = it.value();
        if (!thread)
            continue;
        const bool holds = !connectionKey.isEmpty() && it.key() == connectionKey;
        thread->m_loggedOn.store(holds);
        if (holds) {
            // m_everLoggedOn is never cleared here, so a console that later loses the logon to
            // another is still not charged as a squatter when it ends.
            thread->m_everLoggedOn = true;
            m_penalties.loggedOn(thread->source().key());
        }
    }
}

void SSLServerControlThread::setLogonAnswered(QString connectionKey, QString account, bool refused)
{
    QMutexLocker locker(&m_mapMutex);
    SSLServerCommuThread *thread = m_commuThreads.value(connectionKey);
    // The connection may have ended while its password was being checked; there is nothing left to
    // mark then.
    if (!thread)
        return;
    thread->m_logonAnswered = true;
    // This flag follows the latest answer and can turn false again, while m_refusedUnderPressure,
    // once set, stays for the life of the connection.
    thread->m_logonRefused = refused;
    // Guessing under pressure costs the source as squatting does; an
    // administrator's typing error at a calm server costs nothing more
    // than the paced answer.
    if (refused && underPressure())
        thread->m_refusedUnderPressure = true;
    if (!account.isEmpty())
        m_penalties.loggedOnAs(thread->source().key(), account);
}

// The common end of a connection, reached by its finish signal, by a reused key and by the
// shutdown. It takes the entry out of the map, settles what the ending means for the source, joins
// the thread and tells the listeners. A second call for the same key finds no entry and only
// clears leftover sessions.
void SSLServerControlThread::detailThreadFinished(QString threadKey)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    SSLServerCommuThread *thread = nullptr;
    bool present = false;
    int size = 0;
    {
        QMutexLocker locker(&m_mapMutex);
        present = m_commuThreads.contains(threadKey);
        // Taken out of the map under the lock, so no other method can find the thread while it is
        // joined and deleted below with the lock released.
        thread = m_commuThreads.take(threadKey);
        size = m_commuThreads.size();
    }
    if (present) {
        if (thread) {
            // Connections the server itself ends, at a stop or a restart,
            // count against nobody.
            const bool squatted = !thread->m_everLoggedOn &&
                                  (!thread->m_logonAnswered || thread->m_refusedUnderPressure);
            // A console that logged on, or was told with its right password
            // that another is, comes back as a newcomer.
            const bool wellEnded =
                thread->m_everLoggedOn || (thread->m_logonAnswered && !thread->m_logonRefused);
            {
                QMutexLocker locker(&m_mapMutex);
                // A connection that never sent a logon is charged to its source. One that only had
                // a wrong password at a calm server is not charged, but does not count as well
                // ended either, and clears an earlier good mark.
                if (wellEnded) {
                    const qint64 now = SSLServerCommuThread::nowMs();
                    forgetBefore(&m_wellEnded, now - WELL_ENDED_MEMORY_MS);
                    m_wellEnded[thread->source().key()] = now;
                } else
                    m_wellEnded.erase(thread->source().key());
                // deleteSSLControl sets m_sslServer to null before it calls here, so the
                // connections it closes are not charged.
                if (squatted && !m_aborting.load() && m_sslServer)
                    penalise(thread->source());
            }
            disconnectFromCommuThread(thread);
            disconnect(thread, nullptr, this, nullptr);
            // The finish signal can arrive before run() has returned, and the shutdown calls this
            // for threads still at work; both need the stop flag and quit() before the join.
            if (!thread->isFinished()) {
                thread->m_stop.store(true);
                thread->quit();
            }
            // Every wait of the connection thread ends at its stop flag.
            thread->wait();
            delete thread;
        }
        emit connectionClosed(threadKey);
        emit signalNotifyConnectedSSLSock(size);
        // Its place may be a waiting connection's.
        QTimer::singleShot(0, this, &SSLServerControlThread::serveWaiting);
    }
    QMutexLocker locker(&m_mapMutex);
    // Sessions of the closed connection would otherwise stay for good when their requests are
    // never answered.
    for (auto it = m_sessionKeys.begin(); it != m_sessionKeys.end();) {
        if (it.value() == threadKey)
            it = m_sessionKeys.erase(it);
        else
            ++it;
    }
}

void SSLServerControlThread::disconnectedSSLSock()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    emit signalDisconnectedSSLSock();
}

void SSLServerControlThread::execAbort()
{
    // Set before the lock is taken, so that a customEvent waiting for the mutex behind this call
    // already sees the abort.
    m_aborting.store(true);
    QMutexLocker locker(&m_mapMutex);
    for (SSLServerCommuThread *thread : qAsConst(m_commuThreads)) {
        if (!thread)
            continue;
        // The connections are only told to stop here. With their finish signals cut, joining and
        // deleting them is left to deleteSSLControl, at the end of run().
        disconnectFromCommuThread(thread);
        thread->m_stop.store(true);
    }
}

void SSLServerControlThread::deleteSSLControl()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    {
        QMutexLocker locker(&m_serverMutex);
        // A null listener means that the start failed or the cleanup has already run.
        if (!m_sslServer)
            return;
        disconnect(m_sslServer, &SSLServer::signalAcceptNewConnection, this,
                   &SSLServerControlThread::acceptNewConnection);
        // The listener goes first, so that no new handle arrives while the connections are being
        // taken down.
        m_sslServer->close();
        delete m_sslServer; // and the turns' timer with it
        m_sslServer = nullptr;
        m_turns = nullptr;
    }
    // All threads are told first, so they stop side by side and the join
    // takes about one wait step, not one per connection.
    QStringList keys;
    QQueue<int> pending;
    {
        QMutexLocker locker(&m_mapMutex);
        // The keys are copied because detailThreadFinished removes entries from the map and takes
        // the lock itself.
        keys = m_commuThreads.keys();
        // Handles accepted but not yet started have no thread to close them, so the queued and the
        // parked ones are gathered and closed here. Events still posted for them find an empty
        // queue.
        pending.swap(m_pendingHandles);
        for (const Waiting &waiting : m_waiting)
            pending.enqueue(waiting.handle);
        m_waiting.clear();
        for (SSLServerCommuThread *thread : qAsConst(m_commuThreads)) {
            if (thread) {
                thread->m_stop.store(true);
                thread->quit();
            }
        }
    }
    for (const int handle : qAsConst(pending))
        refuseHandle(handle);
    for (const QString &key : qAsConst(keys))
        detailThreadFinished(key);
    {
        QMutexLocker locker(&m_mapMutex);
        m_commuThreads.clear();
        m_sessionKeys.clear();
    }
    emit signalNotifyConnectedSSLSock(0);
}
