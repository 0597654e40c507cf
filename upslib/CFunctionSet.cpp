/*
 * Holds the text of one UPS property between a reader and a writer that it owns. Whether the
 * property can be read or written is settled once, in the constructor, and ReadUPS and
 * SetAttribute rely on the stored flags. SetValueString changes only the held text, so a caller
 * checks the text with IsValid first and sends it with WriteUPS afterwards, while ReadUPS replaces
 * it and clears the changed mark.
 */
#include "CFunctionSet.h"

#include "CFSDefine.h"
#include "CLibUtils.h"
#include "LibRuntime.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"

#include <exception>

namespace kups {

namespace {
std::string text(const char *value)
{
    // A std::string must not be built from a null pointer.
    return value ? value : "";
}
} // namespace

CFunctionSet::CFunctionSet(CUPSModel *model, const char *key, const char *title,
                           const char *valuePattern, IUPSReadable *reader, IUPSWritable *writer,
                           const char *supportNote)
    : m_model(model), m_reader(reader), m_writer(writer), m_title(text(title)), m_key(text(key)),
      m_pattern(text(valuePattern)), m_supportNote(text(supportNote))
{
    m_readable = m_reader && m_reader->isAvailable();
    m_writable = m_writer && m_writer->isAvailable();
    // A property that cannot be written is not recordable, whatever its key.
    m_recordable = m_writable && CFSDefine::IsRecordableKey(m_key.c_str());
}

CFunctionSet::~CFunctionSet() = default;

void CFunctionSet::SetValueString(std::string value)
{
    if (value != m_value)
        m_changed = true;
    m_value = std::move(value);
}

bool CFunctionSet::IsValid(const char *value)
{
    if (m_pattern.empty())
        return true;
    // The whole text must fit: a value that merely contains an allowed text would
    // carry the rest into the UPS command.
    try {
        return CLibUtils::IsMatch(m_pattern.c_str(), value ? value : "");
    } catch (const std::exception &) {
        // A pattern the matcher throws on refuses the value instead of letting it through
        // unchecked.
        return false;
    }
}

void CFunctionSet::WriteUPS()
{
    if (m_writer)
        m_writer->write(m_value.c_str());
}

void CFunctionSet::ReadUPS()
{
    if (m_model && m_readable && m_reader) {
        try {
            m_value = m_reader->read();
        } catch (const std::exception &) {
            throw UPSConnectionException(GATE_READ_FAILED);
        }
        m_changed = false;
        return;
    }
    // Without a usable reader the old text is dropped, so that it is not taken for a fresh one.
    m_value.clear();
    m_changed = false;
}

void CFunctionSet::SetAttribute(unsigned int flags, UPS_ATTRIBUTE::UPS_VALUE_TYPE type,
                                unsigned int length, const char *values)
{
    // The value 1 marks writable and 2 readable; a property with both and flags 0x4000 gets
    // 0x4003.
    m_accessFlags = (m_writable ? 1u : 0u) | (m_readable ? 2u : 0u) | flags;
    m_valueType = static_cast<uint32_t>(type);
    m_length = length;
    m_attributeText = text(values);
}

void CFunctionSet::GetAttribute(UPS_ATTRIBUTE *attribute)
{
    if (!attribute)
        return;
    attribute->flag = m_accessFlags;
    attribute->size = m_length;
    attribute->type = m_valueType;
    // At most 255 characters, always terminated.
    strcpy_s(attribute->value, sizeof attribute->value, "");
    const size_t n = m_attributeText.size() < sizeof attribute->value - 1
                         ? m_attributeText.size()
                         : sizeof attribute->value - 1;
    m_attributeText.copy(attribute->value, n);
}

} // namespace kups
