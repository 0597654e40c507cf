#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

// Writes one setting of the UPS selected on the UPS setting screen and reads
// it back, then shows the screen again with "Submitted", or with "999" when
// the agent refused the setting.
class UpsSettingApplyAction : public UpsScreenAction
{
    Q_OBJECT
public:
    UpsSettingApplyAction(QString setEntry, QString setCommand, QString readEntry,
                          QString readCommand, QObject *parent = nullptr);

    // True when the setting was taken and read back.
    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *data);

protected:
    // Fills the set command's items from what the screen stored, when the
    // screen's values need converting first.
    virtual void prepare(CommandClass *setCommand) { Q_UNUSED(setCommand) }

private:
    const QString m_setEntry;
    const QString m_setCommand;
    const QString m_readEntry;
    const QString m_readCommand;
};
