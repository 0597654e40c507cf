/*
 * Packs folders and unpacks archives by running external programs, building each result in a
 * temporary folder beside its destination so that the final step is a rename. Packing runs zip,
 * sets the mode and renames; unpacking checks the entry listing first, then extracts, settles the
 * modes and merges the result into the target folder. A step that fails returns false and ends the
 * call, and the QTemporaryDir then removes whatever is left in staging. Program paths and time-out
 * are set at construction and used by each run.
 */
#include "ZipArchiver.h"

#include "ChildProcess.h"
#include "CommonDirUtils.h"
#include "HelperProgram.h"
#include "OutputLogNames.h"
#include "OutputLogger.h"
#include "SettingFileAccess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <sys/stat.h>

namespace {
void logLine(const QString &text)
{
    OutputLogger::instance()->outputLog(text.toUtf8().toStdString());
}

QString programSetting(const std::map<std::string, std::string> &values, const std::string &key,
                       const std::string &fallback)
{
    const auto found = values.find(key);
    const QString value = found == values.end() ? QString() : QString::fromStdString(found->second);
    // Only an absolute path is taken. An absent or empty value falls back silently, a relative one
    // with a log line.
    if (QDir::isAbsolutePath(value))
        return value;
    if (!value.isEmpty())
        logLine(QStringLiteral("[zip] %1 is not an absolute path, %2 used")
                    .arg(QString::fromStdString(key), QString::fromStdString(fallback)));
    return QString::fromStdString(fallback);
}

QList<QByteArray> outputLines(const QByteArray &output)
{
    // The output "a\nb\n" splits into "a", "b" and an empty piece; dropping the last leaves one
    // item per line, which the index arithmetic of listSafeEntries relies on.
    QList<QByteArray> lines = output.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

ZipArchiver::ZipArchiver() : m_timeoutMs(COMMAND_TIMEOUT_MS)
{
    std::map<std::string, std::string> values = {
        {OUTLOG_PARAM_ZIP_PROGRAM, OUTLOG_ZIP_PROGRAM_DEF},
        {OUTLOG_PARAM_UNZIP_PROGRAM, OUTLOG_UNZIP_PROGRAM_DEF},
    };
    SettingFileAccess access;
    if (access.isFileExists(OUTPUT_LOGGER_FILE_NAME) == 0)
        access.readFileDataOrDefault(OUTPUT_LOGGER_FILE_NAME, GROUP_OUTLOG_PARAM, &values);
    m_zipProgram = programSetting(values, OUTLOG_PARAM_ZIP_PROGRAM, OUTLOG_ZIP_PROGRAM_DEF);
    m_unzipProgram = programSetting(values, OUTLOG_PARAM_UNZIP_PROGRAM, OUTLOG_UNZIP_PROGRAM_DEF);
}

ZipArchiver::ZipArchiver(const QString &zipProgram, const QString &unzipProgram, int timeoutMs)
    : m_zipProgram(zipProgram), m_unzipProgram(unzipProgram), m_timeoutMs(timeoutMs)
{
}

bool ZipArchiver::reportIfMissing(const QString &program)
{
    // zip and unzip are packages of their own names.
    return HelperProgram::reportIfMissing(
        program, QFileInfo(program).fileName(),
        QStringLiteral("log saves, system information saves and settings archives fail"));
}

bool ZipArchiver::run(const QString &program, const QStringList &arguments,
                      const QString &workingDir, QByteArray *output)
{
    // No prompt can wait for an answer (no terminal, no input), and unread
    // output cannot fill a pipe.
    ChildProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());

    // One deadline covers both the start and the run, so m_timeoutMs limits their sum.
    const QDeadlineTimer deadline(m_timeoutMs);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitStarted(deadline)) {
        reportIfMissing(program);
        logLine(QStringLiteral("[zip] cannot start %1: %2").arg(program, process.errorString()));
        return false;
    }
    if (!process.waitFinished(deadline)) {
        logLine(QStringLiteral("[zip] %1 stopped after %2 ms").arg(program).arg(m_timeoutMs));
        return false;
    }
    if (!process.succeeded()) {
        // After a crash the exit code means nothing, so -1 is logged in its place.
        logLine(QStringLiteral("[zip] %1 failed, exit status %2")
                    .arg(program)
                    .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1));
        return false;
    }
    // QProcess gathers the output in memory while waitFinished waits, so a long listing does not
    // block the program and can be read here in one go.
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

bool ZipArchiver::compressZipFolder(const QString &archive, const QString &folder, unsigned mode)
{
    const QDir source(folder);
    // An empty name must be refused, since QDir would take it as the current directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Hidden entries are not listed, as a shell's "*" would not match them.
    const QStringList entries =
        source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    if (entries.isEmpty())
        return false;

    // A relative archive name is resolved against the source folder, not the agent's working
    // directory.
    const QFileInfo target(source.absoluteFilePath(archive));
    // Staging in the target's own folder keeps the later rename on one file system. It is created
    // after the entries were listed, so it is not packed when the archive goes into the source
    // folder itself.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.zip-XXXXXX"));
    if (!staging.isValid()) {
        // A read-only or missing target folder: the save fails here.
        logLine(QStringLiteral("[zip] cannot write in %1: %2")
                    .arg(target.absolutePath(), staging.errorString()));
        qWarning("Archive %s not written: cannot write in %s: %s",
                 qPrintable(target.absoluteFilePath()), qPrintable(target.absolutePath()),
                 qPrintable(staging.errorString()));
        return false;
    }
    // A name ending in ".zip" keeps zip from appending one of its own.
    const QString built = staging.filePath(QStringLiteral("archive.zip"));
    // With -nw a name such as "a[1].csv" is not treated as a pattern, and "--" keeps an entry that
    // begins with a dash from being read as an option.
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-nw"), built,
                          QStringLiteral("--")};
    arguments += entries;
    // The entries are bare names, so the program has to run inside the source folder to find them;
    // this also makes the stored paths relative.
    if (!run(m_zipProgram, arguments, source.absolutePath(), nullptr))
        return false;
    const QByteArray builtName = QFile::encodeName(built);
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    // The mode is set before the rename, so the archive never appears under its final name with
    // another mode.
    if (::chmod(builtName.constData(), mode) != 0)
        return false;
    return std::rename(builtName.constData(), finalName.constData()) == 0;
}

