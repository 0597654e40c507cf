/*
 * Reads the log output's intervals from an ini file, starting from a struct filled with defaults.
 * Each key replaces its field only when its value parses and lies in range, so one bad entry
 * leaves the others in force.
 */
#include "OutputLogTimings.h"

#include "CommonDirUtils.h"
#include "IniFile.h"

#include <QtGlobal>

#include <cstdlib>
#include <vector>

namespace {

const char SECTION[] = "OUTPUT_LOG";

long long readMs(IniFile::fileinfo &file, const char *key, long long defaultMs)
{
    std::vector<char> buffer(64);
    // Keeps the last zeroed byte out of the length given, as the terminator strtoll needs.
    int length = int(buffer.size()) - 1;
    if (IniFile::readData(&file, SECTION, key, buffer.data(), &length) != IniFile::RESULT_OK)
        return defaultMs;
    char *end = nullptr;
    const long long value = std::strtoll(buffer.data(), &end, 10);
    // An unmoved end means no digits were found. Both limits are accepted: 1000 passes, 999 falls
    // back to the default. Text after the digits is ignored, so "5000ms" counts as 5000.
    if (end != buffer.data() && value >= OutputLogTimings::MIN_MS &&
        value <= OutputLogTimings::MAX_MS)
        return value;
    qWarning("OutputLog.ini %s=%s is not %d-%d ms; using %lld", key, buffer.data(),
             OutputLogTimings::MIN_MS, OutputLogTimings::MAX_MS, defaultMs);
    return defaultMs;
}

} // namespace

OutputLogTimings OutputLogTimings::read(const std::string &path)
{
    OutputLogTimings timings;
    IniFile::fileinfo file;
    if (IniFile::open(path.c_str(), &file) != IniFile::RESULT_OK)
        return timings;
    timings.dataLogStepMs = int(readMs(file, "DATA_LOG_STEP_MS", timings.dataLogStepMs));
    timings.eventLogStepMs = int(readMs(file, "EVENT_LOG_STEP_MS", timings.eventLogStepMs));
    timings.pauseMs = readMs(file, "CAUGHT_UP_PAUSE_MS", timings.pauseMs);
    IniFile::close(&file);
    return timings;
}

OutputLogTimings OutputLogTimings::fromSettings()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return read(dirs->concatPath(dirs->getIniDir(), "OutputLog.ini"));
}
