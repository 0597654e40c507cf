#pragma once

#include <QString>

#include <functional>

// Swaps a staged settings import in for the live settings directory:
// live -> backup, import -> live, then the backup is removed. The settings
// are never lost on the way: when the second rename fails the backup is put
// back as the live directory, and a backup is only removed while a live
// directory exists (one left by an interrupted swap is put back first).
// rename is replaceable so that the failure paths can be exercised.
using DirRename = std::function<bool(const QString &from, const QString &to)>;

bool defaultDirRename(const QString &from, const QString &to);

// True when the import is now the live directory.
bool swapInSettingsImport(const QString &importDir, const QString &liveDir,
                          const QString &backupDir, const DirRename &rename = defaultDirRename);
