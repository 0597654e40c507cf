/*
 * Filters command-line arguments against a configurable list of options; the start-up check and
 * the window-handle lookup give fixed answers.
 */
#include "LaunchChecker.h"

LaunchChecker::LaunchChecker(QObject *parent) : QObject(parent) {}

QStringList LaunchChecker::checkArg(QStringList arguments)
{
    QStringList accepted;
    if (arguments.isEmpty())
        return accepted;
    // The options set the order: with "--stop" and "--start" available, the argument "st" is
    // listed twice, once for each.
    for (const QString &option : qAsConst(availableArgs)) {
        for (const QString &argument : qAsConst(arguments)) {
            if (option.contains(argument, Qt::CaseSensitive))
                accepted.append(argument);
        }
    }
    return accepted;
}

bool LaunchChecker::checkStartUp(QString applicationId)
{
    Q_UNUSED(applicationId)
    return true;
}

unsigned long LaunchChecker::getWindowHandle(unsigned long processId)
{
    Q_UNUSED(processId)
    return 0;
}
