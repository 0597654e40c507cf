#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SEND_UPS_RAW_COMMAND": the UPS's answer; a negative
// result (no answer) ends the reply and gives the answer "No Response".
class ConvertSendUpsRawCommandRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSendUpsRawCommandRes(QObject *parent = nullptr);

protected:
    bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const override;
};
