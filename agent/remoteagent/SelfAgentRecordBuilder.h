#pragma once

#include "AgentRecord.h"

#include <QMutex>
#include <QObject>

class Connector;

// Builds this agent's own record from the console server's host address and
// the UPS controller's UPS list. Those components answer on the main thread
// only, so the bus requests are made only there (on the builder's thread);
// every other thread gets the copy of the last record built there.
class SelfAgentRecordBuilder : public QObject
{
    Q_OBJECT
public:
    explicit SelfAgentRecordBuilder(Connector *connector, QObject *parent = nullptr);

    QString getAgentName() const;
    // On the builder's thread: a fresh record, which also becomes the copy
    // other threads read. Elsewhere: that copy, without any bus request.
    AgentRecord createAgentRecord();
    AgentRecord cachedAgentRecord() const;

private:
    AgentRecord buildAgentRecord();

    Connector *m_connector;
    QString m_serverHost;
    QString m_serverPort;
    mutable QMutex m_cacheLock;
    AgentRecord m_cached;
};
