/*
 * Declares an action that works through the controller alone and makes no request to the agent.
 */
#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_VERSION_INFO_DSP": shows the version page.
class VersionInfoDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit VersionInfoDspAction(QObject *parent = nullptr);
    // This constructor doesn't store `dataClasses`; initParam() is what sets the table.
    VersionInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
