#pragma once

#include "CUPSModel.h"
#include "StatusRangeTables.h"

#include <string>
#include <vector>

namespace kups {

// The model class of every UPS the library builds: adds the model name and the
// status ranges of the model's line.
class CGenericUPSModel : public CUPSModel
{
public:
    explicit CGenericUPSModel(const char *name);

    // Evaluates a condition text once against the UPS; false when none can be built.
    bool isSupported(const char *condition) override;
    // Limits and nominal values for the present modes; conf may give the modes.
    void GetUPSStatusRange(UPS_STATUS_RANGE_SET *range, const UPS_STATUS_RANGE_CONF *conf) override;
    const std::string &modelName() const { return m_name; }

protected:
    std::string m_name;
    std::vector<const _VRANGE_TABLE *> m_voltageRows;
    std::vector<const _FRANGE_TABLE *> m_frequencyRows;
    std::vector<const _RANGE_TABLE *> m_batteryRows;
    std::string m_fullNameModel;
};

} // namespace kups
