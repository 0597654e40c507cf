/*
 * Turns an ini file into checked settings and writes them back. The constructor opens the file and
 * fills the members through small readers: numbers pass leadingNumber and readValue, then a range
 * check, while texts pass readText and, for addresses, readAddress. A reader replaces a missing or
 * unusable value by a default, so construction always ends with usable settings. save() takes the
 * opposite path, from the members through writeValue into a freshly opened and emptied record. The
 * two meet in m_loadFailed, which the constructor sets and save() obeys.
 */
#include "RemoteAgentParams.h"

#include "CommonDirUtils.h"

#include <QDebug>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// The constructor and save() share these names. A new setting needs a line in both, because save()
// empties the record first and a key it does not write is lost. After a rename, existing files
// fall back to the default for that setting.
const char *const KEY_TCP_PORT = "TCP_PORT";
const char *const KEY_UDP_PORT = "UDP_PORT";
const char *const KEY_TIMEOUT_CONNECT = "TIMEOUT_CONNECT";
const char *const KEY_TIMEOUT_RECEIVE = "TIMEOUT_RECEIVE";
const char *const KEY_TIMEOUT_TCP_SERVER_RECEIVE = "TIMEOUT_TCP_SERVER_RECEIVE";
const char *const KEY_NOTIFICATION_INTERVAL = "NOTIFICATION_INTERVAL";
const char *const KEY_TIMEOUT_CLIENT_ENCRYPTION = "TIMEOUT_CLIENT_ENCRYPTION";
const char *const KEY_TIMEOUT_SERVER_ENCRYPTION = "TIMEOUT_SERVER_ENCRYPTION";
const char *const KEY_MAX_RETRY_GET_SERVER_INFO = "MAX_RETRY_GET_SERVER_INFO";
const char *const KEY_INTERVAL_GET_SERVER_INFO = "INTERVAL_GET_SERVER_INFO";
const char *const KEY_MAX_DELAY_REGISTER = "MAX_DELAY_REGISTER";
const char *const KEY_INTERVAL_EXPIRE = "INTERVAL_EXPIRE";
const char *const KEY_INTERVAL_GET_AGENT_LIST = "INTERVAL_GET_AGENT_LIST";
const char *const KEY_LIMIT_REGISTER_FAILED = "LIMIT_REGISTER_FAILED";
const char *const KEY_LOG_ENABLED = "LOG_ENABLED";
const char *const KEY_COMMUNICATION_LEVEL = "COMMUNICATION_LEVEL";
const char *const KEY_SSL_CERTIFICATE_FILE = "SSL_CERTIFICATE_FILE";
const char *const KEY_SSL_PRIVATE_KEY_FILE = "SSL_PRIVATE_KEY_FILE";
const char *const KEY_SSL_CA_FILE = "SSL_CA_FILE";
const char *const KEY_BROADCAST_ADDRESS = "BROADCAST_ADDRESS";
const char *const KEY_BIND_ADDRESS = "BIND_ADDRESS";
const char *const KEY_VERSION = "VERSION";

// The leading decimal number of text (blanks skipped, a sign allowed);
// false without leading digits or outside 32 bits.
bool leadingNumber(const char *text, long long *value)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
        ++p;
    // The sign is stepped over only to test for a digit behind it; strtoll still starts at p and
    // applies it. So "-12ms" gives -12, while "-" and "- 5" are refused.
    const char *digits = (*p == '+' || *p == '-') ? p + 1 : p;
    if (*digits < '0' || *digits > '9')
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number. The explicit limits are needed as well: 3000000000 fits a long long
    // but not 32 bits.
    errno = 0;
    char *end = nullptr;
    const long long number = std::strtoll(p, &end, 10);
    if (errno == ERANGE || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return false;
    *value = number;
    return true;
}

} // namespace

RemoteAgentParams &RemoteAgentParams::getInstance()
{
    // A local static is built once even when several threads make the first call together. Later
    // edits of the file are not seen by this instance.
    static RemoteAgentParams instance(defaultPath());
    return instance;
}

std::string RemoteAgentParams::defaultPath()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return dirs->concatPath(dirs->getIniDir(), SETTING_FILENAME);
}

