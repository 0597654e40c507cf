/*
 * Builds the memo and event log function sets from a row. createFS prepares the parts and
 * attributes, while a specialisation of make picks the constructor. The kind's support condition
 * is not consulted on this path.
 */
#pragma once

#include "CFSBuilderBase.h"
#include "CFSDefine.h"
#include "CFSLog.h"
#include "CFSMemo.h"
#include "CUPSModel.h"

namespace kups {

// Builds a function set of class FS (the memo or an event log) from a row.
template <typename FS> class CFSBuilderTemplate : public CFSBuilderBase
{
public:
    using CFSBuilderBase::CFSBuilderBase;

    CFunctionSet *createFS(CUPSModel *model) override
    {
        // make takes the reader and writer, so they must exist first.
        createReaderWriter(model);
        CFunctionSet *fs = make(model);
        fs->SetAttribute(m_attributeFlags, UPS_ATTRIBUTE::UPS_VALUE_TYPE(m_valueType), m_length,
                         m_values.c_str());
        return fs;
    }

private:
    // Has no general body: another FS needs its own specialisation or the program will not link.
    CFunctionSet *make(CUPSModel *model);
};

// Full specialisations in a header must be inline to avoid duplicate definitions.
template <> inline CFunctionSet *CFSBuilderTemplate<CFSMemo>::make(CUPSModel *model)
{
    return new CFSMemo(model, m_key.c_str(), CFSDefine::getTitleName(m_key.c_str()),
                       m_pattern.c_str(), takeReader(), takeWriter(), "");
}

template <> inline CFunctionSet *CFSBuilderTemplate<CFSLog>::make(CUPSModel *model)
{
    return new CFSLog(model, m_key.c_str(), CFSDefine::getTitleName(m_key.c_str()),
                      m_pattern.c_str(), takeReader(), takeWriter());
}

} // namespace kups
