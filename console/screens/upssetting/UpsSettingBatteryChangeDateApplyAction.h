#pragma once

#include "upssetting/UpsSettingApplyAction.h"

#include <QString>

// Submits the battery dates of the selected UPS: the three dates the screen
// stored, as the agent reads dates; the replacement date also goes as the last
// replacement date.
class UpsSettingBatteryChangeDateApplyAction : public UpsSettingApplyAction
{
    Q_OBJECT
public:
    explicit UpsSettingBatteryChangeDateApplyAction(QObject *parent = nullptr);

    // "yyyy-MM-dd" -> "yyyyMMdd"; anything that is no such date -> "00000000".
    static QString toAgentDate(const QString &screenDate);

protected:
    void prepare(CommandClass *setCommand) override;
};
