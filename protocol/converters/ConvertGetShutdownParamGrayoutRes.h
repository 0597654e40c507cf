#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SHUTDOWN_PARAM_GRAYOUT": which shutdown parameters are greyed out.
// A refusal (no UPS of that id) carries no flags: every field then counts as
// not applicable.
class ConvertGetShutdownParamGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetShutdownParamGrayoutRes(QObject *parent = nullptr);

protected:
    bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const override;
};
