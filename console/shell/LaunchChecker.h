#pragma once

#include <QObject>
#include <QStringList>

// Picks the command-line arguments that name one of the program's options.
class LaunchChecker : public QObject
{
    Q_OBJECT
public:
    explicit LaunchChecker(QObject *parent = nullptr);

    // For each option in turn, every argument that occurs, case-sensitively,
    // within the option's text ("--stop", "stop" and "-" for "--stop").
    QStringList checkArg(QStringList arguments);
    QStringList getAvailableArgList() const { return availableArgs; }
    void setAvailableArgList(QStringList arguments) { availableArgs = std::move(arguments); }
    // The console allows any number of instances.
    bool checkStartUp(QString applicationId);
    unsigned long getWindowHandle(unsigned long processId);

private:
    QStringList availableArgs;
};
