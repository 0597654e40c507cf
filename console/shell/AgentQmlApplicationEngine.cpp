/*
 * Flattens the data dictionary into QML context properties. The dataClassController pointer must
 * be set before init(), which otherwise does nothing. Values are published as they stand at the
 * call, so a later change in the dictionary shows only after another run.
 */
#include "AgentQmlApplicationEngine.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"

#include <QQmlContext>

AgentQmlApplicationEngine::AgentQmlApplicationEngine(QObject *parent)
    : QQmlApplicationEngine(parent)
{
}

bool AgentQmlApplicationEngine::isSecretItem(const QString &name)
{
    // "A_PASS" matches by its ending and "oldPassword" by the word in any case, while "PASS_COUNT"
    // matches neither test and is published.
    return name.endsWith(QLatin1String("_PASS")) ||
           name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
}

void AgentQmlApplicationEngine::init()
{
    if (!dataClassController)
        return;
    QQmlContext *context = rootContext();
    // QMap iterates in ascending key order, which is the order that decides
    // which of two equal names is published last.
    for (const DataClass *entry : qAsConst(dataClassController->dataClassMap)) {
        if (!entry)
            continue;
        for (const CommandClass *command : entry->commandMap) {
            if (!command)
                continue;
            for (auto item = command->itemMap.cbegin(); item != command->itemMap.cend(); ++item) {
                if (!isSecretItem(item.key()))
                    context->setContextProperty(item.key(), item.value());
            }
            for (auto list = command->listMap.cbegin(); list != command->listMap.cend(); ++list) {
                // Stored as a QVariantList, the form that QML can read as an array.
                if (!isSecretItem(list.key()))
                    context->setContextProperty(list.key(), QVariant(QVariantList(list.value())));
            }
        }
    }
}
