// The script-settings reader on a settings file of the input's bytes: the
// values read back must lie inside their enumerations, whatever the file
// holds.

#include "ScriptSetting.h"
#include "ScriptSettingFileAccess.h"
#include "ScriptSettingFileAccessError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/vyxfuzzscript-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    ::setenv("VYX_ROOT", pattern, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = ScriptSettingFileAccess::filePath(1);
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try {
        const ScriptSetting setting = ScriptSettingFileAccess().read(1);
        if (!ScriptSetting::isProtocol(int(setting.getProtocol())) ||
            !ScriptSetting::isHostOS(int(setting.getHostOS())) ||
            !ScriptSetting::isExecShutdownFlag(setting.getEnabledExecShutdown()))
            std::abort();
    } catch (const ScriptSettingFileAccessError &) {
    }
    return 0;
}
