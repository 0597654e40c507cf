/*
 * Holds one dictionary entry and moves it between objects and through a QDataStream. Construction
 * from another entry and assignment both go through setValues, which copies the command pointers
 * rather than the commands. The stream operators forward to two static functions, which write and
 * read the same seven fields in the same order, so a change to one needs the same change in the
 * other. Reading builds new command objects and keeps their shared owners next to the raw
 * pointers.
 */
#include "DataClass.h"

#include "CommandClass.h"
#include "RecordStreaming.h"

using namespace RecordStreaming;

DataClass::DataClass(QObject *parent) : QObject(parent) {}

DataClass::DataClass(QString id, QString url, QObject *parent)
    : QObject(parent), id(std::move(id)), url(std::move(url))
{
}

DataClass::DataClass(QString id, QString url, bool displayed, bool periodicUpdate, QObject *parent)
    : QObject(parent), id(std::move(id)), url(std::move(url)), periodicUpdate(periodicUpdate),
      displayed(displayed)
{
}

DataClass::DataClass(const DataClass &other, QObject *parent) : QObject(parent)
{
    // A QObject cannot be copied, so the base is built afresh with the given parent and only the
    // record's values are taken over.
    setValues(other);
}

DataClass::~DataClass() = default;

DataClass &DataClass::operator=(const DataClass &other)
{
    if (this != &other)
        setValues(other);
    return *this;
}

void DataClass::setValues(const DataClass &other)
{
    id = other.id;
    url = other.url;
    periodicUpdate = other.periodicUpdate;
    displayed = other.displayed;
    commandMap = other.commandMap; // the pointers: copies share the commands
    itemMap = other.itemMap;
    listMap = other.listMap;
    // The shared owners must travel with the pointers. Without them, commands that came from a
    // stream would be freed with the source while this copy's commandMap still pointed to them.
    streamedCommands = other.streamedCommands;
}

QDataStream &DataClass::setValuesFromDataStream(QDataStream &stream, const DataClass *record)
{
    // A null record is written as a default entry, so the reader still finds every field in its
    // place.
    const DataClass empty;
    const DataClass &r = record ? *record : empty;
    stream << r.id << r.url << r.periodicUpdate << r.displayed;
    writeCommandMap(stream, r.commandMap);
    writeVariantMap(stream, r.itemMap);
    writeListMap(stream, r.listMap);
    return stream;
}

QDataStream &DataClass::getValuesFromDataStream(QDataStream &stream, DataClass *record)
{
    if (!record) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QString id, url;
    bool periodicUpdate = false, displayed = false;
    QMap<QString, CommandClass> commands;
    QMap<QString, QVariant> itemMap;
    QMap<QString, QList<QVariant>> listMap;

    readField(stream, id);
    readField(stream, url);
    readField(stream, periodicUpdate);
    readField(stream, displayed);
    readCommandMap(stream, commands);
    readVariantMap(stream, itemMap);
    readListMap(stream, listMap);

    QMap<QString, CommandClass *> commandMap;
    QList<QSharedPointer<CommandClass>> owners;
    for (auto it = commands.constBegin(); it != commands.constEnd(); ++it) {
        // The shared pointer owns the command from the moment it exists, and commandMap only gets
        // the raw address.
        QSharedPointer<CommandClass> command(new CommandClass(it.value()));
        owners.append(command);
        commandMap.insert(it.key(), command.data());
    }

    record->id = id;
    record->url = url;
    record->periodicUpdate = periodicUpdate;
    record->displayed = displayed;
    record->commandMap = commandMap;
    record->itemMap = itemMap;
    record->listMap = listMap;
    // Replacing the owners may free the commands of an earlier read, so it comes after commandMap
    // has stopped pointing to them.
    record->streamedCommands = owners;
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const DataClass &record)
{
    return DataClass::setValuesFromDataStream(stream, &record);
}

QDataStream &operator<<(QDataStream &stream, const DataClass *record)
{
    return DataClass::setValuesFromDataStream(stream, record);
}

QDataStream &operator>>(QDataStream &stream, DataClass &record)
{
    return DataClass::getValuesFromDataStream(stream, &record);
}

QDataStream &operator>>(QDataStream &stream, DataClass *record)
{
    return DataClass::getValuesFromDataStream(stream, record);
}
