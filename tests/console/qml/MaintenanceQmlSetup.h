#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

class DataClassController;
class QQmlEngine;
class UpdateDataClass;

// Setup of the Qt Quick tests of the maintenance screens: what the console's
// runner sets up, plus the console's own item bridge as `consoleBridge`, so
// that the screens clip their texts exactly as the console does.
class MaintenanceQmlSetup : public QObject
{
    Q_OBJECT
public:
    MaintenanceQmlSetup();
    ~MaintenanceQmlSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir root;
    QTranslator translator;
    std::unique_ptr<DataClassController> table;
    std::unique_ptr<UpdateDataClass> bridge;
};
