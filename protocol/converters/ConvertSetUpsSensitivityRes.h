#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_UPS_SENSITIVITY": the result only.
class ConvertSetUpsSensitivityRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUpsSensitivityRes(QObject *parent = nullptr);
};
