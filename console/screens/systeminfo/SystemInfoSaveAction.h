#pragma once

#include "AbstractActionObject.h"

// "ACT_SYSTEM_INFO_SAVE": the agent saves the system information of the UPS
// the event names, in the console's language, as one archive.
class SystemInfoSaveAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SystemInfoSaveAction(QObject *parent = nullptr);
    SystemInfoSaveAction(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
