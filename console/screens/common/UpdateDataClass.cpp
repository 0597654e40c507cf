/*
 * Offers views a way to write one value into the shared data classes and helpers to read commands
 * as text. updateData walks the entries and their commands under a lock, whereas the reading
 * helpers work on the command or text they are given. The event log line is put together from
 * three items of a command and a message pattern. Byte limits are applied to the UTF-8 length
 * without cutting a character in two.
 */
#include "common/UpdateDataClass.h"

#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventMessages.h"

#include <QMutexLocker>

namespace {

// Bytes that UTF-8 needs for one code point: "a" takes 1, "é" 2 and "日" 3.
int utf8Length(uint codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

} // namespace

UpdateDataClass::UpdateDataClass(DataClassController *dataClasses, QObject *parent)
    : QObject(parent), m_dataClasses(dataClasses)
{
}

// Overwrites the item in every command that already has the key, in whichever entry it stands. A
// key found nowhere changes nothing, and no command gains a new item.
void UpdateDataClass::updateData(QString key, QVariant value)
{
    QMutexLocker locker(&m_updateLock);
    if (!m_dataClasses)
        return;
    // qAsConst keeps the loop from detaching the map; the pointers in it still lead to the shared
    // entries.
    for (DataClass *entry : qAsConst(m_dataClasses->dataClassMap)) {
        if (!entry)
            continue;
        for (CommandClass *command : qAsConst(entry->commandMap)) {
            if (!command)
                continue;
            const auto found = command->itemMap.find(key);
            if (found != command->itemMap.end())
                found.value() = value;
        }
    }
}

QString UpdateDataClass::castStr(QString str)
{
    return str;
}

QString UpdateDataClass::fetchCmdClsToString(CommandClass cmdCls, QString str)
{
    return cmdCls.itemMap.value(str).toString();
}

QString UpdateDataClass::getItem(CommandClass cmdCls, QString itemName)
{
    return cmdCls.itemMap.value(itemName).toString();
}

CommandClass UpdateDataClass::getCommandClass(QVariant data)
{
    return ConvertUtils().convToCommandClass(data);
}

QString UpdateDataClass::fetchCmdClsToDateString(CommandClass cmdCls)
{
    const QString date =
        cmdCls.itemMap.value(QStringLiteral("STRUCT_EVENTLOG_DATE_TOP")).toString();
    // A missing ID reads as 0, and the pattern for 0 is then looked up.
    const int eventId = cmdCls.itemMap.value(QStringLiteral("STRUCT_EVENTLOG_ID_TOP")).toInt();
    const QString content =
        cmdCls.itemMap.value(QStringLiteral("STRUCT_EVENTLOG_CONTENT_TOP")).toString();
    QString text = getMessagePattern(eventId);
    // A pattern without a placeholder stays as it is (arg() would warn).
    if (text.contains(QLatin1Char('%')))
        text = text.arg(content, 0);
    return date + QLatin1Char(' ') + text;
}

QString UpdateDataClass::getStringByteCount(QString str, int byte)
{
    return utf8Prefix(str, byte);
}

// The longest start of str that fits into the given number of UTF-8 bytes. For "aé日" and 4 the
// running total goes 1, 3, 6; the third character passes the limit, so "aé" is returned. A limit
// of 0 gives an empty text.
QString UpdateDataClass::utf8Prefix(const QString &str, int byte)
{
    int used = 0;
    int at = 0;
    while (at < str.size()) {
        // A surrogate pair is one character of four bytes; a lone half is
        // written as a replacement character of three.
        const bool pair =
            at + 1 < str.size() && str.at(at).isHighSurrogate() && str.at(at + 1).isLowSurrogate();
        const uint codePoint =
            pair ? QChar::surrogateToUcs4(str.at(at), str.at(at + 1)) : str.at(at).unicode();
        used += utf8Length(codePoint);
        // Tested before the position moves on, so the cut falls in front of the character that did
        // not fit and a surrogate pair stays whole.
        if (used > byte)
            return str.left(at);
        at += pair ? 2 : 1;
    }
    return str;
}
