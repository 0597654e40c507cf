/*
 * Finds the folder of trusted agent certificates and reads them from it. load asks folder for the
 * path on each call and nothing is cached here, so changed certificate files take effect at the
 * next load.
 */
#include "TrustedAgentCertificates.h"

#include "CommonDirUtils.h"
#include "SettingFileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <string>

QString TrustedAgentCertificates::folder()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const std::string iniDir = dirs->getCustomIniDirPath(CommonDirUtils::DIR_NAME_INIT);
    QString result = QString::fromStdString(dirs->concatPath(iniDir, DEFAULT_DIR_NAME));

    // Looked for without the settings reader, which would create the file.
    const QString settingsFile =
        QString::fromStdString(dirs->concatPath(iniDir, SETTING_FILE_NAME));
    if (!QFileInfo::exists(settingsFile))
        return result;
    SettingFileAccess settings;
    // The key starts out empty, and a value still empty after the read keeps the default folder.
    std::map<std::string, std::string> values{{KEY_TRUSTED_CERT_DIR, std::string()}};
    if (settings.readFileData(SETTING_FILE_NAME, GROUP_AGENT_TLS, &values)) {
        const auto found = values.find(KEY_TRUSTED_CERT_DIR);
        if (found != values.end() && !found->second.empty())
            result = QString::fromStdString(found->second);
    }
    return result;
}

QList<QSslCertificate> TrustedAgentCertificates::load()
{
    QList<QSslCertificate> certificates;
    const QDir dir(folder());
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.pem")}, QDir::Files | QDir::Readable, QDir::Name);
    // FixedString takes the path literally, so a "*" or "[" in it is no pattern. One file may add
    // several certificates; a missing folder gives an empty list.
    for (const QFileInfo &file : files)
        certificates += QSslCertificate::fromPath(file.filePath(), QSsl::Pem,
                                                  QSslCertificate::PatternSyntax::FixedString);
    return certificates;
}
