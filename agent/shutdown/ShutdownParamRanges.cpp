#include "ShutdownParamRanges.h"

#include "ShutdownDefine.h"

const ShutdownParamRange *findShutdownParamRange(const std::string &key)
{
    // The console's own controls: outlet drop-down, auto-stop Yes/No, the
    // four sequence spin boxes and the outlet stop-time spin boxes. The
    // three close modes have no control: the console always sends 0.
    static const ShutdownParamRange ranges[] = {
        {&KEY_OS_SHUTDOWN_MODE, 0, 0},
        {&KEY_VIRTUAL_SERVER_SHUTDOWN_MODE, 0, 0},
        {&KEY_GUEST_OS_SHUTDOWN_MODE, 0, 0},
        {&KEY_SELECT_UPS_OUTPUT_CONCENT, 0, 2},
        {&KEY_UPS_AUTO_STOP, 0, 1},
        {&KEY_WAIT_TIME, 0, 36000},
        {&KEY_SHUTDOWN_DELAY_TIME, 0, 7200},
        {&KEY_WAIT_EXTERNAL_CMD_TIME, 0, 7200},
        {&KEY_SHUTDOWN_EXE_TIME, 0, 1800},
        {&KEY_EXTERNAL_DEVICE_WAIT_TIME_A, 0, 16200},
        {&KEY_EXTERNAL_DEVICE_WAIT_TIME_B, 0, 16200},
        {&KEY_EXTERNAL_DEVICE_WAIT_TIME_C, 0, 16200},
    };
    for (const ShutdownParamRange &range : ranges) {
        if (*range.key == key)
            return &range;
    }
    return nullptr;
}
