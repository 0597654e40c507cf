#pragma once

#include <QQmlApplicationEngine>
#include <QString>

class DataClassController;

// The console's QML engine. init() mirrors every item of the data dictionary
// into the root context under its own name, so documents can bind to it.
class AgentQmlApplicationEngine : public QQmlApplicationEngine
{
    Q_OBJECT
public:
    explicit AgentQmlApplicationEngine(QObject *parent = nullptr);

    // Publishes the dictionary's current values; each run overwrites the last.
    // Where a name occurs twice, the later entry id, then the later command
    // name, then a list over a value wins.
    void init();

    // Login passwords, their digests and stored credentials stay native: no
    // document needs them, and any document could read a context property.
    static bool isSecretItem(const QString &name);

    DataClassController *dataClassController = nullptr;
};
