#include "SettingsImportSwap.h"

#include <QDir>
#include <QFileInfo>

bool defaultDirRename(const QString &from, const QString &to)
{
    return QDir().rename(from, to);
}

bool swapInSettingsImport(const QString &importDir, const QString &liveDir,
                          const QString &backupDir, const DirRename &rename)
{
    if (!QFileInfo(importDir).isDir())
        return false;

    const bool liveExists = QFileInfo::exists(liveDir);
    if (QFileInfo::exists(backupDir)) {
        if (liveExists) {
            QDir(backupDir).removeRecursively();
        } else if (!rename(backupDir, liveDir)) {
            // The backup is the only copy of the settings: leave it alone.
            return false;
        }
    }

    const bool hadLive = QFileInfo::exists(liveDir);
    if (hadLive && !rename(liveDir, backupDir))
        return false; // nothing moved; the import stays staged for the next start
    if (!rename(importDir, liveDir)) {
        if (hadLive)
            rename(backupDir, liveDir);
        return false;
    }
    if (QFileInfo::exists(backupDir))
        QDir(backupDir).removeRecursively();
    return true;
}
