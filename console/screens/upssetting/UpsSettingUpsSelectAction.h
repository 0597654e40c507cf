#pragma once

#include "common/UpsScreenAction.h"

// A UPS was selected on the UPS setting screen: reads, in this order, whether its
// battery test can be set, its voltage and sensitivity choices, its battery
// test setting, its current voltage and sensitivity and its battery dates.
// The first request that fails ends the reading.
class UpsSettingUpsSelectAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit UpsSettingUpsSelectAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);

private:
    static void clearSensitivityChoices(DataClass *entry);
    static void clearSelectedSensitivity(DataClass *entry);
};
