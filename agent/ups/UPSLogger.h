#pragma once

#include "LogDB.h"

#include <QString>

#include <memory>
#include <string>

// The debug log of the UPS controller and the UPS device layer: daily files
// "UPSController" + MMDD in the log directory. Information messages are
// written unless [UPS_PARAM] PARAM_OUTPUT_INFO_LOG of UPSParam.ini says
// otherwise, detail messages only when PARAM_OUTPUT_DEV_LOG is "1"; day files
// older than PARAM_OUTPUT_LOGTERM days (7) are removed. The switches and the
// term are read once, when the log is created, so callers on any thread only
// share the store, which serialises itself.
class UPSLogger
{
public:
    static constexpr int DEFAULT_TERM_DAYS = 7;
    // Day files carry no year: past this the removal window reaches days a
    // year back that bear the names of recent days.
    static constexpr int MAX_TERM_DAYS = 243;
    static constexpr int TRUNCATE_DAYS = 120;

    static UPSLogger *instance();

    // Reads the switches and truncates; the process-wide log is instance().
    UPSLogger();
    ~UPSLogger();
    UPSLogger(const UPSLogger &) = delete;
    UPSLogger &operator=(const UPSLogger &) = delete;

    // Into the store while the information switch is on, and always to the
    // diagnostic log as an information message.
    void outputLogInfo(const QString &text);
    void outputLogInfo(const std::string &text);
    void outputLogInfo(const char *text);
    // Into the store while the detail switch is on.
    void outputLogUtil(const QString &text);
    void outputLogUtil(const std::string &text);
    void outputLogUtil(const char *text);

    // Removes the day files older than the term; 0, or -1 when the store was busy.
    int Truncate();

    bool isInfoLogOn() const { return m_infoLog; }
    bool isDevLogOn() const { return m_devLog; }
    int logTerm() const { return m_term; }

private:
    void readSettings();

    std::unique_ptr<LogDB> m_store;
    bool m_infoLog = true;
    bool m_devLog = false;
    int m_term = DEFAULT_TERM_DAYS;
};
