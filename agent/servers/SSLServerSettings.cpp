/*
 * Turns the text values of a settings file into the paths and limits that the console servers
 * start with. load() seeds a map with the defaults, lets the file's values replace them and checks
 * each entry on its own, so one bad number costs only that setting. File names go through
 * resolvedPath() and numbers through positiveNumber(). defaults() gives the same structure without
 * reading the settings file.
 */
#include "SSLServerSettings.h"

#include "CommonDirUtils.h"
#include "SettingFileAccess.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <map>

namespace {

const char *const KEY_CERTIFICATE_FILE = "SSL_CERTIFICATE_FILE";
const char *const KEY_PRIVATE_KEY_FILE = "SSL_PRIVATE_KEY_FILE";
const char *const KEY_MAX_CONNECTIONS = "MAX_CONNECTIONS";
const char *const KEY_HANDSHAKE_TIMEOUT = "HANDSHAKE_TIMEOUT";
const char *const KEY_REQUEST_TIMEOUT = "REQUEST_TIMEOUT";
const char *const KEY_MAX_LOCAL_CONNECTIONS = "MAX_LOCAL_CONNECTIONS";
const char *const KEY_MAX_LOCAL_CONNECTIONS_PER_USER = "MAX_LOCAL_CONNECTIONS_PER_USER";

// Reads the leading decimal digits of the value, so "12abc" gives 12, while "abc", "0" and "-5"
// give the default. A number too long for long long is clamped by strtoll to its limit, which the
// upper bound then rejects, so the cast to int below cannot overflow.
int positiveNumber(const std::map<std::string, std::string> &values, const char *key,
                   int defaultValue)
{
    const auto found = values.find(key);
    if (found == values.end())
        return defaultValue;
    const char *begin = found->second.c_str();
    char *end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || value < 1 || value > 0x7fffffff) {
        qWarning("%s: %s=%s is not a positive number, using %d",
                 SSLServerSettings::SETTING_FILENAME, key, begin, defaultValue);
        return defaultValue;
    }
    return int(value);
}

} // namespace

// An absolute path is taken as it is; anything else is joined to the product's data directory. An
// empty value would name no file, so load() puts the default name in its place first.
QString SSLServerSettings::resolvedPath(const std::string &value)
{
    if (!value.empty() && value.front() == '/')
        return QString::fromStdString(value);
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return QString::fromStdString(dirs->concatPath(dirs->getDataProductDir(), value));
}

SSLServerSettings SSLServerSettings::defaults()
{
    // The numeric members keep the initial values given in the struct; only the two paths have to
    // be worked out at run time.
    SSLServerSettings settings;
    settings.certificatePath = resolvedPath(DEFAULT_CERTIFICATE_FILE);
    settings.privateKeyPath = resolvedPath(DEFAULT_PRIVATE_KEY_FILE);
    return settings;
}

SSLServerSettings SSLServerSettings::load()
{
    // Each console server's thread reads it at its start; a missing file
    // is created once, not by two threads at the same moment.
    static QMutex loading;
    QMutexLocker locker(&loading);
    std::map<std::string, std::string> values = {
        {KEY_CERTIFICATE_FILE, DEFAULT_CERTIFICATE_FILE},
        {KEY_PRIVATE_KEY_FILE, DEFAULT_PRIVATE_KEY_FILE},
        {KEY_MAX_CONNECTIONS, std::to_string(DEFAULT_MAX_CONNECTIONS)},
        {KEY_HANDSHAKE_TIMEOUT, std::to_string(DEFAULT_HANDSHAKE_TIMEOUT_MS)},
        {KEY_REQUEST_TIMEOUT, std::to_string(DEFAULT_REQUEST_TIMEOUT_MS)},
        {KEY_MAX_LOCAL_CONNECTIONS, std::to_string(DEFAULT_MAX_LOCAL_CONNECTIONS)},
        {KEY_MAX_LOCAL_CONNECTIONS_PER_USER,
         std::to_string(DEFAULT_MAX_LOCAL_CONNECTIONS_PER_USER)},
    };
    SettingFileAccess access;
    if (!access.readFileDataOrDefault(SETTING_FILENAME, SECTION_NAME, &values))
        qWarning("%s could not be read; using the defaults", SETTING_FILENAME);

    SSLServerSettings settings;
    const std::string certificate = values[KEY_CERTIFICATE_FILE];
    const std::string key = values[KEY_PRIVATE_KEY_FILE];
    // A key present in the file with nothing after it replaces the seeded default with an empty
    // string, hence the second fallback here.
    settings.certificatePath =
        resolvedPath(certificate.empty() ? DEFAULT_CERTIFICATE_FILE : certificate);
    settings.privateKeyPath = resolvedPath(key.empty() ? DEFAULT_PRIVATE_KEY_FILE : key);
    settings.maxConnections = positiveNumber(values, KEY_MAX_CONNECTIONS, DEFAULT_MAX_CONNECTIONS);
    settings.handshakeTimeoutMs =
        positiveNumber(values, KEY_HANDSHAKE_TIMEOUT, DEFAULT_HANDSHAKE_TIMEOUT_MS);
    settings.requestTimeoutMs =
        positiveNumber(values, KEY_REQUEST_TIMEOUT, DEFAULT_REQUEST_TIMEOUT_MS);
    settings.maxLocalConnections =
        positiveNumber(values, KEY_MAX_LOCAL_CONNECTIONS, DEFAULT_MAX_LOCAL_CONNECTIONS);
    settings.maxLocalConnectionsPerUser = positiveNumber(values, KEY_MAX_LOCAL_CONNECTIONS_PER_USER,
                                                         DEFAULT_MAX_LOCAL_CONNECTIONS_PER_USER);
    return settings;
}
