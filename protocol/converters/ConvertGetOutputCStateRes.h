#pragma once

#include "OutputStateConverter.h"

// Reads the reply to "GET_OUTPUT_C_STATE": whether output C is on.
class ConvertGetOutputCStateRes : public OutputStateConverter
{
    Q_OBJECT
public:
    explicit ConvertGetOutputCStateRes(QObject *parent = nullptr);
};
