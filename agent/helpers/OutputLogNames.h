#pragma once

#include <string>

// Folder, file and archive names of the log output, shared by every class of
// it, and the settings of its debug-log switch file.

inline const std::string LOGDIR_DATA_LOG = "TempDataLog";
inline const std::string LOGDIR_EVENT_LOG = "TempEventLog";
inline const std::string LOGDIR_CSV_LOG = "CSV";
inline const std::string LOGDIR_BK_CSV_LOG = "BKCSV";
inline const std::string LOGDIR_ZIP_CSV_LOG = "ZIP_CSV";
inline const std::string LOGDIR_ZIP_SYS_LOG = "ZIP_SYS";
inline const std::string LOGNAME_DATA_LOG = "DataLog";
inline const std::string LOGNAME_EVENT_LOG = "EventLog";
inline const std::string LOGNAME_UPS_INFO_LOG = "UpsInfoLog";
inline const std::string LOG_TMP_FILENAME = "_tmp";
inline const std::string ZIPNAME_DATA_LOG_CSV = "DataLogCSV";
inline const std::string ZIPNAME_EVENT_LOG_CSV = "EventLogCSV";
inline const std::string ZIPNAME_SYSTEM_INFO = "SystemInformation";
inline const std::string LOG_CSV_EXTENSION = ".csv";
inline const std::string LOG_ZIP_EXTENSION = ".zip";
inline const std::string DEFAULT_KEY_TIME = " 00:00:00.000";
inline const std::string FILTER_LOG_CSV = "*.csv";
inline const std::string FILTER_LOG_ZIP = "*.*";
inline const std::string FILTER_LOG_ALL = "*.*";

inline const std::string OUTPUT_LOGGER_FILE_NAME = "OutputLogController.ini";
inline const std::string GROUP_OUTLOG_PARAM = "OUTLOG_PARAM";
inline const std::string OUTLOG_PARAM_DBGLOG = "DBGLOG";
inline const std::string OUTLOG_PARAM_VERSION = "VERSION";
inline const std::string DBGLOG_ON = "1";
inline const std::string DBGLOG_OFF = "0";
inline const std::string OUTLOG_VERSION = "1.0.0";
inline const std::string OUTLOG_PARAM_DBGLOG_DEF = DBGLOG_OFF;
// The archive programs, read from the same file when it is present; absolute
// paths, so a root daemon never picks a program up through PATH.
inline const std::string OUTLOG_PARAM_ZIP_PROGRAM = "ZIP_PROGRAM";
inline const std::string OUTLOG_PARAM_UNZIP_PROGRAM = "UNZIP_PROGRAM";
inline const std::string OUTLOG_ZIP_PROGRAM_DEF = "/usr/bin/zip";
inline const std::string OUTLOG_UNZIP_PROGRAM_DEF = "/usr/bin/unzip";
