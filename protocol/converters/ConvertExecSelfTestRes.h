#pragma once

#include "EchoResultConverter.h"

// Reads the reply to "EXEC_SELF_TEST" (the self-test order): its code, also as
// ITEM_MANUAL_OPERATE_SELF_TEST.
class ConvertExecSelfTestRes : public EchoResultConverter
{
    Q_OBJECT
public:
    explicit ConvertExecSelfTestRes(QObject *parent = nullptr);
};
