/*
 * Picks the host's IPv4 address as text, preferring a configured interface over the first usable
 * address of the whole host. The constructor seeds dataMap and reads the configured name into
 * interfaceName, while later calls enumerate the addresses afresh. The overloads without lists
 * fetch live data from Qt and hand it to the static ones, which hold the selection rules and touch
 * no member state. An empty string stands for no match, and it is what triggers the fallback.
 */
#include "NetworkInterface.h"

#include <QNetworkInterface>

NetworkInterface *NetworkInterface::instance()
{
    static NetworkInterface networkInterface;
    return &networkInterface;
}

NetworkInterface::NetworkInterface(QObject *parent) : QObject(parent)
{
    createDataMap();
}

void NetworkInterface::createDataMap()
{
    dataMap.clear();
    // readNicName takes this group as its starting values, so it is seeded before that call.
    dataMap[GROUP_NETWORK_PARAM][NIC_NAME] = "";
    interfaceName = readNicName();
}

QString NetworkInterface::readNicName()
{
    // Only read: a missing file is not created.
    if (settingFileAccess.isFileExists(NETWORK_SETTINGS_FILE_NAME) != 0)
        return QString();
    // Works on a copy, so dataMap keeps its empty default whatever the file holds.
    std::map<std::string, std::string> values = dataMap[GROUP_NETWORK_PARAM];
    if (!settingFileAccess.readFileDataOrDefault(NETWORK_SETTINGS_FILE_NAME, GROUP_NETWORK_PARAM,
                                                 &values))
        return QString();
    return QString::fromStdString(values[NIC_NAME]);
}

QString NetworkInterface::getHostIPv4()
{
    // Each list is a full enumeration of the host's interfaces (a netlink
    // dump): only the one the answer needs is made.
    const QString address = interfaceName.isEmpty() ? QString() : getNicAddress(interfaceName);
    return address.isEmpty() ? getFirstHostIPv4() : address;
}

QString NetworkInterface::getNicAddress(QString name)
{
    return getNicAddress(name, hostInterfaces());
}

QString NetworkInterface::getFirstHostIPv4()
{
    return getFirstHostIPv4(QNetworkInterface::allAddresses());
}

QString NetworkInterface::getHostIPv4(const QString &nicName, const QList<NicEntry> &interfaces,
                                      const QList<QHostAddress> &hostAddresses)
{
    const QString address = getNicAddress(nicName, interfaces);
    return address.isEmpty() ? getFirstHostIPv4(hostAddresses) : address;
}

QString NetworkInterface::getNicAddress(const QString &name, const QList<NicEntry> &interfaces)
{
    if (name.isEmpty())
        return QString();
    for (const NicEntry &nic : interfaces) {
        if (nic.humanReadableName != name)
            continue;
        // Whatever the interface's state, its first IPv4 address counts,
        // link-local and loopback included; only the first match is looked at.
        for (const QHostAddress &address : nic.addresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
        }
        return QString();
    }
    return QString();
}

QString NetworkInterface::getFirstHostIPv4(const QList<QHostAddress> &hostAddresses)
{
    for (const QHostAddress &address : hostAddresses) {
        // isLinkLocalAddress is asked last, so it sees only IPv4 addresses here.
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol ||
            isLinkLocalAddress(address))
            continue;
        return address.toString();
    }
    return QString();
}

bool NetworkInterface::isLinkLocalAddress(const QHostAddress &address)
{
    static const quint32 low = QHostAddress(QStringLiteral("169.254.1.0")).toIPv4Address();
    static const quint32 high = QHostAddress(QStringLiteral("169.254.254.255")).toIPv4Address();
    bool ok = false;
    // ok is false for an address without an IPv4 form, such as a plain IPv6 one, which therefore
    // never counts as link-local.
    const quint32 value = address.toIPv4Address(&ok);
    return ok && low <= value && value <= high;
}

QList<NetworkInterface::NicEntry> NetworkInterface::hostInterfaces()
{
    QList<NicEntry> entries;
    // Held in a const local, so that the range-for does not detach the shared Qt list.
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : all) {
        NicEntry entry{nic.humanReadableName(), {}};
        const QList<QNetworkAddressEntry> addressEntries = nic.addressEntries();
        for (const QNetworkAddressEntry &addressEntry : addressEntries)
            entry.addresses << addressEntry.ip();
        entries << entry;
    }
    return entries;
}
