#pragma once

#include "AbstractActionObject.h"

// "ACT_SYSTEM_INFO_IMPORT": the agent takes the settings archive in, to be
// used from its next start.
class SystemInfoImportAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SystemInfoImportAction(QObject *parent = nullptr);
    SystemInfoImportAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
