#pragma once

#include "AbstractActionObject.h"

// Has the agent write the selected UPS's data log as a PDF.
class DataLogPdfAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit DataLogPdfAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
