#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

class CommandClass;

// What the shutdown script screen's actions share: the script list request,
// the agent's verdict, the decimal script numbers the screen passes, and the
// credentials, which leave the console only encrypted and do not stay behind
// in the data-class table once they have been sent.
class ScriptSettingAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ScriptSettingAction(QObject *parent = nullptr);

    static const QString SCREEN;

protected:
    // The agent did not carry the command out.
    static bool refused(const CommandClass *command);
    // A script number written in decimal digits; false for anything else.
    static bool scriptNumber(const QString &text, int *number);

    // Fetches the script list and the dialogue files and shows the screen;
    // false when the fetch failed (the failure has been reported).
    bool showList();
    // Whether `name` is one of the dialogue files the agent listed last.
    bool offeredFile(const QString &name) const;

    // The four account values the screen typed into the local entry,
    // encrypted (UTF-8, then the credential codec) into `targets` of
    // `command` in the order user name, password, administrator name,
    // administrator password. The local values are emptied whatever the
    // outcome. False when the codec could not encrypt a value.
    bool encryptCredentials(CommandClass *command, const char *const targets[4]);
    static void clearItems(CommandClass *command, const char *const targets[4]);
};
