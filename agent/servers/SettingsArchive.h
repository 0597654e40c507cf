#pragma once

#include "RefusalCodes.h"
#include "ZipArchiver.h"

#include <QString>

// The agent's settings as one archive: export packs the settings files
// into the archive (readable by its owner only, as it holds account digests
// and script credentials); import checks the archive and stages its files in
// the import folder, which the next agent start swaps in. Only plain
// top-level settings files are taken: an archive holding anything else is
// refused whole.
class SettingsArchive
{
public:
    static constexpr unsigned ARCHIVE_MODE = 0600;
    static constexpr qint64 MAX_ENTRY_BYTES = 4 * 1024 * 1024;
    static constexpr qint64 MAX_TOTAL_BYTES = 16 * 1024 * 1024;
    static constexpr int MAX_ENTRIES = 256;

    SettingsArchive(QString settingsDir, QString archive, QString importDir,
                    ZipArchiver archiver = ZipArchiver());

    bool exportSettings();
    bool importSettings();
    // Why the last export or import failed, as a reply's result code
    // (RefusalCodes).
    int failureCode() const { return m_failure; }

    // Milliseconds since the epoch as decimal text; empty when missing.
    static QString getLastModifiedDate(const QString &path);
    // Deletes the file when it exists; false only when that failed.
    static bool fileDel(const QString &path);
    // A name the import takes: a top-level ".ini" of plain characters.
    static bool isSettingsFileName(const QString &name);

private:
    struct Entry
    {
        QString name;
        qint64 size = 0; // as the table of contents declares it
    };

    bool copySettingsFiles(const QString &to) const;
    // The entries when every one is a top-level settings file within the
    // limits; false otherwise.
    bool listSettingsFiles(QList<Entry> *entries);
    // Unpacks one entry into folder, counting the bytes: more than it
    // declares, or than the budget left, stops the unpacking at once.
    bool unpackEntry(const Entry &entry, const QString &folder, qint64 *budget);
    bool stageInto(const QString &unpacked);

    QString m_settingsDir;
    QString m_archive;
    QString m_importDir;
    ZipArchiver m_archiver;
    int m_failure = RefusalCodes::FAILED;
};
