#pragma once

#include "LaunchChecker.h"

#include <QApplication>
#include <QString>
#include <QStringList>

// The console's application base: which command-line options it accepts and
// whether it has been initialised. It enforces no single instance.
class AbstractApplication : public QApplication
{
    Q_OBJECT
public:
    AbstractApplication(int &argc, char **argv);

    // Runs the event loop when initialised; -1 otherwise.
    virtual int start();
    virtual bool stop();
    // False when no option is available; otherwise keeps the accepted
    // arguments and the server name.
    virtual bool init(QString serverName);
    virtual bool isMultipleRunning();
    virtual QStringList getAvailableArgList() const { return availableArgs; }
    virtual void setAvailableArgList(QStringList arguments) { availableArgs = arguments; }
    virtual QString getApplicationID() const { return applicationId; }
    virtual void setApplicationID(QString id) { applicationId = id; }

    // "--start" and "--stop" as the process commands "PROCESS_START" and
    // "PROCESS_STOP"; an empty list when no argument is accepted.
    QStringList convertArgsToCommands(QStringList arguments);
    void processStartStopApp(QString command);

    QStringList acceptedArguments() const { return acceptedArgs; }
    bool isInitialised() const { return initialised; }

public slots:
    virtual void slotPassData(QString clientSocketKey, QString cmd, QStringList dataList);

private:
    LaunchChecker launchChecker;
    QStringList availableArgs;
    QStringList acceptedArgs;
    QString applicationId;
    bool initialised = false;
    QString localServerName;
};
