#pragma once

#include <QStringList>

#include <string>

// Pruning of a log's day-file folder to a window of days. Names beginning
// with a dot are never listed, so they are neither moved nor removed.

// Moves every matching entry of the source folder into the destination
// folder under the same name; an existing target is left alone and logged.
void moveDirectoryFiles(const std::string &source, const std::string &destination,
                        const QStringList &filters);

// Moves the complete day files of the days from `from` up to, not including,
// `to` from the source folder into the destination folder. The walk takes at
// most the number of days between the dates: none when from is not earlier
// or either date is invalid.
void moveAvailableLogs(const std::string &destination, const std::string &source,
                       const std::string &prefix, const std::string &extension,
                       const std::string &from, const std::string &to);

// Leaves in the day-file folder exactly the complete day files of the days
// from `from` up to, not including, `to`; every other CSV file there goes.
void pruneCSVLogFiles(const std::string &dayFolder, const std::string &setAsideFolder,
                      const std::string &prefix, const std::string &from, const std::string &to);

// The pruning of the event log's and the data log's own folders.
void deleteCSVEventLogFiles(const std::string &from, const std::string &to);
void deleteCSVDataLogFiles(const std::string &from, const std::string &to);

// Removes from the day-file folder the day files (complete or temporary) of
// the log whose file-name prefix is given, of the days before `start`.
// Copies of later days stay, those after the current date too.
void pruneCSVLogFilesBefore(const std::string &dayFolder, const std::string &prefix,
                            const std::string &start);
