#pragma once

#include "common/UpsScreenAction.h"

// The UPS setting screen's periodic refresh: the UPS list again, then the
// redraw. An agent without a UPS leaves the battery test not settable and the
// battery dates empty.
class UpsSettingUpdateDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit UpsSettingUpdateDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);

private:
    void clearUpsSettings();
};