QString RemoteAgentParams::resolvedPath(const std::string &value)
{
    // Only a leading slash makes a path absolute; other text is joined to the product data
    // directory.
    if (!value.empty() && value.front() == '/')
        return QString::fromStdString(value);
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return QString::fromStdString(dirs->concatPath(dirs->getDataProductDir(), value));
}

RemoteAgentParams::RemoteAgentParams(const std::string &path) : m_path(path)
{
    IniFile::fileinfo file;
    const int opened = IniFile::open(m_path.c_str(), &file);
    // RESULT_NOT_EXIST is left out on purpose: a missing file is a normal first start that gives
    // the defaults, and save() may then create it.
    m_loadFailed = opened == IniFile::RESULT_ERROR || opened == IniFile::RESULT_NO_MEMORY;
    if (m_loadFailed)
        qWarning().noquote() << "RemoteAgent.ini could not be read; using the defaults:"
                             << QString::fromStdString(m_path);

    // The readers also run after a failed open; a read that does not return RESULT_OK yields the
    // default given here.
    m_tcpPort = readPort(file, KEY_TCP_PORT, DEFAULT_TCP_PORT);
    m_udpPort = readPort(file, KEY_UDP_PORT, DEFAULT_UDP_PORT);
    m_timeoutConnect = readAtLeast(file, KEY_TIMEOUT_CONNECT, 500, 1);
    m_timeoutReceive = readAtLeast(file, KEY_TIMEOUT_RECEIVE, 2000, 1);
    m_timeoutServerReceive = readAtLeast(file, KEY_TIMEOUT_TCP_SERVER_RECEIVE, 2000, 1);
    m_notificationInterval = readAtLeast(file, KEY_NOTIFICATION_INTERVAL, 5000, 1);
    m_timeoutClientEncryption = readAtLeast(file, KEY_TIMEOUT_CLIENT_ENCRYPTION, 500, 1);
    m_timeoutServerEncryption = readAtLeast(file, KEY_TIMEOUT_SERVER_ENCRYPTION, 500, 1);
    m_maxRetryGetServerInfo = readAtLeast(file, KEY_MAX_RETRY_GET_SERVER_INFO, 3, 1);
    m_intervalGetServerInfo = readAtLeast(file, KEY_INTERVAL_GET_SERVER_INFO, 30, 1);
    m_maxDelayRegister = readAtLeast(file, KEY_MAX_DELAY_REGISTER, 4096, 1);
    m_intervalExpire = readAtLeast(file, KEY_INTERVAL_EXPIRE, 15000, 1);
    m_intervalGetAgentList = readAtLeast(file, KEY_INTERVAL_GET_AGENT_LIST, 10000, 1);
    m_limitRegisterFailed = readAtLeast(file, KEY_LIMIT_REGISTER_FAILED, 3, 1);
    // Any number but 0 turns the log on, even -1. A word such as "true" has no leading digits, so
    // it gives the default 0 and the log stays off.
    m_logEnabled = readValue(file, KEY_LOG_ENABLED, 0) != 0;
    // The level has an upper bound too, so readAtLeast does not fit. The range is checked before
    // the cast so that m_level holds only named values: 2 is kept, 3 is logged and becomes 0.
    const int level = readValue(file, KEY_COMMUNICATION_LEVEL, COMMUNICATION_LEVEL_NORMAL);
    if (level < COMMUNICATION_LEVEL_NORMAL || level > COMMUNICATION_LEVEL_STAND_ALONE) {
        qWarning().noquote() << QStringLiteral(
                                    "RemoteAgent.ini COMMUNICATION_LEVEL=%1 is not 0-2; using 0.")
                                    .arg(level);
        m_level.store(COMMUNICATION_LEVEL_NORMAL);
    } else {
        m_level.store(RemoteAgentCommunicationLevel(level));
    }
    m_certificateFile = readText(file, KEY_SSL_CERTIFICATE_FILE, DEFAULT_CERTIFICATE_FILE);
    m_privateKeyFile = readText(file, KEY_SSL_PRIVATE_KEY_FILE, DEFAULT_PRIVATE_KEY_FILE);
    m_caFile = readText(file, KEY_SSL_CA_FILE, DEFAULT_CA_FILE);
    m_broadcastAddress = readAddress(file, KEY_BROADCAST_ADDRESS, DEFAULT_BROADCAST_ADDRESS,
                                     QHostAddress(QString::fromLatin1(DEFAULT_BROADCAST_ADDRESS)));
    // The empty default makes a missing key reach readAddress as empty text, which gives the null
    // address without a warning.
    m_bindAddress = readAddress(file, KEY_BIND_ADDRESS, "", QHostAddress());
    // Read only: the record is dropped without being written back.
    file.modified = false;
}

