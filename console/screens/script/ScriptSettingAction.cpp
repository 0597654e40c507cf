/*
 * Implements the steps that the script actions combine around their own requests. showList()
 * refreshes the script list and the file list in one exchange, and offeredFile() later checks a
 * path against that stored answer. encryptCredentials() moves the typed account values out of the
 * local entry into a request, and clearItems() empties them there once the request is over.
 * refused() reads a command's result, so it has meaning only after an answered exchange.
 */
#include "script/ScriptSettingAction.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "CryptCodec.h"
#include "DataClass.h"
#include "DataClassController.h"

const QString ScriptSettingAction::SCREEN = QStringLiteral("SCREEN_ID_SCRIPT_SETTING");

ScriptSettingAction::ScriptSettingAction(QObject *parent) : UpsScreenAction(parent) {}

bool ScriptSettingAction::refused(const CommandClass *command)
{
    // A result that is not a number counts as a refusal: "0" and "5" pass, "-1" and an empty text
    // do not.
    bool numeric = false;
    const int result = command->result.toInt(&numeric);
    return !numeric || result < 0;
}

bool ScriptSettingAction::scriptNumber(const QString &text, int *number)
{
    // Nine digits reach 999999999 at most, which fits a 32-bit int; ten could overflow it.
    if (text.isEmpty() || text.size() > 9)
        return false;
    // Comparing with '0' to '9' turns away signs, spaces and non-ASCII digits.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *number = text.toInt();
    return true;
}

bool ScriptSettingAction::showList()
{
    DataClass *list = entry(QStringLiteral("DATA_ID_GET_SCRIPT_INFO_LIST"));
    if (!list)
        return false;
    for (const char *name : {"GET_SCRIPT_INFO_LIST", "GET_SCRIPT_LIST"}) {
        if (CommandClass *found = command(list, QLatin1String(name)))
            found->destination = QStringLiteral("ScriptExecutionController");
    }
    if (exchange(list, Write::AfterCheck) != Outcome::Answered)
        return false;
    changeScreen(SCREEN);
    return true;
}

bool ScriptSettingAction::offeredFile(const QString &name) const
{
    const CommandClass *files = command(entry(QStringLiteral("DATA_ID_GET_SCRIPT_INFO_LIST")),
                                        QStringLiteral("GET_SCRIPT_LIST"));
    // Before a list has been stored, no name counts as offered.
    if (!files)
        return false;
    ConvertUtils convert;
    for (const QVariant &element :
         files->listMap.value(QStringLiteral("ITEM_SCRIPT_SETTING_FILE_LIST"))) {
        if (convert.convToCommandClass(element)
                .itemMap.value(QStringLiteral("STRUCT_SCRIPT_FILE_PATH"))
                .toString() == name)
            return true;
    }
    return false;
}

bool ScriptSettingAction::encryptCredentials(CommandClass *target, const char *const targets[4])
{
    static const char *const local[4] = {
        "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_ID",
        "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD",
        "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_ID",
        "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD",
    };
    CommandClass *typed = command(entry(QStringLiteral("DATA_LOCAL_ID_SCRIPT_SETTING")),
                                  QStringLiteral("SCRIPT_SETTING_LOCALDATA"));
    const CryptCodec codec;
    bool encrypted = true;
    // The loop runs to the end even after a failure, so that all four local values are emptied.
    for (int i = 0; i < 4; ++i) {
        QString plain;
        if (typed) {
            plain = typed->itemMap.value(QLatin1String(local[i])).toString();
            typed->itemMap[QLatin1String(local[i])] = QString();
        }
        // An empty value travels empty: the agent keeps what it stores.
        const QByteArray cipher = plain.isEmpty() ? QByteArray() : codec.encrypt(plain.toUtf8());
        // Empty output for non-empty input is how a failed encryption shows.
        if (!plain.isEmpty() && cipher.isEmpty())
            encrypted = false;
        target->itemMap[QLatin1String(targets[i])] = QString::fromLatin1(cipher);
    }
    // One failure empties all four targets, so no partial set is left in the request.
    if (!encrypted)
        clearItems(target, targets);
    return encrypted;
}

void ScriptSettingAction::clearItems(CommandClass *command, const char *const targets[4])
{
    for (int i = 0; i < 4; ++i)
        command->itemMap[QLatin1String(targets[i])] = QString();
}
