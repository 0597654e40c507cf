#pragma once

#include "IniFile.h"

#include <QHostAddress>
#include <QString>

#include <atomic>
#include <string>

enum RemoteAgentCommunicationLevel : qint32
{
    COMMUNICATION_LEVEL_NORMAL = 0,
    COMMUNICATION_LEVEL_SILENT = 1,
    COMMUNICATION_LEVEL_STAND_ALONE = 2,
};

// Every number of the remote-agent machinery, read once per process from
// "RemoteAgent.ini" in the settings directory. Only the communication level
// changes at run time; saving rewrites the whole file.
//
// A port outside 1..65535 or an interval, time-out or limit below 1 would
// stall or divide by zero later on: such values fall back to their defaults
// and are logged. The TLS identity (certificate, private key) and the
// authority that signs every agent of the installation are PEM files named
// here; a relative name lies in the product's data directory, beside (not
// inside) the settings directory, so a settings export never carries the key.
// A stored communication level other than 0-2 is read as normal, logged.
class RemoteAgentParams
{
public:
    static constexpr const char *SETTING_FILENAME = "RemoteAgent.ini";
    static constexpr const char *SECTION_NAME = "RemoteAgentSetting";
    static constexpr const char *SETTING_VERSION = "1.0.0";
    static constexpr int DATABUF_SIZE = 4096;

    static constexpr quint16 DEFAULT_TCP_PORT = 50575;
    static constexpr quint16 DEFAULT_UDP_PORT = 50575;
    static constexpr const char *DEFAULT_CERTIFICATE_FILE = "RemoteAgentCertificate.pem";
    static constexpr const char *DEFAULT_PRIVATE_KEY_FILE = "RemoteAgentPrivateKey.pem";
    static constexpr const char *DEFAULT_CA_FILE = "RemoteAgentCA.pem";
    static constexpr const char *DEFAULT_BROADCAST_ADDRESS = "255.255.255.255";

    // The process-wide settings, read from the settings directory at the first call.
    static RemoteAgentParams &getInstance();

    // Reads the file at path (all defaults when it is missing).
    explicit RemoteAgentParams(const std::string &path);
    RemoteAgentParams(const RemoteAgentParams &) = delete;
    RemoteAgentParams &operator=(const RemoteAgentParams &) = delete;

    quint16 getTCPPort() const { return m_tcpPort; }
    quint16 getUDPPort() const { return m_udpPort; }
    int getMsTimeoutConnect() const { return m_timeoutConnect; }
    int getMsTimeoutReceive() const { return m_timeoutReceive; }
    int getMsTimeoutServerReceive() const { return m_timeoutServerReceive; }
    int getMsNotificationInterval() const { return m_notificationInterval; }
    int getMsTimeoutClientEncryption() const { return m_timeoutClientEncryption; }
    int getMsTimeoutServerEncryption() const { return m_timeoutServerEncryption; }
    int getMaxRetryGetServerInfo() const { return m_maxRetryGetServerInfo; }
    int getMsIntervalGetServerInfo() const { return m_intervalGetServerInfo; }
    int getMsMaxDelayRegister() const { return m_maxDelayRegister; }
    int getMsIntervalExpire() const { return m_intervalExpire; }
    int getMsIntervalGetAgentList() const { return m_intervalGetAgentList; }
    int getLimitRegisterFailed() const { return m_limitRegisterFailed; }
    bool getLogEnabled() const { return m_logEnabled; }
    RemoteAgentCommunicationLevel getCommunicationLevel() const { return m_level.load(); }
    // In memory only; save() stores it.
    void setCommunicationLevel(RemoteAgentCommunicationLevel level) { m_level.store(level); }

    // The setting texts and the files they name.
    std::string getCertificateFile() const { return m_certificateFile; }
    std::string getPrivateKeyFile() const { return m_privateKeyFile; }
    std::string getCAFile() const { return m_caFile; }
    // Where the browse master's notices go (IPv4).
    QHostAddress getBroadcastAddress() const { return m_broadcastAddress; }
    // The one local address the agent speaks from and serves on; null (the
    // default) for every address of the host.
    QHostAddress getBindAddress() const { return m_bindAddress; }
    QString certificatePath() const { return resolvedPath(m_certificateFile); }
    QString privateKeyPath() const { return resolvedPath(m_privateKeyFile); }
    QString caPath() const { return resolvedPath(m_caFile); }

    // Rewrites the whole file. False (and a warning) when it cannot be
    // written, or when the file that was there failed to load: it is kept
    // rather than replaced by defaults.
    bool save();

    int readValue(IniFile::fileinfo &file, const char *key, int defaultValue);
    bool writeValue(IniFile::fileinfo &file, const char *key, int value);
    bool writeValue(IniFile::fileinfo &file, const char *key, std::string value);

private:
    static std::string defaultPath();
    static QString resolvedPath(const std::string &value);
    // readValue, with values below minimum replaced by the default and logged.
    int readAtLeast(IniFile::fileinfo &file, const char *key, int defaultValue, int minimum);
    quint16 readPort(IniFile::fileinfo &file, const char *key, quint16 defaultValue);
    std::string readText(IniFile::fileinfo &file, const char *key, const char *defaultValue);
    // An IPv4 address text; anything else gives fallback, logged.
    QHostAddress readAddress(IniFile::fileinfo &file, const char *key, const char *defaultValue,
                             const QHostAddress &fallback);

    std::string m_path;
    bool m_loadFailed = false;
    quint16 m_tcpPort = DEFAULT_TCP_PORT;
    quint16 m_udpPort = DEFAULT_UDP_PORT;
    int m_timeoutConnect = 500;
    int m_timeoutReceive = 2000;
    int m_timeoutServerReceive = 2000;
    int m_notificationInterval = 5000;
    int m_timeoutClientEncryption = 500;
    int m_timeoutServerEncryption = 500;
    int m_maxRetryGetServerInfo = 3;
    int m_intervalGetServerInfo = 30;
    int m_maxDelayRegister = 4096;
    int m_intervalExpire = 15000;
    int m_intervalGetAgentList = 10000;
    int m_limitRegisterFailed = 3;
    bool m_logEnabled = false;
    std::atomic<RemoteAgentCommunicationLevel> m_level{COMMUNICATION_LEVEL_NORMAL};
    std::string m_certificateFile = DEFAULT_CERTIFICATE_FILE;
    std::string m_privateKeyFile = DEFAULT_PRIVATE_KEY_FILE;
    std::string m_caFile = DEFAULT_CA_FILE;
    QHostAddress m_broadcastAddress{QString::fromLatin1(DEFAULT_BROADCAST_ADDRESS)};
    QHostAddress m_bindAddress;
};
