#pragma once

#include <QString>
#include <QStringList>

// Removes, at the agent's start, what its saves, PDFs and settings archives
// leave half-made when the agent is killed: the private folders in which a
// ZIP, a PDF or a settings export is built beside its target, the staging
// folders of the log saves and PDFs (day-file copies, HTML work files) and
// of the system information save, and a settings import's unpacking folder.
// Only names the agent itself makes are taken, only in its own folders, and
// never through a link; each removal is logged.
class StartupCleaner
{
public:
    struct Places
    {
        // Where archives, PDFs and the settings export are written.
        QString exchangeDir;
        // The data root's product folder (the settings import unpacks here).
        QString productDir;
        // Folders that hold nothing but one job's staged work.
        QStringList stagingDirs;
    };

    // The agent's folders in the current data root.
    static Places agentPlaces();

    explicit StartupCleaner(Places places) : m_places(std::move(places)) {}

    // The number of folders removed.
    int clean() const;

private:
    int removeBuildFolders(const QString &dir, const QStringList &prefixes) const;
    static bool ownFolder(const QString &path);
    static bool remove(const QString &path, const char *what);

    Places m_places;
};
