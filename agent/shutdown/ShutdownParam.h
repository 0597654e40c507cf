#pragma once

#include "SaveRollback.h"
#include "ShutdownOptionData.h"
#include "ShutdownParamData.h"
#include "ShutdownSettings.h"

#include <string>

// The shutdown settings as the state machine uses them: the parameter and
// option records, storing changed records, and the reply texts of
// GET_SHUTDOWN_PARAM, GET_SHUTDOWN_OPTION and SET_SHUTDOWN_OPTION.
class ShutdownParam
{
public:
    // Loads the three files, creating the missing ones with the defaults.
    ShutdownParam();

    ShutdownParamData getShutdownParamData() const;
    // Merges the record's keys into the groups and writes both files: 0 on
    // success, -1 when a value is outside the console's range or a write
    // failed. A record that changes nothing in force writes nothing. On -1 the previous values stay
    // in force, in memory and in the files; so they do when a queued write fails later on the
    // settings writer's thread.
    int setShutdownParamDataStr(const ShutdownParamData &data);
    std::string getShutdownParamStr() const;
    std::string getShutdownParamDefaultNormalStr() const;
    std::string getShutdownParamDefaultSortStr() const;
    std::string getShutdownParamDefaultLongStr() const;

    ShutdownOptionData getShutdownOptionData() const;
    std::string getShutdownOptionStr() const;
    // The SET_SHUTDOWN_OPTION reply; stores like setShutdownParamDataStr, and
    // likewise puts the previous options back when a queued write fails.
    std::string setShutdownOptionDataStr(const ShutdownOptionData &data);

private:
    void init();
    static void clampLoadedParams(ShutdownSettings::Group &group, const std::string &fileName);
    // One log line when the stored outlet A time is not the one the
    // shutdown uses.
    static void reportStoredOutletA(const ShutdownSettings::Group &os,
                                    const ShutdownSettings::Group &ups);

    ShutdownSettings m_settings;
    SaveRollback m_paramRollback{"the shutdown parameters"};
    SaveRollback m_optionRollback{"the shutdown options"};
};
