#pragma once

#include "AbstractActionObject.h"

// "ACT_TOPPAGEINFO_DSP": shows the top page. Fetches the agent's UPS list
// once and sets the refresh interval to one second, so the first periodic
// refresh follows right after the page appears.
class TopPageInfoDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit TopPageInfoDspAction(QObject *parent = nullptr);
    TopPageInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