bool ZipArchiver::isSafeEntryName(const QByteArray &name)
{
    if (name.isEmpty() || name.startsWith('/') || name.startsWith('\\'))
        return false;
    for (char c : name) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
        // negative and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    // unzip turns backslashes into separators, so both split components; a
    // drive letter is an absolute name as well.
    if (name.size() >= 2 && name.at(1) == ':')
        return false;
    QByteArray normalised = name;
    normalised.replace('\\', '/');
    // Whole components are compared: "a\..\b" becomes "a/../b" and is refused, while "a..b/c"
    // passes.
    for (const QByteArray &part : normalised.split('/')) {
        if (part == "..")
            return false;
    }
    return true;
}

bool ZipArchiver::listSafeEntries(const QString &archive)
{
    QByteArray names;
    QByteArray listing;
    if (!run(m_unzipProgram, {QStringLiteral("-Z1"), archive}, QString(), &names) ||
        !run(m_unzipProgram, {QStringLiteral("-Z"), QStringLiteral("-s"), archive}, QString(),
             &listing))
        return false;
    const QList<QByteArray> entries = outputLines(names);
    const QList<QByteArray> lines = outputLines(listing);
    // The short listing is a two-line head, one line per entry in the same
    // order as the name listing, each ending with the name, and a total.
    if (entries.isEmpty() || lines.size() < entries.size() + 2)
        return false;
    for (int i = 0; i < entries.size(); ++i) {
        const QByteArray &name = entries.at(i);
        const QByteArray &line = lines.at(i + 2);
        if (!isSafeEntryName(name) || !line.endsWith(name) || line.startsWith('l')) {
            logLine(QStringLiteral("[unzip] refused entry %1 of %2")
                        .arg(QString::fromUtf8(name), archive));
            return false;
        }
    }
    return true;
}

bool ZipArchiver::settleUnpacked(const QString &root)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QByteArray path = QFile::encodeName(it.filePath());
        struct stat st;
        // lstat reports on a link itself, so a link reaches the refusal below instead of having
        // its target's mode changed.
        if (::lstat(path.constData(), &st) != 0)
            return false;
        if (S_ISDIR(st.st_mode)) {
            if (::chmod(path.constData(), 0755) != 0)
                return false;
        } else if (S_ISREG(st.st_mode)) {
            // A file of mode 0755 becomes 0644, 0444 becomes 0644 and 0640 stays as it is.
            if (::chmod(path.constData(), (st.st_mode & 0644) | 0600) != 0)
                return false;
        } else {
            return false; // a link or a special file slipped past the listing
        }
    }
    return true;
}

bool ZipArchiver::moveInto(const QString &from, const QString &to)
{
    QFileInfo target(to);
    // With nothing to merge, the whole tree moves in one rename. The rmdir clears an empty folder
    // out of the way, and its failure on a missing one does not matter.
    if (!target.exists() ||
        (target.isDir() &&
         QDir(to).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))) {
        QDir().rmdir(to);
        return std::rename(QFile::encodeName(from).constData(),
                           QFile::encodeName(to).constData()) == 0;
    }
    if (!target.isDir())
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
    // Existing folders are merged: content/a/x moved into a target that has a/y gives both a/x and
    // a/y. A file of the same name is replaced, and after a failure the entries already moved stay
    // where they are.
    for (const QFileInfo &entry : entries) {
        const QString next = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!moveInto(entry.filePath(), next))
                return false;
        } else if (std::rename(QFile::encodeName(entry.filePath()).constData(),
                               QFile::encodeName(next).constData()) != 0) {
            return false;
        }
    }
    return true;
}

bool ZipArchiver::decompressionZipFile(const QString &archive, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // The absolute path begins with a slash, so unzip cannot take the archive's name for an
    // option.
    const QString source = QFileInfo(archive).absoluteFilePath();
    if (!listSafeEntries(source))
        return false;

    const QFileInfo target(folder);
    // The parent has to exist before the staging folder can be made in it.
    CommonDirUtils::instance()->createDir(target.absolutePath().toUtf8().toStdString());
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral("-XXXXXX"));
    if (!staging.isValid())
        return false;
    const QString unpacked = staging.filePath(QStringLiteral("content"));
    if (!run(m_unzipProgram,
             {QStringLiteral("-o"), QStringLiteral("-q"), source, QStringLiteral("-d"), unpacked},
             QString(), nullptr))
        return false;
    // settleUnpacked visits only what lies below its root, so the top folder gets its mode here.
    if (!QFileInfo(unpacked).isDir() || !settleUnpacked(unpacked) ||
        ::chmod(QFile::encodeName(unpacked).constData(), 0755) != 0)
        return false;
    return moveInto(unpacked, target.absoluteFilePath());
}
