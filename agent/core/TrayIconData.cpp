/*
 * Stores a tray message as text pairs and converts it to and from the QVariantMap that crosses the
 * sockets. Received entries go through setMap, so they are logged just like entries set locally. A
 * variant that holds no map gives an empty message, not an error.
 */
#include "TrayIconData.h"

#include <QDebug>
#include <QVariantMap>

void TrayIconData::setMap(const std::string &key, const std::string &value)
{
    map[key] = value;
    qDebug("TrayIconData::setData : %s, %s", key.c_str(), value.c_str());
}

std::string TrayIconData::value(const std::string &key) const
{
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}

QVariant TrayIconData::convToVariant(const TrayIconData &data)
{
    QVariantMap carried;
    for (const auto &entry : data.map)
        carried.insert(QString::fromStdString(entry.first),
                       QVariant(QString::fromStdString(entry.second)));
    return QVariant(carried);
}

TrayIconData TrayIconData::convToTrayIconData(const QVariant &carried)
{
    TrayIconData data;
    const QVariantMap map = carried.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        data.setMap(it.key().toUtf8().toStdString(), it.value().toString().toUtf8().toStdString());
    return data;
}

std::string TrayIconData::convRespDataToString(const QVariant &carried)
{
    const TrayIconData data = convToTrayIconData(carried);
    const std::string name = "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON";
    if (data.value(KEY_COMMAND) != name)
        return std::string();
    // A missing key leaves its braces empty: the right COMMAND with only RESULT "0" gives
    // RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{0}{}.
    return name + "{" + data.value(KEY_RESULT) + "}{" + data.value(KEY_SHUT_RESULT) + "}";
}
