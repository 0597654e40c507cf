#pragma once

#include "CUPSModel.h"

#include <string>

namespace kups {

// The model class of every UPS the library builds: adds the model name.
class CGenericUPSModel : public CUPSModel
{
public:
    explicit CGenericUPSModel(const char *name);

    // Evaluates a condition text once against the UPS; false when none can be built.
    bool isSupported(const char *condition) override;
    const std::string &modelName() const { return m_name; }

protected:
    std::string m_name;
};

} // namespace kups
