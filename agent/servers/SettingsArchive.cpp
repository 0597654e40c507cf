/*
 * Exports the settings folder's .ini files as one zip archive and turns such an archive into a
 * pending import folder. Export copies the files to a temporary folder and compresses that. Import
 * lists the entries and checks their names, kinds and sizes, unpacks each through its own unzip
 * process into a temporary folder, checks the result on disk and renames it into place. A failed
 * import leaves its reason in m_failure.
 */
#include "SettingsArchive.h"

#include "ChildProcess.h"
#include "JobRunner.h"
#include "UIServerLog.h"
#include "ZipEntryKind.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QDeadlineTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void debugLog(const QString &text)
{
    UIServerLog::instance()->append(text);
}

} // namespace

SettingsArchive::SettingsArchive(QString settingsDir, QString archive, QString importDir,
                                 ZipArchiver archiver)
    : m_settingsDir(std::move(settingsDir)), m_archive(std::move(archive)),
      m_importDir(std::move(importDir)), m_archiver(std::move(archiver))
{
}

// Milliseconds since the epoch as text; empty means there is no file, which exportSettings relies
// on to notice a missing result.
QString SettingsArchive::getLastModifiedDate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return QString::number(info.lastModified().toMSecsSinceEpoch());
}

// A file that is not there counts as deleted, so a first export does not fail here.
bool SettingsArchive::fileDel(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        debugLog(QStringLiteral("Delete file is not exists."));
        return true;
    }
    debugLog(QStringLiteral("Delete file is exists."));
    file.close();
    if (!file.remove()) {
        debugLog(QStringLiteral("Remove is failed."));
        return false;
    }
    return true;
}

// For example "net.ini" passes, while ".ini", "-p.ini", "a/b.ini" and "net.ini.back" do not.
// Export, the listing and the final check on disk share this rule.
bool SettingsArchive::isSettingsFileName(const QString &name)
{
    // No wildcard and no leading "-": the name is also an argument of unzip.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*\\.ini$"));
    return pattern.match(name).hasMatch();
}

bool SettingsArchive::exportSettings()
{
    QDir().mkpath(m_settingsDir);
    // Taken before the old archive is deleted, for the comparison at the end. On a first export it
    // is empty and cannot equal the new time.
    const QString before = getLastModifiedDate(m_archive);
    if (!fileDel(m_archive)) {
        debugLog(QStringLiteral("fileDel is failed. %1").arg(m_archive));
        return false;
    }
    // Only the settings files themselves go into the archive (not the
    // previous copies kept beside them), so every export imports again.
    QTemporaryDir staging(QFileInfo(m_archive).absolutePath() + QStringLiteral("/.export-XXXXXX"));
    // The old archive is already gone at this point, so a failure leaves no earlier export behind.
    // The staging folder is removed on every return by its destructor.
    if (!staging.isValid() || !copySettingsFiles(staging.path()) ||
        !m_archiver.compressZipFolder(m_archive, staging.path(), ARCHIVE_MODE)) {
        debugLog(QStringLiteral("compress is failed. dir : %1, file : %2")
                     .arg(m_settingsDir, m_archive));
        return false;
    }
    const QString after = getLastModifiedDate(m_archive);
    if (after.isEmpty()) {
        debugLog(QStringLiteral("Create export file is failed."));
        return false;
    }
    if (after == before) {
        debugLog(QStringLiteral("Export file is not update."));
        return false;
    }
    return true;
}