int RemoteAgentParams::readValue(IniFile::fileinfo &file, const char *key, int defaultValue)
{
    // The vector starts zero-filled and length is one less than its size, which leaves a byte for
    // the terminator that leadingNumber relies on.
    std::vector<char> buffer(DATABUF_SIZE);
    int length = DATABUF_SIZE - 1;
    if (IniFile::readData(&file, SECTION_NAME, key, buffer.data(), &length) != IniFile::RESULT_OK)
        return defaultValue;
    long long number = 0;
    if (!leadingNumber(buffer.data(), &number))
        return defaultValue;
    // The cast loses nothing, since leadingNumber has already refused values outside 32 bits.
    return int(number);
}

int RemoteAgentParams::readAtLeast(IniFile::fileinfo &file, const char *key, int defaultValue,
                                   int minimum)
{
    // A low value gives the default, not the minimum: NOTIFICATION_INTERVAL=0 becomes 5000, not 1.
    // A missing key passes without a warning as long as the default itself is at least the
    // minimum.
    const int value = readValue(file, key, defaultValue);
    if (value >= minimum)
        return value;
    qWarning().noquote() << QStringLiteral("RemoteAgent.ini %1=%2 is below %3; using %4.")
                                .arg(key)
                                .arg(value)
                                .arg(minimum)
                                .arg(defaultValue);
    return defaultValue;
}

quint16 RemoteAgentParams::readPort(IniFile::fileinfo &file, const char *key, quint16 defaultValue)
{
    // The port is tested as an int before it is narrowed; cast first, 70000 would wrap to 4464 and
    // look valid.
    const int value = readValue(file, key, defaultValue);
    if (value >= 1 && value <= 65535)
        return quint16(value);
    qWarning().noquote() << QStringLiteral("RemoteAgent.ini %1=%2 is not a port; using %3.")
                                .arg(key)
                                .arg(value)
                                .arg(defaultValue);
    return defaultValue;
}

std::string RemoteAgentParams::readText(IniFile::fileinfo &file, const char *key,
                                        const char *defaultValue)
{
    std::vector<char> buffer(DATABUF_SIZE);
    int length = DATABUF_SIZE - 1;
    // An empty value counts as a missing one, so "SSL_CA_FILE=" yields the default name, silently.
    if (IniFile::readData(&file, SECTION_NAME, key, buffer.data(), &length) != IniFile::RESULT_OK ||
        length == 0)
        return defaultValue;
    return std::string(buffer.data(), size_t(length));
}

QHostAddress RemoteAgentParams::readAddress(IniFile::fileinfo &file, const char *key,
                                            const char *defaultValue, const QHostAddress &fallback)
{
    const std::string text = readText(file, key, defaultValue);
    if (text.empty())
        return fallback;
    // Only a literal IPv4 address passes. A host name does not parse and "::1" has the IPv6
    // protocol, so both are logged and give the fallback. It is separate from defaultValue because
    // the bind address falls back to null, which has no text form here.
    const QHostAddress address(QString::fromStdString(text));
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return address;
    qWarning().noquote() << QStringLiteral("RemoteAgent.ini %1=%2 is not an IPv4 address.")
                                .arg(key, QString::fromStdString(text));
    return fallback;
}

bool RemoteAgentParams::writeValue(IniFile::fileinfo &file, const char *key, int value)
{
    return writeValue(file, key, std::to_string(value));
}

bool RemoteAgentParams::writeValue(IniFile::fileinfo &file, const char *key, std::string value)
{
    // This changes only the record in memory; the file is replaced when save() closes it.
    return IniFile::writeData(&file, SECTION_NAME, key, value.c_str()) == IniFile::RESULT_OK;
}

