/*
 * Gives access by key to the definition rows and turns condition texts into operators. The two
 * maps are filled from FSDefTable by the first CFSDefine built, so the lookup functions construct
 * one before they touch a map. createChecker splits a condition into words, picks the kind through
 * toIndexRWKey and builds its bit tests with createBITLoader; the caller gets a tree of operators
 * to run and delete.
 */
#include "CFSDefine.h"

#include "COperatorAnd.h"
#include "COperatorPreDefine.h"
#include "COperatorStringToBool.h"
#include "COperatorStringToString.h"
#include "CResponseGenerator.h"
#include "CSISingleBit.h"
#include "CTokens.h"
#include "ICallbackFSDEF.h"
#include "LeadingNumber.h"

#include <cstring>
#include <mutex>

namespace kups {

namespace {
// The position is the RWKeyIndex value, so a word must stand at the same place in both lists;
// "BOOLBIT" is at 13, as RWKEY_BOOLBIT.
const char *const s_rwKeys[] = {
    "",       "BIT",  "CMD",     "BITCONV",     "CMDCONV",  "MID",        "MIDCONV",
    "LOG",    "NULL", "FORMAT",  "CONV",        "DATE",     "MEMOWRITER", "BOOLBIT",
    "CONST",  "LIST", "SECTIME", "MINTIME",     "HOURTIME", "NUMERIC",    "INFO",
    "STATUS", "MEMO", "CLOCK",   "SENDCOMMAND", "CMDUPDATE"};

std::once_flag s_filled;
} // namespace

std::map<std::string, _FS_DEF *> &CFSDefine::s_mapKeyDef()
{
    // A local static is built on first use, so the map exists even when a static object of another
    // file asks for it during start-up.
    static std::map<std::string, _FS_DEF *> map;
    return map;
}

std::map<std::string, bool> &CFSDefine::s_mapNoRecordableKeys()
{
    static std::map<std::string, bool> map;
    return map;
}

CFSDefine::CFSDefine()
{
    // Filled once; afterwards the maps are only read, from any thread.
    std::call_once(s_filled, [] {
        auto &index = s_mapKeyDef();
        if (!index.empty())
            return;
        // The table ends at the row with a null key; when a key occurs twice, the later row wins.
        for (const _FS_DEF *row = FSDefTable; row->key; ++row)
            index[row->key] = const_cast<_FS_DEF *>(row);
        // Only the presence of a key counts, as IsRecordableKey tests with count; the stored false
        // plays no part there.
        for (const char *key : {"RTC", "LOG", "SEND_COMMAND", "BATTERY_LIFE_COUNTER"})
            s_mapNoRecordableKeys()[key] = false;
    });
}

_FS_DEF *CFSDefine::getFSStrings(const char *key)
{
    CFSDefine define;
    const auto &index = s_mapKeyDef();
    const auto it = index.find(key ? key : "");
    return it == index.end() ? nullptr : it->second;
}

const char *CFSDefine::getTitleName(const char *key)
{
    const _FS_DEF *row = getFSStrings(key);
    return row && row->title ? row->title : "";
}

bool CFSDefine::IsRecordableKey(const char *key)
{
    CFSDefine define;
    return s_mapNoRecordableKeys().count(key ? key : "") == 0;
}

void CFSDefine::enumFSDEF(ICallbackFSDEF *callback)
{
    CFSDefine define;
    if (!callback)
        return;
    for (const auto &entry : s_mapKeyDef()) {
        if (entry.second)
            callback->callbackFSDEF(entry.second);
    }
}

int CFSDefine::toIndexRWKey(const char *word)
{
    if (!word)
        return RWKEY_NONE;
    for (int i = 0; i < static_cast<int>(sizeof(s_rwKeys) / sizeof(s_rwKeys[0])); ++i) {
        if (std::strcmp(word, s_rwKeys[i]) == 0)
            return i;
    }
    return RWKEY_NONE;
}

IOperator<bool> *CFSDefine::createChecker(ICacheGate *gate, const char *condition)
{
    const CTokens pieces(condition, ';');
    switch (toIndexRWKey(pieces.at(0).c_str())) {
    case RWKEY_BOOLBIT: {
        // Without a reference there is nothing to test, and the condition is false rather than
        // null.
        if (pieces.size() < 2)
            return new COperatorPreDefine<bool>(false);
        // The references are joined from left to right: three of them become And(And(a, b), c), so
        // all must hold.
        IOperator<bool> *result =
            new COperatorStringToBool(createBITLoader(gate, pieces.at(1).c_str()));
        for (size_t i = 2; i < pieces.size(); ++i) {
            result = new COperatorAnd(
                result, new COperatorStringToBool(createBITLoader(gate, pieces.at(i).c_str())));
        }
        return result;
    }
    case RWKEY_CONST:
        return new COperatorPreDefine<bool>(leadingNumber(pieces.at(1)) != 0);
    default:
        return nullptr;
    }
}

IOperator<std::string> *CFSDefine::createBITLoader(ICacheGate *gate, const char *bitReference)
{
    const CTokens parts(bitReference, ',');
    const int byte = leadingNumber(parts.at(1));
    std::string bitText = parts.at(2);
    const bool negate = !bitText.empty() && bitText[0] == '~';
    if (negate)
        bitText.erase(0, 1);
    const int bit = leadingNumber(bitText);
    // Byte b (from 1), bit n of a bit word: groups of 8 characters, bit 7 first,
    // separated by one character. Computed in 64 bits so broken numbers cannot overflow.
    const long long index = static_cast<long long>(byte) * 9 - 2 - bit;
    // Byte 1, bit 7 gives index 0; byte 2, bit 0 gives 2 * 9 - 2 - 0 = 16, the last character of
    // the second group. An index outside the 32-bit range becomes -1.
    const int32_t safeIndex = (index < 0 || index > 0x7FFFFFFF) ? -1 : static_cast<int32_t>(index);
    return new COperatorStringToString(new CResponseGenerator(gate, parts.at(0)),
                                       new CSISingleBit(safeIndex, negate));
}

} // namespace kups
