#include "StartupCleaner.h"

#include "CommonDirUtils.h"
#include "OutputLogNames.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The templates' six random characters (QTemporaryDir "XXXXXX").
const char kRandomPart[] = "-[A-Za-z0-9]{6}$";

QString fromStd(const std::string &path)
{
    return QString::fromStdString(path);
}
} // namespace

StartupCleaner::Places StartupCleaner::agentPlaces()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const auto below = [dirs](const std::string &base, const std::string &work,
                              const std::string &leaf) {
        std::string path = dirs->concatPath(base, work);
        if (!leaf.empty())
            path = dirs->concatPath(path, leaf);
        return fromStd(path);
    };
    Places places;
    places.exchangeDir = fromStd(dirs->getImportExportDir());
    places.productDir = fromStd(dirs->getDataProductDir());
    places.stagingDirs << below(dirs->getLogDir(), LOGDIR_EVENT_LOG, LOGDIR_ZIP_CSV_LOG)
                       << below(dirs->getDataDir(), LOGDIR_DATA_LOG, LOGDIR_ZIP_CSV_LOG)
                       << below(dirs->getDataProductDir(), LOGDIR_ZIP_SYS_LOG, std::string());
    return places;
}

int StartupCleaner::clean() const
{
    int removed = 0;
    // An archive's, a PDF's and a settings export's build folders.
    removed +=
        removeBuildFolders(m_places.exchangeDir, {QStringLiteral("zip"), QStringLiteral("pdf"),
                                                  QStringLiteral("export")});
    // A settings import's unpacking folder.
    removed += removeBuildFolders(m_places.productDir, {QStringLiteral("import")});
    for (const QString &staging : m_places.stagingDirs) {
        // The log folder lets every user write: the staging folder and the
        // folder above it must be the agent's own, or they are left as the
        // log output's own check finds them.
        const QString parent = QFileInfo(staging).absolutePath();
        if (ownFolder(parent) && ownFolder(staging) && remove(staging, "staged work"))
            ++removed;
    }
    return removed;
}

int StartupCleaner::removeBuildFolders(const QString &dir, const QStringList &prefixes) const
{
    if (dir.isEmpty() || !ownFolder(dir))
        return 0;
    const QRegularExpression name(
        QStringLiteral("^\\.(%1)%2")
            .arg(prefixes.join(QLatin1Char('|')), QLatin1String(kRandomPart)));
    int removed = 0;
    const QStringList entries =
        QDir(dir).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &entry : entries) {
        const QString path = QDir(dir).filePath(entry);
        if (name.match(entry).hasMatch() && ownFolder(path) && remove(path, "unfinished output"))
            ++removed;
    }
    return removed;
}

bool StartupCleaner::ownFolder(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool StartupCleaner::remove(const QString &path, const char *what)
{
    // removeRecursively removes links inside, never what they point at.
    const bool done = QDir(path).removeRecursively();
    if (done)
        qWarning().noquote() << "Removed" << what << "an earlier run left:" << path;
    else
        qWarning().noquote() << "Could not remove" << what << "an earlier run left:" << path;
    return done;
}
