/*
 * Translates the compact texts of a definition row into reader, writer and function set objects.
 * Read and write texts hold TAB-separated entries of the form "condition|operation", and an
 * operation is a key word followed by ';' and its arguments. createFS first builds the reader and
 * writer into the two members, then releases them to the new function set, so the members are
 * empty again afterwards.
 */
#include "CFSBuilderBase.h"

#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CLogReader.h"
#include "COperatorStringToString.h"
#include "CResponseGenerator.h"
#include "CResponseGeneratorUpdate.h"
#include "CSIFixString.h"
#include "CSIFormatConverter.h"
#include "CSIMIDString.h"
#include "CSITableConverter.h"
#include "CTokens.h"
#include "CUPSModel.h"
#include "LeadingNumber.h"

namespace kups {

namespace {
// Row fields may be null, and constructing a std::string from a null pointer is undefined.
std::string text(const char *value)
{
    return value ? value : "";
}

// The part of an operation after its n-th ';' ("" when it has fewer).
std::string afterSeparator(const std::string &operation, int n)
{
    // For "K;a;0,Off;1,On" and n = 2 the result is "0,Off;1,On": later separators stay in the
    // text, as the conversion tables need them.
    size_t position = 0;
    for (int i = 0; i < n; ++i) {
        position = operation.find(';', position);
        if (position == std::string::npos)
            return std::string();
        ++position;
    }
    return operation.substr(position);
}

IOperator<std::string> *midOperator(ICacheGate *gate, const std::string &argument)
{
    // The argument is "command,start[,count]". Without a count the largest 32-bit signed value is
    // passed, so the count sets no practical limit.
    const CTokens parts(argument, ',');
    const int start = leadingNumber(parts.at(1));
    const int count = parts.size() > 2 ? leadingNumber(parts.at(2)) : 2147483647;
    return new COperatorStringToString(new CResponseGenerator(gate, parts.at(0)),
                                       new CSIMIDString(start, count));
}
} // namespace

// A null row is accepted and gives empty texts and a length of 0.
CFSBuilderBase::CFSBuilderBase(const _FS_DEF *row, int32_t valueType, uint32_t attributeFlags)
    : m_key(text(row ? row->key : nullptr)), m_kind(text(row ? row->kind : nullptr)),
      m_pattern(text(row ? row->pattern : nullptr)), m_read(text(row ? row->read : nullptr)),
      m_write(text(row ? row->write : nullptr)), m_attributeFlags(attributeFlags),
      m_length(row ? row->length : 0), m_valueType(valueType),
      m_values(text(row ? row->values : nullptr))
{
}

CFSBuilderBase::~CFSBuilderBase() = default;

std::string CFSBuilderBase::supportNote(CUPSModel *model) const
{
    // Only a kind with a '|' has a condition; the part after it is put to the model. A null model
    // then counts as unsupported.
    const CTokens parts(m_kind, '|');
    if (parts.size() < 2)
        return std::string();
    return model && model->isSupported(parts.at(1).c_str()) ? std::string() : "NoSupport";
}

CFunctionSet *CFSBuilderBase::createFS(CUPSModel *model)
{
    // The note is passed to the function set, which is created even when the row is unsupported.
    const std::string note = supportNote(model);
    // Builds a fresh pair on each call, because the take functions below give the previous one
    // away.
    createReaderWriter(model);
    auto *fs = new CFunctionSet(model, m_key.c_str(), CFSDefine::getTitleName(m_key.c_str()),
                                m_pattern.c_str(), takeReader(), takeWriter(), note.c_str());
    fs->SetAttribute(m_attributeFlags, UPS_ATTRIBUTE::UPS_VALUE_TYPE(m_valueType), m_length,
                     m_values.c_str());
    return fs;
}

IOperator<std::string> *CFSBuilderBase::createUPSReader(ICacheGate *gate, const char *operation)
{
    const std::string op = text(operation);
    const CTokens pieces(op, ';');
    switch (CFSDefine::toIndexRWKey(pieces.at(0).c_str())) {
    case RWKEY_BIT:
        return CFSDefine::createBITLoader(gate, pieces.at(1).c_str());
    case RWKEY_CMD:
        return new CResponseGenerator(gate, pieces.at(1));
    case RWKEY_BITCONV:
        // The table starts after the second ';', since the first argument names the source to
        // read.
        return new COperatorStringToString(
            CFSDefine::createBITLoader(gate, pieces.at(1).c_str()),
            new CSITableConverter(afterSeparator(op, 2), ";", ",", ""));
    case RWKEY_CMDCONV:
        return new COperatorStringToString(
            new CResponseGenerator(gate, pieces.at(1)),
            new CSITableConverter(afterSeparator(op, 2), ";", ",", ""));
    case RWKEY_MID:
        return midOperator(gate, pieces.at(1));
    case RWKEY_MIDCONV:
        // Here the table comes from the pieces already split, starting at index 2, instead of from
        // the remaining text.
        return new COperatorStringToString(midOperator(gate, pieces.at(1)),
                                           new CSITableConverter(pieces, 2, ",", ""));
    case RWKEY_LOG: {
        const CTokens commands(pieces.at(1), ',');
        // The comma-separated commands become the log reader's prefixes, in the order written.
        std::vector<std::string> prefixes;
        for (size_t i = 0; i < commands.size(); ++i)
            prefixes.push_back(commands.at(i));
        return new CLogReader(gate, prefixes);
    }
    case RWKEY_CMDUPDATE:
        return new CResponseGeneratorUpdate(gate, pieces.at(1));
    default:
        return nullptr;
    }
}

// Adds one reader for each entry, in text order. An entry that does not split into exactly two
// parts still gets its condition but a null operation.
CUPSReaders *CFSBuilderBase::createUPSReaders(ICacheGate *gate, const char *readText)
{
    auto *readers = new CUPSReaders();
    const CTokens entries(readText, '\t');
    for (size_t i = 0; i < entries.size(); ++i) {
        const CTokens parts(entries.at(i), '|');
        IOperator<bool> *condition = CFSDefine::createChecker(gate, parts.at(0).c_str());
        IOperator<std::string> *operation =
            parts.size() == 2 ? createUPSReader(gate, parts.at(1).c_str()) : nullptr;
        readers->AddReader(new CUPSReader(condition, operation));
    }
    return readers;
}

IStringInterpreter *CFSBuilderBase::createUPSCmdConverter(const char *operation)
{
    const std::string op = text(operation);
    const CTokens pieces(op, ';');
    switch (CFSDefine::toIndexRWKey(pieces.at(0).c_str())) {
    case RWKEY_CMD:
        return new CSIFixString(pieces.at(1));
    case RWKEY_FORMAT:
    // Dates share the format converter; the pattern in the row makes the difference.
    case RWKEY_DATE:
        return new CSIFormatConverter(pieces.at(1));
    case RWKEY_CONV:
        // A write conversion names no source, so its table already starts after the first ';',
        // unlike the read conversions.
        return new CSITableConverter(afterSeparator(op, 1), ";", ",", "");
    case RWKEY_MEMOWRITER:
        // The command format is fixed here, so the row's operation needs no argument.
        return new CSIFormatConverter("MemW%s");
    default:
        return nullptr;
    }
}

void CFSBuilderBase::createReaderWriter(ICacheGate *gate)
{
    // reset destroys a pair that no function set has taken, so pointers from reader() and writer()
    // do not survive this call.
    m_reader.reset(createUPSReaders(gate, m_read.c_str()));
    m_writer.reset(new CUPSWriters(gate));
    const CTokens entries(m_write, '\t');
    for (size_t i = 0; i < entries.size(); ++i) {
        const CTokens parts(entries.at(i), '|');
        IOperator<bool> *condition = CFSDefine::createChecker(gate, parts.at(0).c_str());
        // A null interpreter, from a missing or unknown operation, makes the writer send the value
        // itself.
        IStringInterpreter *interpreter =
            parts.size() == 2 ? createUPSCmdConverter(parts.at(1).c_str()) : nullptr;
        m_writer->AddWriter(new CUPSWriter(gate, condition, interpreter));
    }
}

} // namespace kups
