#pragma once

#include "EchoResultConverter.h"

// Reads the reply to "STOP_OUTPUT_C_CONTROL" (switching output C off): its code, also as
// ITEM_MANUAL_OPERATE_OUTPUT_C_STOP.
class ConvertStopOutputCRes : public EchoResultConverter
{
    Q_OBJECT
public:
    explicit ConvertStopOutputCRes(QObject *parent = nullptr);
};
