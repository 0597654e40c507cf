#pragma once

#include "OutputStateConverter.h"

// Reads the reply to "GET_OUTPUT_B_STATE": whether output B is on.
class ConvertGetOutputBStateRes : public OutputStateConverter
{
    Q_OBJECT
public:
    explicit ConvertGetOutputBStateRes(QObject *parent = nullptr);
};
