#pragma once

#include <string>

// How often the log output steps each log and how long it pauses once a log
// is caught up, in ms. Read once at start from OutputLog.ini's [OUTPUT_LOG]
// section; a missing or out-of-range value keeps its default.
struct OutputLogTimings
{
    static constexpr int DEFAULT_DATA_LOG_STEP_MS = 60000;
    static constexpr int DEFAULT_EVENT_LOG_STEP_MS = 180000;
    static constexpr long long DEFAULT_PAUSE_MS = 600000;
    static constexpr int MIN_MS = 1000;
    static constexpr int MAX_MS = 3600000;

    int dataLogStepMs = DEFAULT_DATA_LOG_STEP_MS;
    int eventLogStepMs = DEFAULT_EVENT_LOG_STEP_MS;
    long long pauseMs = DEFAULT_PAUSE_MS;

    static OutputLogTimings read(const std::string &path);
    // OutputLog.ini in the settings folder.
    static OutputLogTimings fromSettings();
};
