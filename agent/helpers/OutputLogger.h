#pragma once

#include "LogDB.h"

#include <memory>
#include <string>

// The log output's debug log: daily files "OutputLog" + MMDD in the log
// directory, written only when [OUTLOG_PARAM] DBGLOG of
// OutputLogController.ini is "1". The file is only read, once, when the log
// is created; it is never created here. The store is never truncated.
class OutputLogger
{
public:
    static OutputLogger *instance();

    OutputLogger();

    void readLogSetting();
    void outputLog(const std::string &text);
    bool isEnabled() const { return m_enabled; }

private:
    std::unique_ptr<LogDB> m_store;
    bool m_enabled = false;
};
