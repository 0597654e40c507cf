/*
 * Turns the compiled-in rows into dictionary entries. The rows are read in order and collected in
 * one working record until the next row that names an entry, or the end of the rows, completes it.
 * initData then creates the data class and its commands and puts them into the target table, which
 * must have been set before. The base screen is added last, directly, since it has no rows.
 */
#include "DataClassGenerate.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "DataDictionaryTable.h"

#include <QDebug>
#include <QVariant>

namespace {

QString text(const char *s)
{
    return s ? QString::fromLatin1(s) : QString();
}

// Deletes an entry together with the command objects it points to (a data class does not own
// them, the table does).
void deleteEntry(DataClass *dataClass)
{
    if (!dataClass)
        return;
    qDeleteAll(dataClass->commandMap);
    delete dataClass;
}

} // namespace

DataClassGenerate::DataClassGenerate(QObject *parent) : QObject(parent) {}

void DataClassGenerate::setTargetMap(QMap<QString, DataClass *> *targetMap)
{
    target = targetMap;
}

QMap<QString, DataClass *> *DataClassGenerate::targetMap() const
{
    return target;
}

void DataClassGenerate::generateDataClassMap()
{
    if (!target) {
        qWarning() << "DataClassGenerate: no target table";
        return;
    }

    DataClassInfo info;
    initDataClassInfo(&info);
    bool open = false;
    QString lastName;

    // Builds the collected entry and resets the working record for the next one. The open flag
    // makes the call before the first entry do nothing.
    auto finishEntry = [&]() {
        if (!open)
            return;
        info.itemName = lastName;
        initData(info);
        initDataClassInfo(&info);
        open = false;
        lastName.clear();
    };

    for (int i = 0; i < DataDictionary::rowCount; ++i) {
        const DataDictionary::Row &row = DataDictionary::rows[i];
        // Only the first row of an entry carries its id. Later rows have null here and add their
        // command to the entry that is still open.
        if (row.entry) {
            finishEntry();
            info.id = text(row.entry);
            info.url = row.url ? text(row.url) : QString::fromLatin1(DataDictionary::NotDataUrl);
            // Separates what travels with a request from the screen's refresh setting: flags 0x5
            // give sendFlags 1 and periodicUpdate true, flags 0x2 give sendFlags 2 and false.
            info.sendFlags = int(row.flags & DataDictionary::SendFlagsMask);
            info.periodicUpdate = (row.flags & DataDictionary::Refresh) != 0;
            // Empty, not null, where no component serves the entry: the two
            // stream differently.
            info.destination = QString::fromLatin1(row.destination ? row.destination : "");
            open = true;
        }
        const QString command = text(row.command);
        info.commandList.append(command);
        QList<QString> names = text(row.names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Must be read before addCommandItem, which empties the list once it has registered the
        // names. Each row overwrites it, so the entry's last row decides.
        lastName = names.isEmpty() ? QString() : names.last();
        addCommandItem(&info, command, &names, text(row.group));
    }
    // No further row follows to complete the last entry, so it is built here.
    finishEntry();

    // The base screen: no commands, no flags.
    const QString basicId = QString::fromLatin1(DataDictionary::BasicScreenId);
    // value() gives null when the table has no such entry yet, which deleteEntry accepts.
    deleteEntry(target->value(basicId));
    target->insert(basicId,
                   new DataClass(basicId, QString::fromLatin1(DataDictionary::BasicScreenUrl),
                                 false, false, nullptr));
}

void DataClassGenerate::initData(DataClassInfo info)
{
    if (!target) {
        qWarning() << "DataClassGenerate: no target table";
        return;
    }

    auto *dataClass = new DataClass(info.id, info.url, false, info.periodicUpdate, nullptr);
    for (const QString &command : qAsConst(info.commandList)) {
        // Each command of the entry gets the same item name and destination, as both belong to the
        // entry.
        auto *commandClass = new CommandClass(command, info.itemName, info.destination, nullptr);
        // A command listed twice keeps one object; the earlier one must not leak.
        delete dataClass->commandMap.value(command);
        dataClass->commandMap.insert(command, commandClass);

        const auto items = info.itemLists.constFind(command);
        // A registered item list sets the flags even when it holds no names, while a list group
        // must have at least one. Otherwise the command keeps the sendFlags it was constructed
        // with.
        if (items != info.itemLists.constEnd()) {
            commandClass->sendFlags = info.sendFlags;
            commandClass->setItemOrderList(*items);
            // Every item exists with the value 0 from the start. The controller builds its name
            // index from these keys, so a name left out here could not be reached by name.
            for (const QString &name : *items)
                commandClass->itemMap.insert(name, QVariant(0));
        }
        const auto lists = info.listLists.constFind(command);
        if (lists != info.listLists.constEnd() && !lists->isEmpty()) {
            commandClass->sendFlags = info.sendFlags;
            for (const QString &name : *lists)
                commandClass->listMap.insert(name, QList<QVariant>());
        }
    }

    // Replacing an entry frees the one it replaces, so nothing dangles or leaks.
    deleteEntry(target->value(info.id));
    target->insert(info.id, dataClass);
}

void DataClassGenerate::addCommandItem(DataClassInfo *info, QString command, QList<QString> *names,
                                       QString group)
{
    if (!info || !names)
        return;
    if (group == QLatin1String(DataDictionary::ItemGroup)) {
        // Registering the same command again under the same group replaces its earlier names.
        info->itemLists.insert(command, *names);
    } else if (group == QLatin1String(DataDictionary::ListGroup)) {
        info->listLists.insert(command, *names);
    } else {
        return;
    }
    names->clear();
}

void DataClassGenerate::initDataClassInfo(DataClassInfo *info)
{
    if (!info)
        return;
    *info = DataClassInfo();
}
