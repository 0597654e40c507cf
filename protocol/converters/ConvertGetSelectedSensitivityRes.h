#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SELECTED_SENSITIVITY": the selected voltage and
// sensitivity. The code 1 (the UPS has no value for one of them) comes
// without a value group and is read as it stands.
class ConvertGetSelectedSensitivityRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetSelectedSensitivityRes(QObject *parent = nullptr);

protected:
    bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const override;
};