bool SettingsArchive::importSettings()
{
    // Reset on each call, so a refusal for encryption does not linger into the next import.
    m_failure = RefusalCodes::FAILED;
    if (!QFileInfo(m_archive).isFile())
        return false;
    // A pending earlier import is discarded by any import that has an archive.
    QDir(m_importDir).removeRecursively();
    QList<Entry> entries;
    if (!listSettingsFiles(&entries)) {
        debugLog(QStringLiteral("Import archive refused: %1").arg(m_archive));
        return false;
    }
    // Placed beside the import folder so that stageInto can move it there with a plain rename.
    QTemporaryDir unpacked(QFileInfo(m_importDir).absolutePath() +
                           QStringLiteral("/.import-XXXXXX"));
    // Only the owner may enter while the content is unchecked; stageInto widens the mode after the
    // move.
    if (!unpacked.isValid() || ::chmod(QFile::encodeName(unpacked.path()).constData(), 0700) != 0)
        return false;
    // One allowance shared by the whole archive: each unpacked entry lowers it for those that
    // follow.
    qint64 budget = MAX_TOTAL_BYTES;
    for (const Entry &entry : qAsConst(entries)) {
        if (!unpackEntry(entry, unpacked.path(), &budget)) {
            debugLog(QStringLiteral("Import archive refused: %1").arg(m_archive));
            return false;
        }
    }
    // stageInto can fail after its rename, when the mode cannot be set, so the import folder is
    // cleared here too.
    if (!stageInto(unpacked.path())) {
        QDir(m_importDir).removeRecursively();
        return false;
    }
    return true;
}

bool SettingsArchive::copySettingsFiles(const QString &to) const
{
    // Links are left out, so the content of a file elsewhere does not get into the archive through
    // one.
    const QFileInfoList files = QDir(m_settingsDir).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (isSettingsFileName(file.fileName()) &&
            !QFile::copy(file.filePath(), to + QLatin1Char('/') + file.fileName()))
            return false;
    }
    return true;
}

// Reads the archive's table of contents before anything is unpacked: every
// entry must be a top-level settings file below the size caps.
bool SettingsArchive::listSettingsFiles(QList<Entry> *entries)
{
    ChildProcess unzip;
    unzip.setProgram(m_archiver.unzipProgram());
    unzip.setArguments({QStringLiteral("-Z"), QStringLiteral("-l"), m_archive});
    unzip.setStandardErrorFile(QProcess::nullDevice());
    unzip.start();
    // One deadline covers both starting and finishing, so the two waits together stay within the
    // timeout.
    const QDeadlineTimer deadline(ZipArchiver::COMMAND_TIMEOUT_MS);
    if (!unzip.waitStarted(deadline)) {
        ZipArchiver::reportIfMissing(unzip.program());
        return false;
    }
    if (!unzip.waitFinished(deadline) || !unzip.succeeded())
        return false;
    // One line per entry: permissions, version, system, size, type, packed
    // size, method, date, time and name; header lines and a total line
    // around them.
    const QList<QByteArray> lines = unzip.readAllStandardOutput().split('\n');
    qint64 total = 0;
    // Matches "1 file," as well as "12 files,".
    static const QRegularExpression totalLine(QStringLiteral("^\\d+ files?,"));
    // Starts at 1 because the first line is the heading with the archive's own name.
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        if (line.isEmpty() || line.startsWith(QLatin1String("Zip file size:")) ||
            totalLine.match(line).hasMatch())
            continue;
        // Judged by the entry's type, whatever system's tool made it.
        ZipListedEntry listed;
        // A line that cannot be read refuses the whole archive; skipping it could let an unchecked
        // entry through.
        if (!readZipListedEntry(line, &listed))
            return false;
        if (listed.encrypted) {
            qWarning().noquote() << "Import archive" << m_archive << "holds encrypted entries";
            m_failure = RefusalCodes::ARCHIVE_ENCRYPTED;
            return false;
        }
        const Entry entry{listed.name, listed.size};
        if (listed.kind != ZipEntryKind::RegularFile || !isSettingsFileName(entry.name) ||
            entry.size > MAX_ENTRY_BYTES)
            return false;
        // The caps are tested after each entry, so an overlong listing is given up at the first
        // breach.
        total += entry.size;
        entries->append(entry);
        if (entries->size() > MAX_ENTRIES || total > MAX_TOTAL_BYTES)
            return false;
    }
    // An archive without entries is refused, since there would be nothing to import.
    return !entries->isEmpty();
}

