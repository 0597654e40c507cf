/*
 * Carries out the three kinds of start-up reading, chosen by the mode fixed at construction. The
 * settings are read first; a selection also reads the delay list and the grayout flags. Each
 * request goes through read, which sets the UPS ID, and sendData, which checks the answer. Only
 * when all of them pass is the screen shown.
 */
#include "upsstartup/UpsStartupSettingReadAction.h"

#include "CommandClass.h"
#include "DataClass.h"

UpsStartupSettingReadAction::UpsStartupSettingReadAction(Reading reading, QObject *parent)
    : UpsScreenAction(parent), m_reading(reading)
{
}

bool UpsStartupSettingReadAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const QString upsId = eventData(event);

    DataClass *settings = entry(QStringLiteral("DATA_ID_GET_UPS_STARTUP_SETTING"));
    const QStringList reads = {QStringLiteral("GET_UPS_REBOOT_INFO"),
                               QStringLiteral("GET_UPS_OUTPUT_DELAY_TIME_INFO"),
                               QStringLiteral("GET_UPS_COLD_START_INFO")};
    // Written afresh every time, so a reading of the defaults never carries
    // over into the next reading of the current values.
    const int mode = m_reading == Reading::Default ? 1 : 0;
    for (const QString &name : reads) {
        // Must be in place before read sends the entry; read itself fills in only the first
        // argument.
        if (CommandClass *get = command(settings, name))
            get->argument2 = mode;
    }
    if (!read(QStringLiteral("DATA_ID_GET_UPS_STARTUP_SETTING"), reads, upsId))
        return false;
    // Default and Cancel concern the values alone, so the delay list and grayout entries keep what
    // the last selection read.
    if (m_reading == Reading::Select) {
        if (!read(QStringLiteral("DATA_ID_GET_UPS_DELAY_TIME_LIST"),
                  {QStringLiteral("GET_UPS_OUTPUT_DELAY_TIME_LIST")}, upsId))
            return false;
        if (!read(QStringLiteral("DATA_ID_GET_UPS_STARTUP_SETTING_GRAYOUT"),
                  {QStringLiteral("GET_UPS_REBOOT_GRAYOUT"),
                   QStringLiteral("GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT"),
                   QStringLiteral("GET_UPS_COLD_START_GRAYOUT")},
                  upsId))
            return false;
    }
    const bool shown = changeScreen(QStringLiteral("SCREEN_ID_UPS_STARTUP_SETTING"));
    // For a cancel the toast's result is returned and that of the screen change is dropped.
    if (m_reading == Reading::Cancel)
        return toast(QStringLiteral("1"));
    return shown;
}

bool UpsStartupSettingReadAction::read(const QString &entryId, const QStringList &commands,
                                       const QString &upsId)
{
    DataClass *target = entry(entryId);
    if (!setFirstArgument(target, commands, upsId))
        return false;
    return sendData(target);
}

bool UpsStartupSettingReadAction::sendData(DataClass *dc)
{
    if (exchange(dc) != Outcome::Answered)
        return false;
    // An answered exchange can still hold a refused command, so the results are checked
    // separately.
    return reportNegativeResult(dc);
}
