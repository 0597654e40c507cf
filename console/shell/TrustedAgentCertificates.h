#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// The agent certificates the console trusts over TLS: every certificate in the
// "*.pem" files of one folder. The folder is the setting TRUSTED_CERT_DIR of
// group AGENT_TLS in the console's settings file; without the file or the key
// it is "TrustedAgents" in the settings directory. The console never writes
// the file.
class TrustedAgentCertificates
{
public:
    static constexpr const char *SETTING_FILE_NAME = "MonivoSetting.ini";
    static constexpr const char *GROUP_AGENT_TLS = "AGENT_TLS";
    static constexpr const char *KEY_TRUSTED_CERT_DIR = "TRUSTED_CERT_DIR";
    static constexpr const char *DEFAULT_DIR_NAME = "TrustedAgents";

    static QString folder();
    static QList<QSslCertificate> load();
};
