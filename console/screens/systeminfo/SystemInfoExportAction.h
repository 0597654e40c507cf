#pragma once

#include "AbstractActionObject.h"

// "ACT_SYSTEM_INFO_EXPORT": the agent packs its settings into one archive.
class SystemInfoExportAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SystemInfoExportAction(QObject *parent = nullptr);
    SystemInfoExportAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
