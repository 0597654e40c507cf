#pragma once

#include "common/UpsScreenAction.h"

// What the shutdown option actions share: the option screen shown again
// with the options the agent holds.
class ShutdownOptionAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ShutdownOptionAction(QObject *parent = nullptr);

protected:
    // True when the screen was shown; a failure has been reported.
    bool redisplay();
};
