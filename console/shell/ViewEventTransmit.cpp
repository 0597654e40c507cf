/*
 * Turns calls from the QML screens into events for the application controller. The invokable
 * methods differ in how they choose the action, the text and the row; all of them end in send,
 * which packs the screen id, text and row into one EventData and passes it on together with the
 * sender name. An instance without a controller stops in send and reports false. The screen table
 * is built once and handed to every instance through its constructor.
 */
#include "ViewEventTransmit.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "EventData.h"

namespace {

const QMap<QString, QString> &displayActions()
{
    // Built on the first call and kept for the life of the process. Two ids may share an action,
    // as the normal and the EASY shutdown parameter screens do; the request still carries the
    // screen id, so the two stay distinguishable.
    static const QMap<QString, QString> table{
        {"SCREEN_ID_AGENT_LIST", "ACT_AGENTLIST_DSP"},
        {"SCREEN_ID_TOP", "ACT_TOPPAGEINFO_DSP"},
        {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", "ACT_SHUTDOWN_PARAMETER_SETTING_DSP"},
        {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY", "ACT_SHUTDOWN_PARAMETER_SETTING_DSP"},
        {"SCREEN_ID_OPTION_SETTING", "ACT_OPTION_SETTING_DSP"},
        {"SCREEN_ID_SCRIPT_SETTING", "ACT_SCRIPT_SETTING_DSP"},
        {"SCREEN_ID_SCHEDULE_REGISTER", "ACT_SCHEDULE_REGISTER_DSP"},
        {"SCREEN_ID_SCHEDULE_SETTING", "ACT_SCHEDULE_SETTING_DSP"},
        {"SCREEN_ID_EVENT_LOG", "ACT_EVENT_LOG_DSP"},
        {"SCREEN_ID_DATA_LOG", "ACT_DATA_LOG_DSP"},
        {"SCREEN_ID_ACTION_SETTING", "ACT_ACTION_SETTING_DSP"},
        {"SCREEN_ID_UPS_STARTUP_SETTING", "ACT_UPS_STARTUP_SETTING_DSP"},
        {"SCREEN_ID_UPS_SETTING", "ACT_UPS_SETTING_DSP"},
        {"SCREEN_ID_COMMUNICATION_SETTINGS", "ACT_COMMUNICATION_SETTINGS_DSP"},
        {"SCREEN_ID_MANUAL_OPERATE", "ACT_MANUAL_OPERATE_DSP"},
        {"SCREEN_ID_COMMAND_SEND", "ACT_COMMAND_SEND_DSP"},
        {"SCREEN_ID_USER_ACCESS_RIGHTS_SETTING", "ACT_USER_ACCESS_RIGHTS_SETTING_DSP"},
        {"SCREEN_ID_SYNCHRONIZATION_SETTING", "ACT_SYNCHRONIZATION_SETTING_DSP"},
        {"SCREEN_ID_VERSION_INFO", "ACT_VERSION_INFO_DSP"},
        {"SCREEN_ID_SYSTEM_INFO", "ACT_SYSTEM_INFO_DSP"},
        {"SCREEN_ID_ADMINISTRATOR_INFO", "ACT_ADMINISTRATOR_INFO_DSP"},
        {"SCREEN_ID_LOGOFF", "ACT_LOGOFF"},
    };
    return table;
}

} // namespace

ViewEventTransmit::ViewEventTransmit(QObject *parent) : QObject(parent), m_screens(displayActions())
{
}

// The name is copied by its size, since a QLatin1String need not end in a null byte.
ViewEventTransmit::ViewEventTransmit(QLatin1String name, InterfaceAppController *controller,
                                     QObject *parent)
    : QObject(parent), m_name(name.data(), name.size()), m_controller(controller),
      m_screens(displayActions())
{
}

bool ViewEventTransmit::sendEvent(QString actionID, QString screenID, QString data)
{
    QByteArray action = actionID.toLocal8Bit();
    // The action name ends at its first null character: "ACT_X\0Y" is sent as "ACT_X". QByteArray
    // would otherwise keep the bytes behind it as part of the name.
    const int nul = action.indexOf('\0');
    if (nul >= 0)
        action.truncate(nul);
    return send(action, screenID, data, 0);
}

bool ViewEventTransmit::transitionScreen(QString screenID)
{
    // SCREEN_ID_TOP, for instance, sends ACT_TOPPAGEINFO_DSP with SCREEN_ID_TOP as target and no
    // text.
    const auto found = m_screens.constFind(screenID);
    if (found == m_screens.constEnd())
        return false;
    return sendEvent(found.value(), screenID, QString());
}

bool ViewEventTransmit::replaceListEvent(QString screenID, QString id, int row)
{
    // The id travels as the event's value and the row as its index, which sendEvent leaves at 0.
    return send(QByteArray(AppEventNames::ACT_LIST.data(), AppEventNames::ACT_LIST.size()),
                screenID, id, row);
}

bool ViewEventTransmit::send(const QByteArray &action, const QString &screenID, const QString &data,
                             int row)
{
    if (!m_controller)
        return false;
    EventData request;
    request.target = screenID;
    request.value = data;
    request.index = row;
    // The payload lives in this stack frame and goes out by address, which suffices because the
    // event is delivered before the call returns.
    AbstractAppData payload(ConvertUtils().convToVariant(request));
    return AppEventTransmit::sendEventToController(
        QLatin1String(action.constData(), action.size()), AppEventNames::EVT_ID_RUN, &payload,
        QLatin1String(m_name.constData(), m_name.size()), m_controller);
}
