/*
 * Holds one command record and moves it through a QDataStream. The four stream operators end in
 * two static methods that handle the fields in one fixed order: setValuesFromDataStream() is the
 * writer and getValuesFromDataStream() the reader. Copying and assignment both go through
 * setValues().
 */
#include "CommandClass.h"

#include "RecordMetaTypes.h"
#include "RecordStreaming.h"

#include <memory>

using namespace RecordStreaming;

namespace {
// An empty (not null) text without a conversion: every row of a long list
// is a record made with several of them.
const QString &emptyString()
{
    // Built on first use and then shared: each copy only raises a reference count.
    static const QString empty = QStringLiteral("");
    return empty;
}

// Arguments start as empty strings (not invalid variants): the request
// conversion always sends the first argument once bit 0 is set.
const QVariant &emptyText()
{
    static const QVariant empty(emptyString());
    return empty;
}
} // namespace

CommandClass::CommandClass(QObject *parent)
    : CommandClass(emptyString(), emptyString(), emptyString(), parent)
{
}

// result starts as the integer variant -1, while the arguments start as empty strings, so a new
// record has no invalid variant among them.
CommandClass::CommandClass(QString commandName, QString itemName, QString destination,
                           QObject *parent)
    : QObject(parent), commandName(std::move(commandName)), itemName(std::move(itemName)),
      destination(std::move(destination)), reservedText(emptyString()), argument1(emptyText()),
      argument2(emptyText()), argument3(emptyText()), result(-1)
{
}

// QObject cannot be copied, so the new object gets its own parent and only the record's fields are
// taken over.
CommandClass::CommandClass(const CommandClass &other, QObject *parent) : QObject(parent)
{
    setValues(other);
}

CommandClass::~CommandClass() = default;

CommandClass &CommandClass::operator=(const CommandClass &other)
{
    if (this != &other)
        setValues(other);
    return *this;
}

// Fields are copied one by one, so a new field has to be added here as well as to both stream
// methods, or copies would miss it.
void CommandClass::setValues(const CommandClass &other)
{
    commandName = other.commandName;
    itemName = other.itemName;
    destination = other.destination;
    reservedNumber = other.reservedNumber;
    reservedText = other.reservedText;
    argument1 = other.argument1;
    argument2 = other.argument2;
    argument3 = other.argument3;
    result = other.result;
    sendFlags = other.sendFlags;
    itemOrder = other.itemOrder;
    itemMap = other.itemMap;
    listMap = other.listMap;
}

void CommandClass::setItemOrderList(QList<QString> order)
{
    itemOrder = std::move(order);
}

QDataStream &CommandClass::setValuesFromDataStream(QDataStream &stream, const CommandClass *record)
{
    // A null record is written as an empty one; the rows of a long list are
    // not, so they do not pay for making one each.
    std::unique_ptr<const CommandClass> empty;
    // The stand-by record lives until the function returns, as r refers to it below.
    if (!record)
        empty = std::make_unique<const CommandClass>();
    const CommandClass &r = record ? *record : *empty;
    // Variants may hold records, which Qt writes only once their stream
    // operators are registered.
    registerRecordMetaTypes();
    // The casts fix the width at 32 bits, matching the qint32 variables that the reader uses.
    stream << r.commandName << r.itemName << r.destination << qint32(r.reservedNumber)
           << r.reservedText << r.argument1 << r.argument2 << r.argument3 << r.result
           << qint32(r.sendFlags);
    writeStringList(stream, r.itemOrder);
    writeVariantMap(stream, r.itemMap);
    writeListMap(stream, r.listMap);
    return stream;
}

QDataStream &CommandClass::getValuesFromDataStream(QDataStream &stream, CommandClass *record)
{
    // Without a target no byte is read, and the status is how the caller learns of it.
    if (!record) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QString commandName, itemName, destination, reservedText;
    qint32 reservedNumber = 0, sendFlags = 0;
    QVariant argument1, argument2, argument3, result;
    QList<QString> itemOrder;
    QMap<QString, QVariant> itemMap;
    QMap<QString, QList<QVariant>> listMap;

    // The order must mirror the writer's exactly, since the stream carries no field names:
    // exchanging two reads of the same type would put values in the wrong fields without an error.
    readField(stream, commandName);
    readField(stream, itemName);
    readField(stream, destination);
    readField(stream, reservedNumber);
    readField(stream, reservedText);
    readVariant(stream, argument1);
    readVariant(stream, argument2);
    readVariant(stream, argument3);
    readVariant(stream, result);
    readField(stream, sendFlags);
    readStringList(stream, itemOrder);
    readVariantMap(stream, itemMap);
    readListMap(stream, listMap);

    // The record is changed only from here on, once the reads above have taken its fields from the
    // stream.
    record->commandName = commandName;
    record->itemName = itemName;
    record->destination = destination;
    record->reservedNumber = reservedNumber;
    record->reservedText = reservedText;
    record->argument1 = argument1;
    record->argument2 = argument2;
    record->argument3 = argument3;
    record->result = result;
    record->sendFlags = sendFlags;
    record->setItemOrderList(itemOrder);
    record->itemMap = itemMap;
    record->listMap = listMap;
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const CommandClass &record)
{
    return CommandClass::setValuesFromDataStream(stream, &record);
}

// A null pointer is accepted here and gives the same bytes as a default-constructed record, so the
// reader needs no special case.
QDataStream &operator<<(QDataStream &stream, const CommandClass *record)
{
    return CommandClass::setValuesFromDataStream(stream, record);
}

QDataStream &operator>>(QDataStream &stream, CommandClass &record)
{
    return CommandClass::getValuesFromDataStream(stream, &record);
}

QDataStream &operator>>(QDataStream &stream, CommandClass *record)
{
    return CommandClass::getValuesFromDataStream(stream, record);
}
