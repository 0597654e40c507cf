#include "ConsoleRecordExchange.h"

#include "ConsoleTlsFixture.h"
#include "DataClass.h"

QList<ExternalCommunicationDataClass>
ConsoleRecordExchange::exchange(QIODevice *link, const QString &dataId, const QVariantMap &items,
                                const QVariantMap &arguments, int timeoutMs)
{
    QList<ExternalCommunicationDataClass> records;
    DataClass *data = record(dataId);
    if (!data)
        return records;
    for (CommandClass *command : data->commandMap) {
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (command->itemMap.contains(it.key()))
                command->itemMap[it.key()] = it.value();
        if (arguments.contains(command->commandName))
            command->argument1 = arguments.value(command->commandName);
    }
    ConsoleTlsFixture::sendFrame(link, QVariant(0),
                                 {QVariant::fromValue(ExternalCommunicationDataClass(*data))});
    QVariant id;
    QVariantList list;
    if (!ConsoleTlsFixture::readFrame(link, &id, &list, timeoutMs))
        return records;
    for (const QVariant &element : list)
        records << element.value<ExternalCommunicationDataClass>();
    return records;
}
