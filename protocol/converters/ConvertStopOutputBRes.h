#pragma once

#include "EchoResultConverter.h"

// Reads the reply to "STOP_OUTPUT_B_CONTROL" (switching output B off): its code, also as
// ITEM_MANUAL_OPERATE_OUTPUT_B_STOP.
class ConvertStopOutputBRes : public EchoResultConverter
{
    Q_OBJECT
public:
    explicit ConvertStopOutputBRes(QObject *parent = nullptr);
};
