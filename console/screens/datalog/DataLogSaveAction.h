#pragma once

#include "AbstractActionObject.h"

// Has the agent save the selected UPS's data log as an archive.
class DataLogSaveAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit DataLogSaveAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
