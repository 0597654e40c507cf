#pragma once

#include "FSDefTable.h"

#include <string>
#include <vector>

namespace kups {

// One product line of the UPS maker: which model names belong to it, the
// capability answers it presets and the definition rows it replaces.
struct _UPS_MODEL_DEFINE
{
    const char *family;
    const char *pattern; // searched in the model name
    const char *fixedCache;
    const char *initialCache;
    const _FS_DEF *overrides; // ended by a null key; null for none
};

// The families, labels A to S, with names and patterns read from the family file:
// lines of "label<TAB>name<TAB>pattern"; "#" starts a comment. Labels the file does
// not name are left out. The file is read at the first call after setModelFamilyFile.
const std::vector<_UPS_MODEL_DEFINE> &defFamilies();

// The family file; "" restores the installed default.
void setModelFamilyFile(const std::string &path);
std::string modelFamilyFile();

} // namespace kups
