#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// INI keys of a script settings file, in the order they are written.
inline constexpr const char *SCRIPT_EXECUTION_SETTING_SECTION = "SCRIPT_SETTING";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_NUM = "SCRIPT_NUM";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_NAME = "SCRIPT_NAME";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_PROTOCOL = "PROTOCOL";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_HOSTNAME = "HOSTNAME";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_HOST_OS = "HOST_OS";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_CHAR_SET = "CHAR_SET";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_GENERAL_USER_NAME = "GENERAL_USER_NAME";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_GENERAL_USER_PASS = "GENERAL_USER_PASS";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_ADMIN_USER_NAME = "ADMIN_USER_NAME";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_ADMIN_USER_PASS = "ADMIN_USER_PASS";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_MAX_RETRY = "MAX_RETRY";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_CONNECTION_TIMEOUT = "CONNECTION_TIMEOUT";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_PATH = "SCRIPT_PATH";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_SHUTDOWN_TIME = "SHUTDOWN_TIME";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_ENABLED_EXEC_SHUTDOWN =
    "ENABLED_EXEC_SHUTDOWN";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_REGISTERED_EVENT_LIST =
    "REGISTERED_EVENT_LIST";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_PRIORITY = "PRIORITY";
inline constexpr const char *SCRIPT_EXECUTION_SETTING_KEY_VERSION = "VERSION";

// One shutdown script: where it connects, with which credentials, which
// dialogue file it plays, when it runs and in which order. The credentials
// are kept in the codec's encrypted text form; only the decrypting getters
// give the plain values.
class ScriptSetting
{
public:
    enum Protocol
    {
        ProtocolNone = 0,
        ProtocolTelnet = 1,
        ProtocolSSH1 = 2,
        ProtocolSSH2 = 3,
        ProtocolCommandLine = 4
    };
    enum HostOS
    {
        HostOSOther = 0,
        HostOSWindows = 1,
        HostOSLinux = 2,
        HostOSMac = 3,
        HostOSUnix = 4
    };

    int getScriptNum() const { return m_scriptNum; }
    void setScriptNum(int value) { m_scriptNum = value; }
    QString getScriptName() const { return m_scriptName; }
    void setScriptName(const QString &value) { m_scriptName = value; }
    // Whether a number from a console or a file names a value of the
    // enumeration (the run-at-shutdown flag is 0 or 1).
    static bool isProtocol(long long value);
    static bool isHostOS(long long value);
    static bool isExecShutdownFlag(long long value);

    Protocol getProtocol() const { return m_protocol; }
    void setProtocol(Protocol value) { m_protocol = value; }
    QString getHostName() const { return m_hostName; }
    void setHostName(const QString &value) { m_hostName = value; }
    HostOS getHostOS() const { return m_hostOS; }
    void setHostOS(HostOS value) { m_hostOS = value; }
    QString getCharSetName() const { return m_charSetName; }
    void setCharSetName(const QString &value) { m_charSetName = value; }

    QByteArray getEncryptedGeneralUserName() const { return m_generalUserName; }
    void setEncryptedGeneralUserName(const QByteArray &value) { m_generalUserName = value; }
    QByteArray getEncryptedGeneralUserPass() const { return m_generalUserPass; }
    void setEncryptedGeneralUserPass(const QByteArray &value) { m_generalUserPass = value; }
    QByteArray getEncryptedAdminUserName() const { return m_adminUserName; }
    void setEncryptedAdminUserName(const QByteArray &value) { m_adminUserName = value; }
    QByteArray getEncryptedAdminUserPass() const { return m_adminUserPass; }
    void setEncryptedAdminUserPass(const QByteArray &value) { m_adminUserPass = value; }

    int getMaxRetry() const { return m_maxRetry; }
    void setMaxRetry(int value) { m_maxRetry = value; }
    int getConnectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(int value) { m_connectionTimeout = value; }
    QString getScriptPath() const { return m_scriptPath; }
    void setScriptPath(const QString &value) { m_scriptPath = value; }
    int getShutdownTime() const { return m_shutdownTime; }
    void setShutdownTime(int value) { m_shutdownTime = value; }
    int getEnabledExecShutdown() const { return m_enabledExecShutdown; }
    void setEnabledExecShutdown(int value) { m_enabledExecShutdown = value; }
    QString getEventListString() const { return m_eventListString; }
    void setEventListString(const QString &value) { m_eventListString = value; }
    int getPriority() const { return m_priority; }
    void setPriority(int value) { m_priority = value; }

    // The plain credentials: decrypted with the codec's key, read as UTF-8 up
    // to a first NUL. Empty when the stored field is empty or does not
    // decrypt.
    QString getGeneralUserName() const;
    QString getGeneralUserPass() const;
    QString getAdminUserName() const;
    QString getAdminUserPass() const;

    // The registered event ids in string order; an empty or non-numeric piece
    // gives 0.
    QList<int> getEventList() const;

private:
    int m_scriptNum = 0;
    QString m_scriptName;
    Protocol m_protocol = ProtocolNone;
    QString m_hostName;
    HostOS m_hostOS = HostOSOther;
    QString m_charSetName;
    QByteArray m_generalUserName;
    QByteArray m_generalUserPass;
    QByteArray m_adminUserName;
    QByteArray m_adminUserPass;
    int m_maxRetry = 0;
    int m_connectionTimeout = 1;
    QString m_scriptPath;
    int m_shutdownTime = 1;
    int m_enabledExecShutdown = 0;
    QString m_eventListString;
    int m_priority = 0;
};
