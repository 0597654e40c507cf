/*
 * Puts a cache gate and a keyed collection of function sets behind one object. Gate calls are
 * forwarded to m_gate; without a gate they return false or zero, or do nothing, except that
 * setUPSConnection creates one. toUPS and fromUPS walk the function sets in key order and treat a
 * refused command as a local failure, while other connection errors end the walk.
 */
#include "CUPSModel.h"

#include "CFunctionSet.h"
#include "CLocalCacheGate.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"

#include <string_view>

namespace kups {

CUPSModel::CUPSModel() : m_gate(new CLocalCacheGate())
{
    m_gate->ResetCache();
}

CUPSModel::~CUPSModel()
{
    // The gate first: its engine thread must be gone before the function sets go.
    m_gate.reset();
    m_functionSets.clear();
}

void CUPSModel::setUPSConnection(IUPSConnection *connection)
{
    // setCacheGate may have been given null, so a gate is made here before the connection is
    // passed on.
    if (!m_gate)
        m_gate.reset(new CLocalCacheGate());
    m_gate->setUPSConnection(connection);
}

void CUPSModel::setCache(const char *command, const char *reply, _CACHE_TYPE kind)
{
    if (m_gate)
        m_gate->setCache(command, reply, kind);
}

bool CUPSModel::getCache(const char *command, std::string &reply)
{
    return m_gate && m_gate->getCache(command, reply);
}

bool CUPSModel::writeCache(const char *command, std::string &reply, bool wait)
{
    return m_gate && m_gate->writeCache(command, reply, wait);
}

void CUPSModel::UpdateCmds(const char *command, std::string &reply, unsigned int status)
{
    if (m_gate)
        m_gate->UpdateCmds(command, reply, status);
}

bool CUPSModel::sendCommand(const char *command, std::string &reply)
{
    return m_gate && m_gate->sendCommand(command, reply);
}

void CUPSModel::ResetCache()
{
    if (m_gate)
        m_gate->ResetCache();
}

void CUPSModel::StartEngine()
{
    if (m_gate)
        m_gate->StartEngine();
}

void CUPSModel::StopEngine()
{
    if (m_gate)
        m_gate->StopEngine();
}

unsigned int CUPSModel::GetStatusUpdateTime() const
{
    return m_gate ? m_gate->GetStatusUpdateTime() : 0;
}

void CUPSModel::EnablePolling(bool enable)
{
    if (m_gate)
        m_gate->EnablePolling(enable);
}

bool CUPSModel::isSupported(const char *)
{
    return false;
}

void CUPSModel::setCacheGate(ICacheGate *gate)
{
    m_gate.reset(gate);
}

CFunctionSet *CUPSModel::GetFS(const char *key)
{
    // Looked up by the caller's text itself: most names are too long for a
    // string to hold without allocating.
    const auto it = m_functionSets.find(std::string_view(key ? key : ""));
    return it == m_functionSets.end() ? nullptr : it->second.get();
}

bool CUPSModel::UpdateFS(const char *key, CFunctionSet *fs)
{
    // Indexing creates an empty slot for a new key, so a null slot means that no set was stored.
    // Passing a null fs keeps the key with an empty slot, which GetFS reports as null and both
    // walks skip.
    auto &slot = m_functionSets[key ? key : ""];
    const bool existed = slot != nullptr;
    slot.reset(fs);
    return existed;
}

bool CUPSModel::toUPS()
{
    bool allWritten = true;
    for (auto &entry : m_functionSets) {
        CFunctionSet *fs = entry.second.get();
        if (!fs || !fs->IsWritable() || !fs->IsRecordable() || !fs->IsChanged())
            continue;
        try {
            fs->WriteUPS();
        } catch (const UPSConnectionException &e) {
            // A refusal only turns the result false and the remaining sets are still written.
            // Another code leaves at once, so later sets stay unwritten and ResetCache below is
            // not reached.
            if (e.code != GATE_COMMAND_REFUSED)
                throw;
            allWritten = false;
        }
    }
    ResetCache();
    return allWritten;
}

void CUPSModel::fromUPS()
{
    for (auto &entry : m_functionSets) {
        if (!entry.second)
            continue;
        try {
            entry.second->ReadUPS();
        } catch (const UPSConnectionException &e) {
            // A refused read skips to the next set and is not reported to the caller.
            if (e.code != GATE_COMMAND_REFUSED)
                throw;
        }
    }
}

void CUPSModel::GetUPSStatusRange(UPS_STATUS_RANGE_SET *range, const UPS_STATUS_RANGE_CONF *)
{
    if (!range)
        return;
    // Fills the record as 24 consecutive 32-bit words, so it must span at least that many; a
    // change to its size needs the count changed too.
    uint32_t *words = reinterpret_cast<uint32_t *>(range);
    for (int i = 0; i < 24; ++i)
        words[i] = UT_NOT_AVAILABLE;
}

} // namespace kups
