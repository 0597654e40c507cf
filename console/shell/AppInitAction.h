#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_APPINIT": at start-up, has the main view set itself up.
class AppInitAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AppInitAction(QObject *parent = nullptr);
    AppInitAction(QLatin1String name, InterfaceAppController *controller,
                  DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
