#include "SettingsArchive.h"

#include "UIServerLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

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

QString SettingsArchive::getLastModifiedDate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return QString::number(info.lastModified().toMSecsSinceEpoch());
}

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

bool SettingsArchive::isSettingsFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+\\.ini$"));
    return pattern.match(name).hasMatch();
}

bool SettingsArchive::exportSettings()
{
    QDir().mkpath(m_settingsDir);
    const QString before = getLastModifiedDate(m_archive);
    if (!fileDel(m_archive)) {
        debugLog(QStringLiteral("fileDel is failed. %1").arg(m_archive));
        return false;
    }
    // Only the settings files themselves go into the archive (not the
    // previous copies kept beside them), so every export imports again.
    QTemporaryDir staging(QFileInfo(m_archive).absolutePath() + QStringLiteral("/.export-XXXXXX"));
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
    if (!QFileInfo(m_archive).isFile())
        return false;
    // A pending earlier import is discarded by any import that has an archive.
    QDir(m_importDir).removeRecursively();
    if (!listsOnlySettingsFiles()) {
        debugLog(QStringLiteral("Import archive refused: %1").arg(m_archive));
        return false;
    }
    QTemporaryDir unpacked(QFileInfo(m_importDir).absolutePath() +
                           QStringLiteral("/.import-XXXXXX"));
    if (!unpacked.isValid() || ::chmod(QFile::encodeName(unpacked.path()).constData(), 0700) != 0)
        return false;
    if (!m_archiver.decompressionZipFile(m_archive, unpacked.path()) ||
        !stageInto(unpacked.path())) {
        QDir(m_importDir).removeRecursively();
        return false;
    }
    return true;
}

bool SettingsArchive::copySettingsFiles(const QString &to) const
{
    const QFileInfoList files = QDir(m_settingsDir).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (isSettingsFileName(file.fileName()) &&
            !QFile::copy(file.filePath(), to + QLatin1Char('/') + file.fileName()))
            return false;
    }
    return true;
}

// Reads the archive's table of contents before anything is unpacked: every
// entry must be a top-level settings file below the size cap.
bool SettingsArchive::listsOnlySettingsFiles()
{
    QProcess unzip;
    unzip.setProgram(m_archiver.unzipProgram());
    unzip.setArguments({QStringLiteral("-Z"), QStringLiteral("-l"), m_archive});
    unzip.start();
    if (!unzip.waitForFinished(ZipArchiver::COMMAND_TIMEOUT_MS) ||
        unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        unzip.kill();
        unzip.waitForFinished();
        return false;
    }
    // One line per entry: permissions, version, system, size, type, packed
    // size, method, date, time and name; header lines and a total line
    // around them.
    static const QRegularExpression entryLine(QStringLiteral(
        "^(\\S{10})\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\S+\\s(.*)$"));
    const QList<QByteArray> lines = unzip.readAllStandardOutput().split('\n');
    int entries = 0;
    static const QRegularExpression totalLine(QStringLiteral("^\\d+ files?,"));
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        if (line.isEmpty() || line.startsWith(QLatin1String("Zip file size:")) ||
            totalLine.match(line).hasMatch())
            continue;
        const QRegularExpressionMatch match = entryLine.match(line);
        if (!match.hasMatch())
            return false;
        const QString mode = match.captured(1);
        if (!mode.startsWith(QLatin1Char('-')) || !isSettingsFileName(match.captured(3)) ||
            match.captured(2).toLongLong() > MAX_ENTRY_BYTES)
            return false;
        if (++entries > MAX_ENTRIES)
            return false;
    }
    return entries > 0;
}

// Checks what was unpacked once more on disk and moves it into a new import
// folder, so a half-checked folder is never left pending.
bool SettingsArchive::stageInto(const QString &unpacked)
{
    const QFileInfoList found = QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    if (found.isEmpty())
        return false;
    for (const QFileInfo &entry : found) {
        if (entry.isSymLink() || !entry.isFile() || !isSettingsFileName(entry.fileName()) ||
            entry.size() > MAX_ENTRY_BYTES)
            return false;
    }
    QDir(m_importDir).removeRecursively();
    if (!QDir().rename(unpacked, m_importDir))
        return false;
    return ::chmod(QFile::encodeName(m_importDir).constData(), 0755) == 0;
}
