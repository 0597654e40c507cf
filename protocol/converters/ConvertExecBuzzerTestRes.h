#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "EXEC_BUZZER_TEST": the result only; an unreadable reply marks the result -1.
class ConvertExecBuzzerTestRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertExecBuzzerTestRes(QObject *parent = nullptr);
};
