#pragma once

#include "UTRecords.h"
#include "UpsAbnormalData.h"
#include "UpsExtraStatusData.h"
#include "UpsStatusData.h"
#include "UpsStatusRangeData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The agent's copy of what it last read from the connected UPS: the status,
// range, extra and abnormal readings, and per function-set key its attribute
// and value text. Used on the agent's main thread only.
class UpsData
{
public:
    // What a numeric field holds when the UPS did not report the value. The
    // library marks such values with UT_NOT_AVAILABLE (2147483647).
    static constexpr uint64_t INVALID_VALUE = 4294967295ULL;

    UpsData();
    void clear();

    UpsStatusData getStatus() const;
    void setStatus(const UPS_STATUS_SET &status);
    UpsStatusRangeData getStatusRange() const;
    void setStatusRange(const UPS_STATUS_RANGE_SET &range);
    UpsExtraStatusData getExtraStatus() const;
    void setExtraStatus(const UPS_EXTRA_STATUS_SET &extra);
    UpsAbnormalData getAbnormalStatus() const;
    void setAbnormalStatus(const UPS_ABNORMAL_STATUS_SET &abnormal);
    // Replaces the flag word alone; its low 32 bits are kept.
    void setAbnormalFlag(uint64_t flags);

    // An all-zero attribute for a key never read.
    UPS_ATTRIBUTE getAttb(const std::string &key) const;
    void setAttb(const std::string &key, const UPS_ATTRIBUTE &attribute);
    bool isWritablePropatty(const std::string &key) const;
    bool isReadablePropatty(const std::string &key) const;
    // The codes before ':' of the attribute's value text, in the text's order.
    std::vector<std::string> getAttbSetList(const std::string &key) const;
    // Pieces between separators; a separator at the very end adds no empty piece.
    static std::vector<std::string> split(const std::string &text, char separator);

    // The key's value text; the six outlet delay keys are given in seconds.
    std::string getProp(const std::string &key) const;
    // Stores the value; true when it is new or differs from the stored one.
    bool setProp(const std::string &key, const std::string &value);

    static bool isDelayKey(const std::string &key);

private:
    UpsStatusData m_status;
    UpsStatusRangeData m_statusRange;
    UpsExtraStatusData m_extraStatus;
    UpsAbnormalData m_abnormalStatus;
    std::map<std::string, UPS_ATTRIBUTE> m_attbMap;
    std::map<std::string, std::string> m_propMap;
};
