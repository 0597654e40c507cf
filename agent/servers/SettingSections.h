#pragma once

#include "SettingFileAccess.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// One section of a settings file: its name and the keys to write.
using SettingSection = std::pair<std::string, std::map<std::string, std::string>>;

// Writes every key of every section into the settings file and saves it once
// (atomically, the previous version kept as ".back"). When any value cannot
// be written nothing is saved, so the file never holds half a change.
bool writeSettingSections(SettingFileAccess &access, const std::string &fileName,
                          const std::vector<SettingSection> &sections);
