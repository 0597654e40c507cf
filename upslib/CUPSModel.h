#pragma once

#include "ICacheGate.h"
#include "UTRecords.h"

#include <map>
#include <memory>
#include <string>

namespace kups {

class CFunctionSet;

// One attached UPS: its cache gate and its function sets by key.
class CUPSModel : public ICacheGate
{
public:
    CUPSModel();
    ~CUPSModel() override;

    void setUPSConnection(IUPSConnection *connection) override;
    void setCache(const char *command, const char *reply, _CACHE_TYPE kind) override;
    bool getCache(const char *command, std::string &reply) override;
    bool writeCache(const char *command, std::string &reply, bool wait) override;
    void UpdateCmds(const char *command, std::string &reply, unsigned int status) override;
    bool sendCommand(const char *command, std::string &reply) override;
    void ResetCache() override;
    void StartEngine() override;
    void StopEngine() override;
    unsigned int GetStatusUpdateTime() const override;
    void EnablePolling(bool enable) override;

    virtual bool isSupported(const char *condition);
    // Takes ownership of gate, deleting the one held.
    virtual void setCacheGate(ICacheGate *gate);
    virtual CFunctionSet *GetFS(const char *key);
    // Replaces (and deletes) the set under key; true when one was stored before.
    virtual bool UpdateFS(const char *key, CFunctionSet *fs);
    // Writes every writable, recordable, changed setting; false when one was refused.
    virtual bool toUPS();
    virtual void fromUPS();
    virtual void GetUPSStatusRange(UPS_STATUS_RANGE_SET *range, const UPS_STATUS_RANGE_CONF *conf);

protected:
    std::unique_ptr<ICacheGate> m_gate;
    std::map<std::string, std::unique_ptr<CFunctionSet>, std::less<>> m_functionSets;
};

} // namespace kups
