#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_SENSITIVITY_LIST": the voltage and sensitivity
// choices, as texts.
class ConvertGetUpsSensitivityListRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsSensitivityListRes(QObject *parent = nullptr);
};
