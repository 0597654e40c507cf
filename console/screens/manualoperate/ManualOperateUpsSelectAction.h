#pragma once

#include "common/UpsScreenAction.h"

// A UPS was chosen on the manual operation screen: reads its buzzer setting and
// the states of outlets B and C, in this order.
class ManualOperateUpsSelectAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateUpsSelectAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);
};
