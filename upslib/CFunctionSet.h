#pragma once

#include "IUPSReadable.h"
#include "IUPSWritable.h"
#include "UTRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kups {

class CUPSModel;

// One UPS property: reads, checks, holds and writes one value text.
class CFunctionSet
{
public:
    CFunctionSet(CUPSModel *model, const char *key, const char *title, const char *valuePattern,
                 IUPSReadable *reader, IUPSWritable *writer, const char *supportNote);
    virtual ~CFunctionSet();

    virtual bool IsChanged() { return m_changed; }
    virtual void SetChanged(bool changed) { m_changed = changed; }
    virtual bool IsAvailable() { return m_readable || m_writable; }
    virtual bool IsReadable() { return m_readable; }
    virtual bool IsWritable() { return m_writable; }
    virtual bool IsRecordable() { return m_recordable; }
    virtual std::string GetKey() { return m_key; }
    virtual std::string GetValueString() { return m_value; }
    virtual std::string GetExtraString() { return m_extra; }
    // Marks the set changed only when the text differs from the value held.
    virtual void SetValueString(std::string value);
    virtual void SetExtraString(std::string extra) { m_extra = std::move(extra); }
    virtual std::string GetTitle() { return m_title; }
    virtual std::string GetSupportNote() { return m_supportNote; }
    // Whether the value text fits the value pattern (an empty pattern takes all).
    virtual bool IsValid(const char *value);
    virtual void WriteUPS();
    // Reader failures other than connection exceptions become code 998.
    virtual void ReadUPS();
    virtual void SetAttribute(unsigned int flags, UPS_ATTRIBUTE::UPS_VALUE_TYPE type,
                              unsigned int length, const char *values);
    virtual void GetAttribute(UPS_ATTRIBUTE *attribute);

    IUPSReadable *reader() const { return m_reader.get(); }
    IUPSWritable *writer() const { return m_writer.get(); }

protected:
    CUPSModel *m_model; // not owned
    std::unique_ptr<IUPSReadable> m_reader;
    std::unique_ptr<IUPSWritable> m_writer;
    bool m_changed = false;
    bool m_readable = false;
    bool m_writable = false;
    bool m_recordable = false;
    std::string m_title;
    std::string m_key;
    std::string m_pattern;
    std::string m_value;
    std::string m_extra;
    std::string m_supportNote;
    uint32_t m_accessFlags = 0;
    uint32_t m_length = 0;
    uint32_t m_valueType = 0;
    std::string m_attributeText;
};

} // namespace kups