bool RemoteAgentParams::save()
{
    // The flag is set only during construction, so a file repaired afterwards is still refused
    // until a new object has read it.
    if (m_loadFailed) {
        qWarning().noquote() << "RemoteAgent.ini is not saved: the file there failed to load:"
                             << QString::fromStdString(m_path);
        return false;
    }
    // An existing file is loaded and emptied in memory rather than truncated
    // on disk, so its close replaces it atomically and keeps a ".back".
    IniFile::fileinfo file;
    int opened = IniFile::open(m_path.c_str(), &file);
    // Only a missing file is created. Another open error ends the save, so a file that exists but
    // cannot be read is not overwritten.
    if (opened == IniFile::RESULT_NOT_EXIST)
        opened = IniFile::create(m_path.c_str(), &file);
    if (opened != IniFile::RESULT_OK) {
        qWarning().noquote() << "RemoteAgent.ini could not be opened for saving:"
                             << QString::fromStdString(m_path);
        return false;
    }
    // Whatever the file gained since it was read, such as hand edits or unknown keys, is dropped
    // here; the members are the sole source of what follows.
    IniFile::deleteSessionList(&file);
    bool ok = true;
    // The call stands before "&& ok" so that each write is still attempted after one has failed,
    // while ok stays false once it is false.
    ok = writeValue(file, KEY_TCP_PORT, m_tcpPort) && ok;
    ok = writeValue(file, KEY_UDP_PORT, m_udpPort) && ok;
    ok = writeValue(file, KEY_TIMEOUT_CONNECT, m_timeoutConnect) && ok;
    ok = writeValue(file, KEY_TIMEOUT_RECEIVE, m_timeoutReceive) && ok;
    ok = writeValue(file, KEY_TIMEOUT_TCP_SERVER_RECEIVE, m_timeoutServerReceive) && ok;
    ok = writeValue(file, KEY_NOTIFICATION_INTERVAL, m_notificationInterval) && ok;
    ok = writeValue(file, KEY_TIMEOUT_CLIENT_ENCRYPTION, m_timeoutClientEncryption) && ok;
    ok = writeValue(file, KEY_TIMEOUT_SERVER_ENCRYPTION, m_timeoutServerEncryption) && ok;
    ok = writeValue(file, KEY_MAX_RETRY_GET_SERVER_INFO, m_maxRetryGetServerInfo) && ok;
    ok = writeValue(file, KEY_INTERVAL_GET_SERVER_INFO, m_intervalGetServerInfo) && ok;
    ok = writeValue(file, KEY_MAX_DELAY_REGISTER, m_maxDelayRegister) && ok;
    ok = writeValue(file, KEY_INTERVAL_EXPIRE, m_intervalExpire) && ok;
    ok = writeValue(file, KEY_INTERVAL_GET_AGENT_LIST, m_intervalGetAgentList) && ok;
    ok = writeValue(file, KEY_LIMIT_REGISTER_FAILED, m_limitRegisterFailed) && ok;
    ok = writeValue(file, KEY_LOG_ENABLED, m_logEnabled ? 1 : 0) && ok;
    // The level is the one value here that can differ from what the constructor loaded. It is
    // sampled at this point, so a change made after it waits for the next save.
    ok = writeValue(file, KEY_COMMUNICATION_LEVEL, int(m_level.load())) && ok;
    // The setting texts are stored, not the resolved paths, so a relative name stays relative to
    // the data directory.
    ok = writeValue(file, KEY_SSL_CERTIFICATE_FILE, m_certificateFile) && ok;
    ok = writeValue(file, KEY_SSL_PRIVATE_KEY_FILE, m_privateKeyFile) && ok;
    ok = writeValue(file, KEY_SSL_CA_FILE, m_caFile) && ok;
    ok = writeValue(file, KEY_BROADCAST_ADDRESS, m_broadcastAddress.toString().toStdString()) && ok;
    // A null address is written as empty text, which the constructor reads back as null.
    ok = writeValue(file, KEY_BIND_ADDRESS,
                    m_bindAddress.isNull() ? std::string()
                                           : m_bindAddress.toString().toStdString()) &&
         ok;
    ok = writeValue(file, KEY_VERSION, std::string(SETTING_VERSION)) && ok;
    if (!ok)
        file.modified = false; // a half-written record never replaces the file
    // close() comes first in the expression so that it runs even after a failed write; the other
    // order would skip it and leave the record open.
    ok = IniFile::close(&file) == IniFile::RESULT_OK && ok;
    if (!ok)
        qWarning().noquote() << "RemoteAgent.ini could not be saved:"
                             << QString::fromStdString(m_path);
    return ok;
}
