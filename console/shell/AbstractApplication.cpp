/*
 * Ties the Qt event loop to a completed initialisation and acts on stop commands. The available
 * options must be set before init(), which filters the process arguments through the launch
 * checker; start() then runs the loop until stop() quits it.
 */
#include "AbstractApplication.h"

#include "LocalIpcNames.h"

#include <QMap>

AbstractApplication::AbstractApplication(int &argc, char **argv) : QApplication(argc, argv) {}

int AbstractApplication::start()
{
    if (!initialised)
        return -1;
    return exec();
}

bool AbstractApplication::stop()
{
    quit();
    return true;
}

bool AbstractApplication::init(QString serverName)
{
    // Cleared first, so a repeated call that fails leaves start() returning -1 even if an earlier
    // call had succeeded.
    initialised = false;
    if (availableArgs.isEmpty())
        return false;
    launchChecker.setAvailableArgList(availableArgs);
    acceptedArgs = launchChecker.checkArg(arguments());
    localServerName = serverName;
    initialised = true;
    return true;
}

bool AbstractApplication::isMultipleRunning()
{
    if (launchChecker.checkStartUp(getApplicationID()))
        return false;
    convertArgsToCommands(acceptedArgs);
    return true;
}

QStringList AbstractApplication::convertArgsToCommands(QStringList arguments)
{
    static const QMap<QString, QString> commands = {{APP_ARG_START, LOCAL_CMD_PROCESS_START},
                                                    {APP_ARG_STOP, LOCAL_CMD_PROCESS_STOP}};
    QStringList result;
    if (launchChecker.checkArg(arguments).isEmpty())
        return result;
    // The check above decides only whether to convert at all. Each argument then yields one entry,
    // an empty string where it has no command, so positions match the input.
    for (const QString &argument : qAsConst(arguments))
        result.append(commands.value(argument));
    return result;
}

void AbstractApplication::processStartStopApp(QString command)
{
    if (command == LOCAL_CMD_PROCESS_STOP)
        stop();
}

void AbstractApplication::slotPassData(QString clientSocketKey, QString cmd, QStringList dataList)
{
    Q_UNUSED(clientSocketKey)
    Q_UNUSED(dataList)
    if (cmd == LOCAL_CMD_PROCESS_STOP)
        stop();
}
