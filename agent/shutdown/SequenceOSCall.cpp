#include "SequenceOSCall.h"

#include "ICommu.h"
#include "MonotonicClock.h"
#include "OSShutdownCall.h"
#include "ReplyReader.h"
#include "SharedConstants.h"
#include "UPSStopOrder.h"

#include <algorithm>

namespace {
// The least time the OS shutdown command gets, however little the OS time
// and the stop orders leave: a command that ends at once is never judged
// on its start.
constexpr long long MIN_BOUND_MS = 1000;
// A clock moved by hand gives no notice of its moves: a hold on it looks at
// the clock this often.
constexpr int HAND_CLOCK_LOOK_MS = 5;
} // namespace

SequenceOSCall::SequenceOSCall(ICommu *commu, const MonotonicClock *clock,
                               std::shared_ptr<const UPSStopOrder> stopOrder, long long holdMs,
                               long long answerWaitMs, std::function<void()> retry,
                               std::function<void(bool)> ended)
    : m_commu(commu), m_clock(clock), m_stopOrder(std::move(stopOrder)), m_holdMs(holdMs),
      m_answerWaitMs(answerWaitMs), m_retry(std::move(retry)), m_ended(std::move(ended))
{
    m_hold.setObjectName(QStringLiteral("OS call hold"));
    m_hold.setSingleShot(true);
    m_hold.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_hold, &QTimer::timeout, [this] { holdTick(); });
}

void SequenceOSCall::start(bool urgent, int mode)
{
    m_hold.stop();
    m_pending = true;
    m_urgent = urgent;
    m_mode = mode;
    m_holdUntilMs = m_clock->nowMs() + m_holdMs;
}

bool SequenceOSCall::mayHold() const
{
    return m_pending && m_clock->nowMs() < m_holdUntilMs;
}

void SequenceOSCall::holdFor(long long laterMs)
{
    m_retryAtMs = m_clock->nowMs() + laterMs;
    armHold();
}

void SequenceOSCall::armHold()
{
    const long long leftMs = std::max(m_retryAtMs - m_clock->nowMs(), 0LL);
    m_hold.start(m_clock->tracksRealTime() ? int(leftMs) : HAND_CLOCK_LOOK_MS);
}

void SequenceOSCall::holdTick()
{
    if (!m_pending)
        return;
    if (m_clock->nowMs() < m_retryAtMs) {
        armHold();
        return;
    }
    m_retry();
}

void SequenceOSCall::drop()
{
    m_hold.stop();
    m_pending = false;
}

int SequenceOSCall::boundMs(int osSeconds) const
{
    // The command gets the OS time, but is judged failed while taking back
    // the stop orders still keeps the power on: before the earliest stop any
    // order sent may hold, less the wait for the cancel's answer.
    const long long now = m_clock->nowMs();
    const long long osTimeMs = static_cast<long long>(osSeconds) * 1000;
    const long long cancelRoomMs = m_stopOrder->callDeadlineMs(now, 0) - m_answerWaitMs - now;
    return static_cast<int>(std::max(MIN_BOUND_MS, std::min(osTimeMs, cancelRoomMs)));
}

SequenceOSCall::Sent SequenceOSCall::send(int osSeconds)
{
    drop();
    const std::weak_ptr<char> alive = m_liveness;
    OSShutdownCall::Scope scope(boundMs(osSeconds), [this, alive](int rc) {
        if (!alive.expired())
            commandEnded(rc);
    });
    const std::string name = m_urgent ? CMD_EXEC_URGENCY_OS_SHUTDOWN : "EXEC_SHUTDOWN_OS";
    const std::string command = m_urgent ? name : name + "(" + std::to_string(m_mode) + ")";
    ReplyReader reply(m_commu->call(ADDR_KEY_OS_CTRL, command));
    const bool ok = reply.read("RES_" + name + "{%n}") && reply.number(0) == 0;
    if (!ok)
        return Sent::Failed;
    if (!scope.taken())
        return Sent::Succeeded;
    m_running = true;
    return Sent::Running;
}

void SequenceOSCall::commandEnded(int rc)
{
    if (!m_running)
        return;
    m_running = false;
    m_ended(rc == 0);
}
