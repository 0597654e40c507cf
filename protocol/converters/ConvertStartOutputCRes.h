#pragma once

#include "EchoResultConverter.h"

// Reads the reply to "START_OUTPUT_C_CONTROL" (switching output C on): its code, also as
// ITEM_MANUAL_OPERATE_OUTPUT_C_START.
class ConvertStartOutputCRes : public EchoResultConverter
{
    Q_OBJECT
public:
    explicit ConvertStartOutputCRes(QObject *parent = nullptr);
};
