#include "FailedLoginPacer.h"

#include "ConsoleTransfer.h"
#include "MessageGrammar.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Slots in the past hold nothing back; they are dropped once there are many.
constexpr size_t kForgetAbove = 256;
} // namespace

FailedLoginPacer::FailedLoginPacer(int delayMs, const MonotonicClock *clock)
    : m_delayMs(delayMs), m_clock(clock ? clock : &m_realTime)
{
}

std::string FailedLoginPacer::accountOf(const std::string &loginText)
{
    ConsoleTransfer transfer;
    const std::string command =
        readConsoleTransfer(loginText, &transfer) ? transfer.innerCommand : loginText;
    std::vector<char> text(command.begin(), command.end());
    text.push_back('\0');
    std::vector<char> area(text.size());
    char *p = text.data();
    char *a = area.data();
    parameter values[3];
    if (Parse(&p, "LOGIN_AGENT(%s,", values, &a) != 0)
        return std::string();
    return values[0].value.text;
}

int FailedLoginPacer::holdFailure(const std::string &loginText, const QString &address,
                                  qint64 receivedMsAgo)
{
    const qint64 now = m_clock->nowMs();
    forgetPast(now);
    const std::string keys[2] = {"account:" + accountOf(loginText),
                                 "address:" + address.toStdString()};
    qint64 slot = now - receivedMsAgo + m_delayMs;
    for (const std::string &key : keys) {
        const auto found = m_nextSlot.find(key);
        if (found != m_nextSlot.end())
            slot = std::max(slot, found->second);
    }
    for (const std::string &key : keys)
        m_nextSlot[key] = slot + m_delayMs;
    return int(std::max<qint64>(0, slot - now));
}

void FailedLoginPacer::forgetPast(qint64 now)
{
    if (m_nextSlot.size() <= kForgetAbove)
        return;
    for (auto it = m_nextSlot.begin(); it != m_nextSlot.end();) {
        if (it->second <= now)
            it = m_nextSlot.erase(it);
        else
            ++it;
    }
}
