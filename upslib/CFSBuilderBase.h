#pragma once

#include "CUPSReaders.h"
#include "CUPSWriters.h"
#include "FSDefTable.h"
#include "IOperator.h"
#include "IStringInterpreter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kups {

class ICacheGate;
class CFunctionSet;
class CUPSModel;

// Turns one definition row into the objects of a function set: checker, readers, writers.
class CFSBuilderBase
{
public:
    CFSBuilderBase(const _FS_DEF *row, int32_t valueType, uint32_t attributeFlags);
    virtual ~CFSBuilderBase();

    // The row's function set for the model (owned by the caller), with a new reader
    // and writer; marked "NoSupport" when the kind's support condition is false.
    virtual CFunctionSet *createFS(CUPSModel *model);

    // One write operation's command builder; null sends the value itself.
    virtual IStringInterpreter *createUPSCmdConverter(const char *operation);
    // Builds reader and writer from the row's texts, replacing any built before.
    virtual void createReaderWriter(ICacheGate *gate);

    // One read operation; null for no operation.
    static IOperator<std::string> *createUPSReader(ICacheGate *gate, const char *operation);
    // A whole read text (entries joined by TAB), owned by the caller.
    static CUPSReaders *createUPSReaders(ICacheGate *gate, const char *readText);

    CUPSReaders *reader() const { return m_reader.get(); }
    CUPSWriters *writer() const { return m_writer.get(); }

protected:
    // The support note from the kind's condition ("" or "NoSupport").
    std::string supportNote(CUPSModel *model) const;
    // Hands the reader and writer over to a function set.
    IUPSReadable *takeReader() { return m_reader.release(); }
    IUPSWritable *takeWriter() { return m_writer.release(); }

    std::string m_key;
    std::string m_kind;
    std::string m_pattern;
    std::string m_read;
    std::string m_write;
    // Held until a function set takes them over.
    std::unique_ptr<CUPSReaders> m_reader;
    std::unique_ptr<CUPSWriters> m_writer;
    uint32_t m_attributeFlags;
    uint32_t m_length;
    int32_t m_valueType;
    std::string m_values;
};

} // namespace kups
