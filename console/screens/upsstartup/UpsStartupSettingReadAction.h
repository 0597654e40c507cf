#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

// Reads the start-up settings of the event's UPS, current or the agent's
// defaults, and shows the screen again. The first request that fails or comes
// back refused ends the reading.
class UpsStartupSettingReadAction : public UpsScreenAction
{
    Q_OBJECT
public:
    enum class Reading
    {
        Select,  // current values, the delay lists and the enable flags
        Default, // the agent's default values only
        Cancel,  // current values only, then "Canceled"
    };

    explicit UpsStartupSettingReadAction(Reading reading, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    // True when the reply passed and no command came back negative.
    bool sendData(DataClass *dc);

private:
    bool read(const QString &entryId, const QStringList &commands, const QString &upsId);

    const Reading m_reading;
};
