/*
 * Turns definition rows into function-set builders and prepares a model with its presets.
 * buildModel clears earlier builders, lets CFSDefine pass its rows to callbackFSDEF, then adds the
 * presets and hands them to the model. Replacement rows have to be registered with
 * OverwriteFSDefine before that, because callbackFSDEF looks them up while the rows go by.
 */
#include "CGenModelBuilder.h"

#include "CFSBBuzzer.h"
#include "CFSBListState.h"
#include "CFSBuilderTemplate.h"
#include "CFSDefine.h"
#include "CGenericUPSModel.h"
#include "CTokens.h"

#include <cstring>
#include <memory>

namespace kups {

void CGenModelBuilder::callbackFSDEF(_FS_DEF *row)
{
    if (!row || !row->key)
        return;
    const _FS_DEF *used = row;
    const auto over = m_overrides.find(row->key);
    if (over != m_overrides.end())
        used = over->second;
    // The kind word is what stands before the first '|' and then before the first ';':
    // "LOG;a|CMD;b" gives "LOG".
    const std::string kindWord = CTokens(CTokens(used->kind, '|').at(0), ';').at(0);
    const std::string pattern = used->pattern ? used->pattern : "";
    std::unique_ptr<CFSBuilderBase> builder;
    switch (CFSDefine::toIndexRWKey(kindWord.c_str())) {
    case RWKEY_CMD:
    case RWKEY_NUMERIC:
    case RWKEY_INFO:
    case RWKEY_STATUS:
        builder.reset(new CFSBuilderBase(used, UPS_ATTRIBUTE::UPS_VALUE_TEXT, 0));
        break;
    case RWKEY_LOG:
        builder.reset(new CFSBuilderTemplate<CFSLog>(used, UPS_ATTRIBUTE::UPS_VALUE_TEXT, 0));
        break;
    case RWKEY_DATE:
        builder.reset(new CFSBuilderBase(used, UPS_ATTRIBUTE::UPS_VALUE_DATE, 0));
        break;
    case RWKEY_LIST:
        if (std::strcmp(used->key, "BUZZER") == 0) {
            builder.reset(new CFSBBuzzer(used, UPS_ATTRIBUTE::UPS_VALUE_LIST, 0));
        } else {
            // The comparison takes in the whole text, so the same two choices in another order
            // remain a plain list.
            const bool enable =
                used->values && std::strcmp(used->values, "1:Enable,0:Disable") == 0;
            builder.reset(new CFSBListState(
                used, enable ? UPS_ATTRIBUTE::UPS_VALUE_ENABLE : UPS_ATTRIBUTE::UPS_VALUE_LIST, 0));
        }
        break;
    case RWKEY_SECTIME:
        builder.reset(new CFSBuilderBase(used, UPS_ATTRIBUTE::UPS_VALUE_SECONDS, 0));
        break;
    case RWKEY_MINTIME: {
        // Both marks may occur in one pattern, which then gives 0xC000.
        uint32_t flags = 0;
        if (pattern.find("[.]") != std::string::npos)
            flags |= 0x4000;
        if (pattern.find("[:]") != std::string::npos)
            flags |= 0x8000;
        builder.reset(new CFSBuilderBase(used, UPS_ATTRIBUTE::UPS_VALUE_MINUTES, flags));
        break;
    }
    case RWKEY_HOURTIME:
        builder.reset(new CFSBuilderBase(used, UPS_ATTRIBUTE::UPS_VALUE_HOURS, 0));
        break;
    case RWKEY_MEMO:
        builder.reset(new CFSBuilderTemplate<CFSMemo>(used, UPS_ATTRIBUTE::UPS_VALUE_MEMO, 0));
        break;
    case RWKEY_CLOCK:
        builder.reset(new CFSBuilderBase(used, UPS_ATTRIBUTE::UPS_VALUE_CLOCK, 0));
        break;
    case RWKEY_SENDCOMMAND:
        builder.reset(new CFSBListState(used, UPS_ATTRIBUTE::UPS_VALUE_TEXT, 0));
        break;
    default:
        // A kind without a case leaves the key without a builder.
        return;
    }
    m_builders[row->key] = std::move(builder);
}

CUPSModel *CGenModelBuilder::buildModel(CGenericUPSModel *model, const char *name)
{
    // Holds the model so that an exception in a later step frees it; release then hands it to the
    // caller.
    std::unique_ptr<CGenericUPSModel> owned(model);
    RemoveAllFSBuilders();
    CFSDefine::enumFSDEF(this);
    addModelCache(name);
    SetPreCache(owned.get());
    return owned.release();
}

CUPSModel *CGenModelBuilder::createUPSModel(const char *name)
{
    return buildModel(new CGenericUPSModel(name), name);
}

void CGenModelBuilder::addModelCache(const char *)
{
    AddPreCache("V3SupportInfo;11110000 00000000 00000000 00000000 *04|"
                "FrequencySynchronousRangeInfo;10000000 00000000 00000000 00000000 *01|"
                "BatteryLifeCounterHidden;00000000 00000000 00000000 00000000 *00",
                CACHE_FIXED);
    // The texts have the layout createBITLoader counts in: byte 4, bit 0 is index 4 * 9 - 2 - 0 =
    // 34, the "1" that ends the fourth group of CF3.
    AddPreCache("CF3;00000000 00000000 00000000 00000001 *01|"
                "CF4;00000000 00000000 00000000 00000001 *01|"
                "CF5;00000000 00000000 00000000 00000001 *01|"
                "CF6;00000000 00000000 00000000 00000000 *00",
                CACHE_INITIAL);
    AddPreCache("CFD;10000010 10101111 00000000 00011000 *10", CACHE_INITIAL);
}

void CGenModelBuilder::OverwriteFSDefine(const _FS_DEF *rows)
{
    if (!rows)
        return;
    // Pointers are kept, not copies, so the rows must stay alive until the models are built. A
    // later row with the same key replaces the earlier one.
    for (const _FS_DEF *row = rows; row->key; ++row)
        m_overrides[row->key] = row;
}

} // namespace kups
