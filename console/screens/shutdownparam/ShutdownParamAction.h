#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

// What the shutdown parameter actions share: the UPS the console has chosen,
// as the agent's commands name it, and the redisplay of a screen with the
// agent's values.
class ShutdownParamAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ShutdownParamAction(QObject *parent = nullptr);

protected:
    // The agent did not carry the command out.
    static bool refused(const CommandClass *command);
    // The UPS chosen in the console's UPS list, or empty when the agent
    // has no UPS connected (`connected` tells which). False when the agent
    // could not be asked; the failure has been reported.
    bool selectedUpsNumber(QString *number, bool *connected);
    // Reads the agent's current values and shows `screenId` with them; true
    // when the screen was shown.
    bool redisplay(const QString &screenId);
};
