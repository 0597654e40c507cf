/*
 * Gives senders and receivers one shared spelling for targets, ids and sender names. The texts are
 * compared or looked up at run time, so a misspelt literal would compile and simply match nothing,
 * which using these constants avoids.
 */
#pragma once

#include "Latin1Literal.h"

#include <QLatin1String>

// Names by which the console's views and actions address each other through
// the controller, and the ids their events carry.
namespace AppEventNames {

inline constexpr QLatin1String VIEW_MAIN = latin1Literal("VIEW_MAIN");

// Ids sent to actions. A receiver may refuse those it does not handle, as AppInitAction does with
// everything but EVT_ID_RUN.
inline constexpr QLatin1String EVT_ID_INIT = latin1Literal("EVT_ID_INIT");
inline constexpr QLatin1String EVT_ID_RUN = latin1Literal("EVT_ID_RUN");
inline constexpr QLatin1String EVT_ID_SOCKET_SEND = latin1Literal("EVT_ID_SOCKET_SEND");

// Ids of commands for views, read in execCommandEvent().
inline constexpr QLatin1String CMD_ID_INIT = latin1Literal("CMD_ID_INIT");
inline constexpr QLatin1String CMD_ID_CHANGE = latin1Literal("CMD_ID_CHANGE");
inline constexpr QLatin1String CMD_ID_ERRORPOPUP = latin1Literal("CMD_ID_ERRORPOPUP");
inline constexpr QLatin1String CMD_ID_TOAST = latin1Literal("CMD_ID_TOAST");
inline constexpr QLatin1String CMD_ID_UPS_UPDATE = latin1Literal("CMD_ID_UPS_UPDATE");
inline constexpr QLatin1String CMD_ID_REFLECT = latin1Literal("CMD_ID_REFLECT");
inline constexpr QLatin1String CMD_ID_ITEM = latin1Literal("CMD_ID_ITEM");
inline constexpr QLatin1String CMD_ID_SCREEN_TRANSLATE = latin1Literal("CMD_ID_SCREEN_TRANSLATE");

// Target names of actions. The controller passes them to the action factory and uses them as map
// keys, so a changed text must still be one the factory recognises.
inline constexpr QLatin1String ACT_APPINIT = latin1Literal("ACT_APPINIT");
inline constexpr QLatin1String ACT_GETDATA = latin1Literal("ACT_GETDATA");
inline constexpr QLatin1String ACT_SOCKET = latin1Literal("ACT_SOCKET");
inline constexpr QLatin1String ACT_LIST = latin1Literal("ACT_LIST");
inline constexpr QLatin1String ACT_SOCKETERROR_CHECK = latin1Literal("ACT_SOCKETERROR_CHECK");

// Used as a sender name, not as a target.
inline constexpr QLatin1String APP_CONTROLLER = latin1Literal("AppController");

} // namespace AppEventNames
