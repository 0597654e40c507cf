#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Packs a folder into a ZIP archive and unpacks an archive into a folder with
// the system's zip and unzip programs, run as child processes with argument
// vectors (no shell). Every call blocks its thread until the programs have
// ended; a program that cannot start, runs past the time-out, dies or exits
// with a status other than 0 makes the call fail.
class ZipArchiver
{
public:
    static constexpr int COMMAND_TIMEOUT_MS = 30000;

    // The programs named by [OUTLOG_PARAM] ZIP_PROGRAM and UNZIP_PROGRAM of
    // OutputLogController.ini when the file has them, else /usr/bin/zip and
    // /usr/bin/unzip.
    ZipArchiver();
    ZipArchiver(const QString &zipProgram, const QString &unzipProgram,
                int timeoutMs = COMMAND_TIMEOUT_MS);

    // Packs the folder's entries, recursively, with paths relative to the
    // folder; names beginning with a dot at the top of the folder are left
    // out. The archive is built under a temporary name beside its final one,
    // given the mode and then renamed over an older archive, so a failed
    // call leaves the older archive as it was. An empty folder fails.
    bool compressZipFolder(const QString &archive, const QString &folder, unsigned mode = 0644);

    // Unpacks into the folder (created when missing), replacing files of the
    // same names. The archive is refused whole when an entry has an absolute
    // name, a ".." component, a control character or is a symbolic link. It
    // is unpacked first into a fresh private folder and only then moved into
    // place: folders get 0755, files lose every execute and group or other
    // write bit and keep their owner read/write, so a file stored 0600 stays
    // 0600.
    bool decompressionZipFile(const QString &archive, const QString &folder);

    // True when an entry name may be unpacked.
    static bool isSafeEntryName(const QByteArray &name);

    QString zipProgram() const { return m_zipProgram; }
    QString unzipProgram() const { return m_unzipProgram; }
    // True when program is not installed; said once in the agent's log.
    static bool reportIfMissing(const QString &program);

private:
    bool run(const QString &program, const QStringList &arguments, const QString &workingDir,
             QByteArray *output);
    bool listSafeEntries(const QString &archive);
    bool settleUnpacked(const QString &root);
    bool moveInto(const QString &from, const QString &to);

    QString m_zipProgram;
    QString m_unzipProgram;
    int m_timeoutMs;
};
