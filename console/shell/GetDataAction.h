#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_GETDATA": shows the screen that an event with "EVT_ID_RUN" names;
// nothing at start-up.
class GetDataAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit GetDataAction(QObject *parent = nullptr);
    GetDataAction(QLatin1String name, InterfaceAppController *controller,
                  DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