// unzip writes the entry to its standard output and this process stores it, so the bytes are
// counted before they reach the disk and the file's name and mode are chosen here.
bool SettingsArchive::unpackEntry(const Entry &entry, const QString &folder, qint64 *budget)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry.name);
    // A second entry of the same name finds the file there and is refused.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An encrypted entry makes unzip ask for its password; without a
    // terminal or an input it cannot, and fails at once.
    ChildProcess unzip;
    unzip.setProgram(m_archiver.unzipProgram());
    unzip.setArguments({QStringLiteral("-p"), m_archive, entry.name});
    unzip.setStandardErrorFile(QProcess::nullDevice());
    unzip.start();
    // The listed size is only a claim by the archive, so it serves as a ceiling. With 100 bytes
    // allowed and 60 written, a chunk of 50 would make 110: the loop stops and that chunk is not
    // stored.
    const qint64 allowed = qMin(entry.size, *budget);
    qint64 written = 0;
    QDeadlineTimer deadline(ZipArchiver::COMMAND_TIMEOUT_MS);
    bool ok = unzip.waitStarted(deadline);
    if (!ok)
        ZipArchiver::reportIfMissing(unzip.program());
    while (ok) {
        const QByteArray chunk = unzip.readAllStandardOutput();
        if (written + chunk.size() > allowed) {
            const QString refusal =
                QStringLiteral("Import entry %1 unpacks past its %2 bytes; stopped at %3")
                    .arg(entry.name)
                    .arg(allowed)
                    .arg(written);
            debugLog(refusal);
            qWarning().noquote() << refusal;
            ok = false;
            break;
        }
        // A short write is treated as failure and not continued. An empty chunk only means no
        // output has arrived yet.
        ok =
            chunk.isEmpty() || ::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size();
        written += chunk.size();
        // The end needs both conditions: a process that has exited may still have buffered output,
        // which the next round reads without waiting.
        if (unzip.state() == QProcess::NotRunning && unzip.bytesAvailable() == 0)
            break;
        if (deadline.hasExpired() || JobRunner::cancelled())
            ok = false;
        else if (unzip.state() != QProcess::NotRunning)
            unzip.waitReadable(deadline);
    }
    // Reached with the process alive after a refusal, a timeout or a cancelled job; it is stopped
    // before its exit state is read.
    if (unzip.state() != QProcess::NotRunning)
        unzip.stop();
    // Closed on its own line, so the descriptor is released even when ok is already false.
    const bool closed = ::close(fd) == 0;
    // The size must match exactly, so an entry that unpacks to less than its listing fails as
    // well.
    ok = ok && closed && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0 &&
         written == entry.size;
    if (ok)
        *budget -= written;
    return ok;
}

// Checks what was unpacked once more on disk and moves it into a new import
// folder, so a half-checked folder is never left pending.
bool SettingsArchive::stageInto(const QString &unpacked)
{
    // Hidden and system entries are listed too, so an unexpected dot file or broken link is seen
    // and refuses the import.
    const QFileInfoList found = QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    if (found.isEmpty())
        return false;
    for (const QFileInfo &entry : found) {
        if (entry.isSymLink() || !entry.isFile() || !isSettingsFileName(entry.fileName()) ||
            entry.size() > MAX_ENTRY_BYTES)
            return false;
    }
    // The rename needs a free name, so whatever stands at the import folder's path is cleared
    // first.
    QDir(m_importDir).removeRecursively();
    if (!QDir().rename(unpacked, m_importDir))
        return false;
    // Lifts the owner-only mode of the temporary folder, so other accounts can list and enter the
    // finished one.
    return ::chmod(QFile::encodeName(m_importDir).constData(), 0755) == 0;
}
