#pragma once

#include <cstdint>

namespace kups {

// One row of the function-set definition table. read and write are texts of the
// function-set expression language (entries joined by TAB, "condition|operation").
struct _FS_DEF
{
    const char *key;
    int32_t reserved1;
    const char *title;   // UTF-8
    const char *pattern; // a written value must match it wholly; "" accepts all
    int32_t reserved2;
    const char *kind; // kind word[;parameters][|support condition]
    const char *read;
    const char *write;
    uint32_t length;
    const char *values;
};

// The library's vocabulary of UPS properties: FSDefTableRows rows followed by a row
// whose key is null. Constant data, never changed at run time.
extern const _FS_DEF FSDefTable[];
extern const unsigned FSDefTableRows;

} // namespace kups
