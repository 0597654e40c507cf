#pragma once

#include "EchoResultConverter.h"

// Reads the reply to "START_OUTPUT_B_CONTROL" (switching output B on): its code, also as
// ITEM_MANUAL_OPERATE_OUTPUT_B_START.
class ConvertStartOutputBRes : public EchoResultConverter
{
    Q_OBJECT
public:
    explicit ConvertStartOutputBRes(QObject *parent = nullptr);
};
