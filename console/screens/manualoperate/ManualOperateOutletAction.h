#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

// Starts or stops a controlled outlet of the chosen UPS: the order, then the
// outlet's state read again, so the screen's buttons follow what the UPS did
// rather than what was asked.
class ManualOperateOutletAction : public UpsScreenAction
{
    Q_OBJECT
public:
    ManualOperateOutletAction(QString orderEntry, QString orderCommand, QString stateEntry,
                              QString stateCommand, QObject *parent = nullptr);

    // True when the UPS carried the order out.
    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *entry);

private:
    const QString m_orderEntry;
    const QString m_orderCommand;
    const QString m_stateEntry;
    const QString m_stateCommand;
};
