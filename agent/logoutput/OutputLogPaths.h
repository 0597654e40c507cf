#pragma once

#include <string>

// The working folders of the log output. Each getter forms the path from the
// directory layout and creates the folder with its missing parents when it is
// absent.
class OutputLogPaths
{
public:
    // Day files: data directory / TempDataLog / CSV, log directory / TempEventLog / CSV.
    static std::string getCsvDataLogFilePath();
    static std::string getCsvEventLogFilePath();
    // Day files set aside while a folder is pruned (BKCSV).
    static std::string getBkCsvDataLogFilePath();
    static std::string getBkCsvEventLogFilePath();
    // Staging folders of the CSV saves (ZIP_CSV).
    static std::string getSaveDataLogCSVPath();
    static std::string getSaveEventLogCSVPath();
    // Staging folder of the system-information save: product data directory / ZIP_SYS.
    static std::string getSaveSystemInfoPath();

private:
    static std::string created(const std::string &base, const std::string &work,
                               const std::string &leaf);
};
