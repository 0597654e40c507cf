/*
 * Presents two settings of the model, BUZZER_ACTIVE and BUZZER_ONOFF, as a single three-way
 * choice. Setting a value spreads it over the two parts, writing sends the changed parts, and
 * reading combines them again. The parts are looked up by key on every use.
 */
#include "CFSBuzzer.h"

#include "CUPSModel.h"

namespace kups {

CFunctionSet *CFSBuzzer::part(const char *key)
{
    // The result is null without a model, so callers have to test it.
    return m_model ? m_model->GetFS(key) : nullptr;
}

void CFSBuzzer::SetValueString(std::string value)
{
    CFunctionSet *active = part("BUZZER_ACTIVE");
    CFunctionSet *onOff = part("BUZZER_ONOFF");
    // Only the first character counts, so "10" acts like "1"; an empty or unknown value changes
    // nothing.
    const char first = value.empty() ? '\0' : value[0];
    switch (first) {
    // BUZZER_ONOFF keeps its value here, because an active part of "1" outranks it when reading.
    case '2':
        if (active)
            active->SetValueString("1");
        break;
    case '1':
        // The active part has to be cleared, or the next read would still give "2".
        if (active)
            active->SetValueString("0");
        if (onOff)
            onOff->SetValueString("1");
        break;
    case '0':
        if (active)
            active->SetValueString("0");
        if (onOff)
            onOff->SetValueString("0");
        break;
    default:
        break;
    }
}

void CFSBuzzer::WriteUPS()
{
    CFunctionSet *active = part("BUZZER_ACTIVE");
    CFunctionSet *onOff = part("BUZZER_ONOFF");
    // Unchanged parts are not sent; when both changed, BUZZER_ACTIVE goes first.
    if (active && active->IsChanged())
        active->WriteUPS();
    if (onOff && onOff->IsChanged())
        onOff->WriteUPS();
}

void CFSBuzzer::ReadUPS()
{
    CFunctionSet *active = part("BUZZER_ACTIVE");
    CFunctionSet *onOff = part("BUZZER_ONOFF");
    if (active)
        active->ReadUPS();
    if (onOff)
        onOff->ReadUPS();
    // BUZZER_ACTIVE is tested first: "1" in both parts reads as "2", while "0" and "1" read as
    // "1". A missing part counts as not set.
    if (active && active->GetValueString() == "1")
        m_value = "2";
    else if (onOff && onOff->GetValueString() == "1")
        m_value = "1";
    else
        m_value = "0";
    // The value now comes from the parts just read, so no edit is pending.
    m_changed = false;
}

void CFSBuzzer::GetAttribute(UPS_ATTRIBUTE *attribute)
{
    // The choices are worked out on the first call and then kept, so later changes to the parts do
    // not alter them.
    if (!m_attributeComputed) {
        CFunctionSet *active = part("BUZZER_ACTIVE");
        CFunctionSet *onOff = part("BUZZER_ONOFF");
        const bool activeWritable = active && active->IsWritable();
        const bool onOffWritable = onOff && onOff->IsWritable();
        // Value 1 carries the kind's own label.
        if (activeWritable && onOffWritable) {
            // With both parts writable, all three states can be reached.
            m_attributeText = "0:On,1:OFF@BatterMode,2:Off@Anytime";
        } else if (activeWritable) {
            if (onOff->GetValueString().empty())
                onOff->ReadUPS();
            m_attributeText = onOff->GetValueString() == "1" ? "1:OFF@BatterMode,2:Off@Anytime"
                                                             : "0:On,2:Off@Anytime";
        } else if (onOffWritable) {
            if (active->GetValueString().empty())
                active->ReadUPS();
            m_attributeText =
                active->GetValueString() == "1" ? "2:Off@Anytime" : "0:On,1:OFF@BatterMode";
        } else {
            m_attributeText.clear();
        }
        m_attributeComputed = true;
    }
    CFunctionSet::GetAttribute(attribute);
}

} // namespace kups
