#pragma once

#include <QString>

class AbstractActionObject;

// Refreshes the agent's UPS list (with the UPS-count check) and then shows
// the screen; returns the view's answer to the screen change, false when the
// list could not be fetched.
bool showWithUpsList(AbstractActionObject &action, const QString &screenId);
