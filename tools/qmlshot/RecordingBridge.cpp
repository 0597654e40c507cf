/*
 * Writes each call as one line to standard error and keeps nothing between calls; the calls that
 * return a value report success whatever their arguments, so the document carries on as if the
 * console had accepted them.
 */
#include "RecordingBridge.h"

#include <cstdio>

RecordingBridge::RecordingBridge(QObject *parent) : QObject(parent) {}

bool RecordingBridge::sendEvent(const QString &actionID, const QString &screenID,
                                const QString &data)
{
    std::fprintf(stderr, "qmlshot: sendEvent %s %s \"%s\"\n", qPrintable(actionID),
                 qPrintable(screenID), qPrintable(data));
    return true;
}

bool RecordingBridge::transitionScreen(const QString &screenID)
{
    std::fprintf(stderr, "qmlshot: transitionScreen %s\n", qPrintable(screenID));
    return true;
}

bool RecordingBridge::replaceListEvent(const QString &screenID, const QString &id, int row)
{
    std::fprintf(stderr, "qmlshot: replaceListEvent %s %s %d\n", qPrintable(screenID),
                 qPrintable(id), row);
    return true;
}

void RecordingBridge::updateData(const QString &item, const QVariant &value)
{
    // Only the ending decides, case included: A_PASS hides its value, PASS_A prints it.
    const bool secret = item.endsWith(QLatin1String("_PASS"));
    std::fprintf(stderr, "qmlshot: updateData %s %s\n", qPrintable(item),
                 secret ? "(not shown)" : qPrintable(value.toString()));
}
