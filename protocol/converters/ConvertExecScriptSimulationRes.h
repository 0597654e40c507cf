#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "EXEC_SCRIPT_SIMULATION": a started test run carries the
// result alone (stored with an empty text); a refused one, a negative code,
// is followed by its error text.
class ConvertExecScriptSimulationRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertExecScriptSimulationRes(QObject *parent = nullptr);

protected:
    bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const override;
};
