#pragma once

#include <mutex>
#include <set>
#include <string>

// Where every program keeps its settings, logs, data and shared files.
// Stateless: each getter rebuilds its path (with the data root in front) and
// the creating getters make the directory when it is missing.
class CommonDirUtils
{
public:
    static constexpr const char *DIR_NAME_KAVEX = "KAVEX";
    static constexpr const char *DIR_NAME_PRODUCT = "VYX";
    static constexpr const char *DIR_NAME_INIT = "INI";
    static constexpr const char *DIR_NAME_LOG = "LOG";
    static constexpr const char *DIR_NAME_DATA = "DATA";
    static constexpr const char *APP_DATA_ROOT = "/var/lib/";
    static constexpr const char *PUBLIC_DOCUMENT_ROOT = "/Users/Shared/";

    static CommonDirUtils *instance();

    std::string getDataProductDir();
    std::string getIniDir();
    std::string getLogDir();
    std::string getDataDir();
    std::string getCustomIniDirPath(std::string name);
    std::string getCustomIniDir(std::string name);
    std::string getScriptDir();
    std::string getPDFCSVDir();
    std::string getImportExportDir();
    std::string getAppDataDir();
    std::string getPublicDocumentDir();
    std::string getCurrentDir();
    std::string getWinPath(int);

    std::string concatPath(std::string head, std::string tail);

    // Creates the directory and its missing parents with mode 0755 (set
    // explicitly, so the process umask neither matters nor changes).
    void createDir(std::string path);
    // From now on a directory of the data root that was made or found is not
    // looked up again: the agent asks for them on every log entry and
    // settings read, and a look-up may wait for a busy disk.
    void keepKnownDirs();

private:
    CommonDirUtils() = default;

    std::string productDir(const char *root);
    // Creates path with createDir and then gives the leaf the given mode.
    std::string createdWithMode(const std::string &path, unsigned mode);

    std::mutex knownLock;
    bool keepKnown = false;
    std::set<std::string> known;
};
