#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

class EventInfoModel;
class QQmlEngine;

// Setup of the Qt Quick tests of the event-action screen: what the console's
// runner sets up, plus the console's own event catalogue as `eventInfoModel`,
// whose selection rules the event tree relies on.
class EventActionQmlSetup : public QObject
{
    Q_OBJECT
public:
    EventActionQmlSetup();
    ~EventActionQmlSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir root;
    QTranslator console;
    QTranslator events;
    std::unique_ptr<EventInfoModel> catalogue;
};
