/*
 * Unpacks the password from the agent's frame and hands it to the waiting thread through a
 * promise.
 */
#include "MsgReceiver.h"

#include <cstdint>
#include <cstring>

bool MsgReceiver::passwordOf(const std::vector<char> &payload, std::string *password)
{
    if (payload.size() < 8)
        return false;
    uint32_t length = 0;
    std::memcpy(&length, payload.data() + 4, sizeof length);
    // The size is at least 8 here, so the subtraction cannot wrap. A 10-byte payload accepts a
    // length of 2 and rejects 3.
    if (uint64_t(length) > uint64_t(payload.size()) - 8)
        return false;
    password->assign(payload.data() + 8, length);
    return true;
}

void MsgReceiver::RecvData(unsigned int id, const std::vector<char> &payload)
{
    if (id != 0)
        return;
    std::string password;
    if (!passwordOf(payload, &password))
        return;
    // One answer only: a promise fulfilled twice would end the helper.
    if (m_answered.exchange(true))
        return;
    m_promise.set_value(std::move(password));
}
