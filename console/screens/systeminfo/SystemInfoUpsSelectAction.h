#pragma once

#include "AbstractActionObject.h"

// "ACT_SYSTEM_INFO_UPS_SELECT": a UPS was chosen; the screen keeps the id
// itself, so this only shows the screen again, without a request.
class SystemInfoUpsSelectAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SystemInfoUpsSelectAction(QObject *parent = nullptr);
    SystemInfoUpsSelectAction(QLatin1String name, InterfaceAppController *controller,
                              DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
