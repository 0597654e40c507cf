#pragma once

#include "common/UpsScreenAction.h"

// Opens the manual operation screen: the UPS list, then the last self-test result
// of the UPS chosen there.
class ManualOperateDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);
};
