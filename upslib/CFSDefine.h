#pragma once

#include "FSDefTable.h"
#include "IOperator.h"

#include <map>
#include <string>

namespace kups {

class ICacheGate;
class ICallbackFSDEF;

// Access to the definition table by key, and the condition factory.
class CFSDefine
{
public:
    // Fills the key index and the never-recorded keys once; later calls do nothing.
    CFSDefine();

    static _FS_DEF *getFSStrings(const char *key);
    // The row's title, or "" for a key not in the table.
    static const char *getTitleName(const char *key);
    // False only for the keys that are never recorded.
    static bool IsRecordableKey(const char *key);
    // Every row, in ascending key order.
    static void enumFSDEF(ICallbackFSDEF *callback);
    // Index of a keyword of the expression language; 0 for anything unknown.
    static int toIndexRWKey(const char *word);

    // A condition ("BOOLBIT;..." or "CONST;n"), owned by the caller; null for any
    // other word.
    static IOperator<bool> *createChecker(ICacheGate *gate, const char *condition);
    // "1" or "0" for a bit reference "command,byte,[~]bit".
    static IOperator<std::string> *createBITLoader(ICacheGate *gate, const char *bitReference);

    static std::map<std::string, _FS_DEF *> &s_mapKeyDef();
    static std::map<std::string, bool> &s_mapNoRecordableKeys();
};

// Indices of the keywords (toIndexRWKey).
enum RWKeyIndex
{
    RWKEY_NONE = 0,
    RWKEY_BIT = 1,
    RWKEY_CMD = 2,
    RWKEY_BITCONV = 3,
    RWKEY_CMDCONV = 4,
    RWKEY_MID = 5,
    RWKEY_MIDCONV = 6,
    RWKEY_LOG = 7,
    RWKEY_NULL = 8,
    RWKEY_FORMAT = 9,
    RWKEY_CONV = 10,
    RWKEY_DATE = 11,
    RWKEY_MEMOWRITER = 12,
    RWKEY_BOOLBIT = 13,
    RWKEY_CONST = 14,
    RWKEY_LIST = 15,
    RWKEY_SECTIME = 16,
    RWKEY_MINTIME = 17,
    RWKEY_HOURTIME = 18,
    RWKEY_NUMERIC = 19,
    RWKEY_INFO = 20,
    RWKEY_STATUS = 21,
    RWKEY_MEMO = 22,
    RWKEY_CLOCK = 23,
    RWKEY_SENDCOMMAND = 24,
    RWKEY_CMDUPDATE = 25,
};

} // namespace kups
