#pragma once

#include "CFSListState.h"

namespace kups {

// The buzzer as one setting over BUZZER_ACTIVE and BUZZER_ONOFF of the same model:
// "0" on, "1" off in battery mode, "2" off at any time.
class CFSBuzzer : public CFSListState
{
public:
    using CFSListState::CFSListState;

    void SetValueString(std::string value) override;
    void WriteUPS() override;
    void ReadUPS() override;
    void GetAttribute(UPS_ATTRIBUTE *attribute) override;

private:
    CFunctionSet *part(const char *key);

    bool m_attributeComputed = false;
};

} // namespace kups
