/*
 * Builds the dictionary through the generator and gives access to single values by name alone.
 * After the build, two indexes map each unambiguous item or list name to the command that holds
 * it. Getters and setters look up the command there and then work on its own map, so a value
 * changed directly in an entry's command is seen here too. The indexes hold plain pointers into
 * the table, so they rely on the command objects staying in place.
 */
#include "DataClassController.h"

#include "CommandClass.h"
#include "DataClass.h"

#include <QSet>

DataClassController::DataClassController(QObject *parent) : QObject(parent) {}

DataClassController::~DataClassController()
{
    // Copies of a data class share its command objects, so collect them once before freeing.
    QSet<CommandClass *> commands;
    for (DataClass *dataClass : qAsConst(dataClassMap)) {
        if (!dataClass)
            continue;
        for (CommandClass *command : qAsConst(dataClass->commandMap))
            commands.insert(command);
    }
    qDeleteAll(commands);
    qDeleteAll(dataClassMap);
}

void DataClassController::init()
{
    if (!dataClassMap.isEmpty())
        return;
    // The order matters: the generator gives up with a warning when it has no target, and the
    // index can only be read off the finished table.
    generator.setTargetMap(&dataClassMap);
    generator.generateDataClassMap();
    buildNameIndex();
}

void DataClassController::buildNameIndex()
{
    itemIndex.clear();
    listIndex.clear();
    // Remembers names already found twice. With a name in three commands, the first adds it, the
    // second removes it, and without this set the third would add it again.
    QSet<QString> shared;
    auto add = [&shared](QMap<QString, CommandClass *> &index, const QString &name,
                         CommandClass *command) {
        if (shared.contains(name))
            return;
        if (index.contains(name)) {
            // A name held by several commands names no single value.
            index.remove(name);
            shared.insert(name);
            return;
        }
        index.insert(name, command);
    };
    for (DataClass *dataClass : qAsConst(dataClassMap)) {
        if (!dataClass)
            continue;
        for (CommandClass *command : qAsConst(dataClass->commandMap)) {
            if (!command)
                continue;
            for (auto it = command->itemMap.cbegin(); it != command->itemMap.cend(); ++it)
                add(itemIndex, it.key(), command);
            for (auto it = command->listMap.cbegin(); it != command->listMap.cend(); ++it)
                add(listIndex, it.key(), command);
        }
    }
}

QVariant DataClassController::getDataClassVar(const QString &name) const
{
    CommandClass *command = itemIndex.value(name);
    if (!command)
        return QVariant(0);
    return command->itemMap.value(name);
}

QList<QVariant> DataClassController::getDataClassVarList(const QString &name) const
{
    CommandClass *command = listIndex.value(name);
    if (!command)
        return QList<QVariant>();
    return command->listMap.value(name);
}

void DataClassController::setDataClassVar(const QString &name, const QVariant &value)
{
    // An unknown name gives a null command and the value is dropped.
    if (CommandClass *command = itemIndex.value(name))
        command->itemMap.insert(name, value);
}

void DataClassController::setDataClassVarList(const QString &name, const QList<QVariant> &list)
{
    if (CommandClass *command = listIndex.value(name))
        command->listMap.insert(name, list);
}
