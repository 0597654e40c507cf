#pragma once

#include <QLatin1String>

// Names by which the console's views and actions address each other through
// the controller, and the ids their events carry.
namespace AppEventNames {

inline constexpr QLatin1String VIEW_MAIN("VIEW_MAIN");

inline constexpr QLatin1String EVT_ID_INIT("EVT_ID_INIT");
inline constexpr QLatin1String EVT_ID_RUN("EVT_ID_RUN");
inline constexpr QLatin1String EVT_ID_SOCKET_SEND("EVT_ID_SOCKET_SEND");

inline constexpr QLatin1String CMD_ID_INIT("CMD_ID_INIT");
inline constexpr QLatin1String CMD_ID_CHANGE("CMD_ID_CHANGE");
inline constexpr QLatin1String CMD_ID_ERRORPOPUP("CMD_ID_ERRORPOPUP");
inline constexpr QLatin1String CMD_ID_TOAST("CMD_ID_TOAST");
inline constexpr QLatin1String CMD_ID_UPS_UPDATE("CMD_ID_UPS_UPDATE");
inline constexpr QLatin1String CMD_ID_REFLECT("CMD_ID_REFLECT");
inline constexpr QLatin1String CMD_ID_ITEM("CMD_ID_ITEM");
inline constexpr QLatin1String CMD_ID_SCREEN_TRANSLATE("CMD_ID_SCREEN_TRANSLATE");

inline constexpr QLatin1String ACT_APPINIT("ACT_APPINIT");
inline constexpr QLatin1String ACT_GETDATA("ACT_GETDATA");
inline constexpr QLatin1String ACT_SOCKET("ACT_SOCKET");
inline constexpr QLatin1String ACT_LIST("ACT_LIST");
inline constexpr QLatin1String ACT_SOCKETERROR_CHECK("ACT_SOCKETERROR_CHECK");

inline constexpr QLatin1String APP_CONTROLLER("AppController");

} // namespace AppEventNames
