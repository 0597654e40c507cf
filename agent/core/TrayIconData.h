#pragma once

#include <QVariant>

#include <map>
#include <string>

// Keys of the tray messages exchanged with the tray bridge daemon.
constexpr char KEY_COMMAND[] = "COMMAND";
constexpr char KEY_RESULT[] = "RESULT";
constexpr char KEY_UPS_BATTERY[] = "UPS_BATTERY";
constexpr char KEY_UPS_REMTIME[] = "UPS_REMTIME";
constexpr char KEY_UPS_EVENT[] = "UPS_EVENT";
constexpr char KEY_UPS_STAT[] = "UPS_STAT";
constexpr char KEY_SHUT_PRE_EVENT[] = "SHUT_PRE_EVENT";
constexpr char KEY_SHUT_PRE_COUNT[] = "SHUT_PRE_COUNT";
constexpr char KEY_SHUT_COUNT[] = "SHUT_COUNT";
constexpr char KEY_SHUT_TYPE[] = "SHUT_TYPE";
constexpr char KEY_SHUT_EVENT[] = "SHUT_EVENT";
constexpr char KEY_WARN_COUNT[] = "WARN_COUNT";
constexpr char KEY_EVENT_ID[] = "EVENT_ID";
constexpr char KEY_EVENT_LOG[] = "EVENT_LOG";
constexpr char KEY_SHUT_PARAM[] = "SHUT_PARAM";
constexpr char KEY_SHUT_RESULT[] = "SHUT_RESULT";

// One tray message: UTF-8 keys to UTF-8 values, "COMMAND" naming it.
class TrayIconData
{
public:
    using Map = std::map<std::string, std::string>;

    void setMap(const std::string &key, const std::string &value);
    Map getMap() const { return map; }
    void clearMap() { map.clear(); }

    // The value of key, "" when it is missing.
    std::string value(const std::string &key) const;

    // The form carried over the sockets: a QVariantMap of text values.
    static QVariant convToVariant(const TrayIconData &data);
    // Back from the carried form; numbers become decimal text.
    static TrayIconData convToTrayIconData(const QVariant &carried);
    // The daemon's answer to an OS shutdown request as
    // RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{result}{shutdown result}; "" for
    // any other answer.
    static std::string convRespDataToString(const QVariant &carried);

private:
    Map map;
};
