/*
 * Turns console request records into bus texts and the bus replies back into records. On the way
 * out, each command's name and arguments become one text, sent plain or wrapped as a transfer, and
 * filed under the command's key. On the way back, the same request is walked again, each command's
 * reply is found by that key and given to the registered converter, and the worst result becomes
 * the record's code. The caller must therefore pass the same request to both directions and fill
 * in the reply texts in between.
 */
#include "ConvertUIData.h"

#include "AbstractConvertCommand.h"
#include "CommandClass.h"
#include "ConsoleTransfer.h"
#include "EscapeSequence.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalTimeBatch.h"
#include "RecordMetaTypes.h"
#include "ReplyConverterRegistry.h"
#include "SharedConstants.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QUrl>

namespace {

// Items that carry a password or a script credential: a reply record is
// built from its request and must not hand them back.
const QSet<QString> &secretItems()
{
    static const QSet<QString> items = {
        QStringLiteral("ITEM_LOGIN_PASS"),
        QStringLiteral("ITEM_USER_ACCESS_PASSWORD"),
        QStringLiteral("ITEM_USER_ACCESS_PASSWORD_SET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_USER_ID_GET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_GET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_GET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_SET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_SET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET"),
        QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_LOGIN_USER_ID"),
        QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_LOGIN_USER_PASSWORD"),
        QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_LOGIN_ADM_USER_ID"),
        QStringLiteral("ITEM_SCRIPT_SETTING_EXEC_LOGIN_ADM_USER_PASSWORD"),
    };
    return items;
}

// The empty text "" (not a null text, which a stream carries apart), as a
// console reads a blanked field.
void blankSecrets(CommandClass *command)
{
    // Only items already present are blanked; none is added to the record.
    for (auto it = command->itemMap.begin(); it != command->itemMap.end(); ++it) {
        if (secretItems().contains(it.key()))
            it.value() = QString::fromLatin1("");
    }
}

using Code = ExternalCommunicationDataClass::EXT_COMM_ERROR;

bool holdsRecord(const QVariant &value)
{
    // The type must match exactly; a variant that could merely be converted does not count as a
    // record.
    return value.userType() == qMetaTypeId<ExternalCommunicationDataClass>();
}

// The code that stands for a whole reply word, or 0 for any other reply.
Code rejectionOf(const std::string &reply)
{
    // The reply must equal the word in full; one that only contains it is left to the converter.
    if (reply == RESPONSE_STATE_LOGOUT)
        return ExternalCommunicationDataClass::COMMU_ERROR_STATE_LOGOUT;
    if (reply == RESPONSE_STATE_SHUTDOWN)
        return ExternalCommunicationDataClass::COMMU_ERROR_STATE_SHUTDOWN;
    if (reply == RESPONSE_ALREADY_LOGON)
        return ExternalCommunicationDataClass::COMMU_ERROR_ALREADY_LOGON;
    if (reply == RESPONSE_LOGON_FAIL)
        return ExternalCommunicationDataClass::COMMU_ERROR_LOGON_FAIL;
    return ExternalCommunicationDataClass::COMMU_ERROR_NONE;
}

// A record's code is its worst command's: a refusal of the agent before an
// unreadable reply before a read one; the first of equals.
int severity(Code code)
{
    // The default covers the agent's refusals as well as COMMU_ERROR_NO_REPLY, so they rank alike
    // and the first one met stays.
    switch (code) {
    case ExternalCommunicationDataClass::COMMU_ERROR_NONE:
        return 0;
    case ExternalCommunicationDataClass::COMMU_ERROR_REJECTED:
        return 1;
    default:
        return 2;
    }
}

bool isNumberType(int type)
{
    // Bool is absent because makeStringByMetaType writes it as 1 or 0 before asking here.
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isTextType(int type)
{
    return type == QMetaType::QString || type == QMetaType::QByteArray ||
           type == QMetaType::QChar || type == QMetaType::QUrl;
}

} // namespace

ConvertUIData::ConvertUIData(QObject *parent)
    : QObject(parent), plainCommandList{"GET_AGENT_LIST", "SEARCH_AGENT"},
      shortDateTimeNames{"PARAM_DATE", "SEARCH_SCHEDULE",
                         "ITEM_SCHEDULE_REGISTER_CHECK_STOP_IMPLEMENTATION_DATETIME",
                         "ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DATETIME"}
{
    // The record types are registered before any request is unwrapped, and the converter map is
    // filled once and then only read.
    registerRecordMetaTypes();
    addReplyConverters(&converterMap);
}

ConvertUIData::~ConvertUIData()
{
    // The map owns its converters. Each needs an object of its own: one filed under two names
    // would be deleted twice.
    qDeleteAll(converterMap);
}

CommunicationDataMap
ConvertUIData::convertToCommunicationDataList(const QList<QVariant> &request) const
{
    CommunicationDataMap exchanges;
    for (const QVariant &element : request) {
        if (!holdsRecord(element))
            continue;
        const QMap<QString, CommandClass> commands =
            element.value<ExternalCommunicationDataClass>().commandClassMap();
        for (auto it = commands.cbegin(); it != commands.cend(); ++it) {
            std::string text;
            // The command is passed over silently here; codeOf repeats the same test later and
            // reports the rejection.
            if (!busTextOf(it.value(), &text))
                continue;
            const std::string key = it.key().toStdString();
            // There is one entry per key for the whole request, so command keys have to be unique
            // across its records, not just within one.
            exchanges[key] = component_communi_data{key, text, std::string()};
        }
    }
    return exchanges;
}

bool ConvertUIData::busTextOf(const CommandClass &command, std::string *text) const
{
    // The name opens the inner command and names the transfer: only a plain
    // command name keeps both the same.
    const std::string name = command.commandName.toStdString();
    // A name such as GET_X(1) reads back as GET_X, differs from itself and is refused, so a name
    // cannot bring its own arguments along.
    if (name.empty() || commandNameOf(name) != name)
        return false;
    const bool transfer = isTransferCommand(command.commandName);
    bool ok = true;
    const QByteArray inner = command.commandName.toUtf8() + argumentsOf(command, transfer, &ok);
    if (!ok || inner.contains('\0'))
        return false;
    if (!transfer) {
        *text = inner.toStdString();
        return true;
    }
    // The arguments inside the inner text are already quoted; wrapping quotes the whole text once
    // more, and the receiver undoes one layer at a time.
    return writeConsoleTransfer(command.destination.toStdString(), inner.toStdString(), text);
}

QByteArray ConvertUIData::argumentsOf(const CommandClass &command, bool transfer, bool *ok) const
{
    const QString &name = command.commandName;
    QByteArray out;
    bool open = false;
    // The first argument is written without a comma, the other two only when their text is not
    // empty. An empty second argument leaves no gap: 1, empty and 5 give (1,5), so the third moves
    // up to second place.
    if (command.sendFlags & CommandClass::SEND_ARGUMENTS) {
        out += '(';
        out += makeStringByMetaType("", command.argument1, name, transfer, ok);
        if (!command.argument2.toString().isEmpty())
            out += makeStringByMetaType(",", command.argument2, name, transfer, ok);
        if (!command.argument3.toString().isEmpty()) {
            if (name == "BEGIN_SEARCH_EVENTLOG") {
                // The event ids to search for, sent as numbers.
                const QStringList pieces = command.argument3.toString().split(',');
                // The list is flattened into single arguments: "12,,40" adds ,12,40. A piece that
                // is not a number is sent as 0.
                for (const QString &piece : pieces) {
                    if (!piece.isEmpty())
                        out += makeStringByMetaType(",", QVariant(piece.toLongLong()), name,
                                                    transfer, ok);
                }
            } else {
                out += makeStringByMetaType(",", command.argument3, name, transfer, ok);
            }
        }
        // The parenthesis stays open so that items can continue the same argument list.
        open = true;
    }
    // After arguments the items go on with a comma; alone they open the parenthesis themselves.
    // With argument 7 and items 1, missing, 3 the result is (7,1,3); without arguments, a missing
    // first item followed by 3 gives (,3). An empty itemOrder alone gives (), while no flag at all
    // leaves the bare command name.
    if (command.sendFlags & CommandClass::SEND_ITEMS) {
        QString prefix;
        if (open)
            prefix = ",";
        else
            out += '(';
        for (const QString &item : command.itemOrder) {
            // A missing item writes nothing, but the next one keeps its comma.
            out += makeStringByMetaType(prefix, command.itemMap.value(item), item, transfer, ok);
            prefix = ",";
        }
        out += ')';
    } else if (open) {
        out += ')';
    }
    return out;
}

// ok is only ever set to false, so one flag can collect failures over many calls; the caller must
// start it at true. name is the command's name for an argument and the item's name for an item,
// and matters only for the date-time pattern.
QByteArray ConvertUIData::makeStringByMetaType(const QString &prefix, const QVariant &value,
                                               const QString &name, bool transfer, bool *ok) const
{
    // Both forms quote texts alike: the plain form's reader undoes escapes
    // too, and a raw quote would end the text early.
    Q_UNUSED(transfer);
    // Returning before the prefix is written keeps a missing value from leaving a comma behind. It
    // does not count as a failure.
    if (!value.isValid())
        return QByteArray();
    QByteArray out = prefix.toUtf8();
    const int type = value.userType();
    if (type == QMetaType::Bool) {
        out += value.toBool() ? "1" : "0";
    } else if (isTextType(type)) {
        // A byte array is taken as it is, since going through QString could change bytes that are
        // not valid UTF-8.
        const QByteArray text =
            type == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        if (text.contains('\0') && ok)
            *ok = false; // the grammar would end the text there
        out += QByteArray::fromStdString(EscapeSequence::encode(text.toStdString()));
    } else if (type == QMetaType::QDate) {
        out += value.toDate().toString("yyyy-MM-dd").toUtf8();
    } else if (type == QMetaType::QDateTime) {
        // The list mixes command and item names. For those on it 14:07:09.250 is sent as 14:07,
        // for the others in full with milliseconds.
        const char *pattern =
            shortDateTimeNames.contains(name) ? "yyyy-MM-dd hh:mm" : "yyyy-MM-dd hh:mm:ss.zzz";
        out += value.toDateTime().toString(pattern).toUtf8();
    } else if (isNumberType(type)) {
        out += value.toString().toUtf8();
    } else if (ok) {
        *ok = false; // lists, maps, records: the bus has no form for them
    }
    return out;
}

bool ConvertUIData::isTransferCommand(const QString &name) const
{
    // Transfer is the default: a command name unknown here is wrapped too.
    return !plainCommandList.contains(name);
}

QList<QVariant>
ConvertUIData::convertToExternalCommunicationDataList(const CommunicationDataMap &replies,
                                                      const QList<QVariant> &request) const
{
    QList<QVariant> records;
    for (const QVariant &element : request) {
        ExternalCommunicationDataClass record;
        // An element that is not a record still yields an empty one, so the reply list keeps the
        // request's length and order.
        if (holdsRecord(element))
            record = element.value<ExternalCommunicationDataClass>();
        // This code stands for a record without commands; the first command replaces it.
        record.setCommuError(ExternalCommunicationDataClass::COMMU_ERROR_NO_REPLY);

        const QMap<QString, CommandClass> commands = record.commandClassMap();
        QMap<QString, CommandClass> converted;
        for (auto it = commands.cbegin(); it != commands.cend(); ++it) {
            CommandClass copy(it.value());
            // The converter works on a copy, so the request's own command stays as sent and codeOf
            // can rebuild its bus text from it.
            const Code code = Code(codeOf(it.value(), replies, it.key(), &copy));
            // Blanking comes after the converter, so a secret item is emptied whether it came from
            // the request or was filled from the reply.
            blankSecrets(&copy);
            converted.insert(it.key(), copy);
            // The first command's code is taken whatever it is, because the initial no-reply code
            // already ranks highest and would never give way. After that only a worse code
            // replaces it: rejected, none, logon fail, shutdown ends as logon fail.
            if (converted.size() == 1 || severity(code) > severity(record.getCommuError()))
                record.setCommuError(code);
        }
        record.setCommandClassMap(converted);
        records.append(QVariant::fromValue(record));
    }
    return records;
}

int ConvertUIData::codeOf(const CommandClass &request, const CommunicationDataMap &replies,
                          const QString &key, CommandClass *converted) const
{
    std::string unused;
    if (!busTextOf(request, &unused))
        return ExternalCommunicationDataClass::COMMU_ERROR_REJECTED; // it was never sent
    const auto found = replies.find(key.toStdString());
    // A missing exchange is treated like an empty reply, and the converter is still asked to read
    // it.
    const std::string reply = found == replies.end() ? std::string() : found->second.replyText;
    bool read = false;
    // A page of a log search holds hundreds of times: one zone look-up.
    LocalTimeBatch batch;
    // A command without a registered converter leaves read false and so ends as rejected, unless
    // the reply is one of the refusal words.
    if (AbstractConvertCommand *reader = converter(converted->commandName))
        read = reader->convert(reply, *converted);
    // A refusal word wins over the converter's verdict, even if the converter accepted the text.
    const Code rejection = rejectionOf(reply);
    if (rejection != ExternalCommunicationDataClass::COMMU_ERROR_NONE)
        return rejection;
    return read ? ExternalCommunicationDataClass::COMMU_ERROR_NONE
                : ExternalCommunicationDataClass::COMMU_ERROR_REJECTED;
}

bool ConvertUIData::isLoginStatus(const QList<QVariant> &reply) const
{
    // Only the first record decides; an empty reply counts as not logged on.
    if (reply.isEmpty() || !holdsRecord(reply.first()))
        return false;
    const Code code = reply.first().value<ExternalCommunicationDataClass>().getCommuError();
    // A rejected command is a failure of that command alone and keeps the session, while a refusal
    // word or a missing reply ends it.
    return code == ExternalCommunicationDataClass::COMMU_ERROR_NONE ||
           code == ExternalCommunicationDataClass::COMMU_ERROR_REJECTED;
}

AbstractConvertCommand *ConvertUIData::converter(const QString &commandName) const
{
    // The pointer still belongs to the map, so the caller must not delete it.
    return converterMap.value(commandName, nullptr);
}

QStringList ConvertUIData::registeredCommands() const
{
    return converterMap.keys();
}
