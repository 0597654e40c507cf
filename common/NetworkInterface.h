#pragma once

#include "SettingFileAccess.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <string>

// Chooses the IPv4 address the agent announces as its own: the first IPv4
// address of the interface named by NIC_NAME in NetworkSettings.ini, or else
// the first IPv4 address of the host that is neither loopback nor
// link-local. The name is read once; the addresses on every call.
class NetworkInterface : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *NETWORK_SETTINGS_FILE_NAME = "NetworkSettings.ini";
    static constexpr const char *GROUP_NETWORK_PARAM = "NETWORK";
    static constexpr const char *NIC_NAME = "NIC_NAME";

    // One interface as the selection sees it: its human-readable name and
    // the IPs of its address entries, in order.
    struct NicEntry
    {
        QString humanReadableName;
        QList<QHostAddress> addresses;
    };

    static NetworkInterface *instance();

    explicit NetworkInterface(QObject *parent = nullptr);

    void createDataMap();
    QString readNicName();

    // The selected address, or "" when the host has no suitable one.
    QString getHostIPv4();
    QString getNicAddress(QString name);
    QString getFirstHostIPv4();

    // The same rules on given lists.
    static QString getHostIPv4(const QString &nicName, const QList<NicEntry> &interfaces,
                               const QList<QHostAddress> &hostAddresses);
    static QString getNicAddress(const QString &name, const QList<NicEntry> &interfaces);
    static QString getFirstHostIPv4(const QList<QHostAddress> &hostAddresses);

    // Link-local as counted here: 169.254.1.0 to 169.254.254.255.
    static bool isLinkLocalAddress(const QHostAddress &address);

private:
    static QList<NicEntry> hostInterfaces();

    SettingFileAccess settingFileAccess;
    QString interfaceName;
    std::map<std::string, std::map<std::string, std::string>> dataMap;
};
