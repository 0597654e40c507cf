#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

// What the communication settings actions share: one request for a table
// entry that reports its own failures, the three reads of the settings with
// their first argument, and the redisplay of the screen.
class ComSettingAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ComSettingAction(QObject *parent = nullptr);

    static const QString SCREEN;

protected:
    // How a request ended, for a caller that goes on after a refusal.
    enum class Sent
    {
        Passed,
        Refused,     // a command came back below 0; `refusalPopup` shown
        Failed,      // no usable reply (the check or the empty list)
        Disconnected // `lostPopup` shown, connection closed, agent list shown
    };

    // The reply is written into `entry`, then checked; a command below 0
    // shows `refusalPopup` (none when empty).
    Sent send(DataClass *entry, const QString &refusalPopup = QStringLiteral("999"),
              const QString &lostPopup = QStringLiteral("22"));
    bool sendPassed(const QString &entryId, const QString &refusalPopup = QStringLiteral("999"));
    // The stored settings (0) or the agent's defaults (1), then the screen.
    bool readSettings(int which, const QString &lostPopup = QStringLiteral("22"));
    bool showScreen() { return changeScreen(SCREEN); }
    // Publishes every item of the table to QML again.
    bool reflectItems();
};
