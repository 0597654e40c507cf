#pragma once

#include <stdexcept>

// Any failure of the script settings store; the text never names a value.
class ScriptSettingFileAccessError : public std::domain_error
{
public:
    ScriptSettingFileAccessError() : std::domain_error("Script Setting File Access Error") {}
};
