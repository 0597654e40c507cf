#pragma once

#include "DataClassController.h"
#include "ExternalCommClientAdpter.h"

#include <QObject>

class AppController;

// Owns what the console runs on: the controller, the data-class table and the
// two connection adapters (to the agent worked with, and to this machine's
// agent for the agent search).
class MainApplication : public QObject
{
    Q_OBJECT
public:
    explicit MainApplication(QObject *parent = nullptr);
    // Deletes the controller, then disconnects the agent adapter and the
    // search adapter before they go.
    ~MainApplication() override;

    void init();
    bool run();

    AppController *controller() const { return m_controller; }
    DataClassController &dataClasses() { return m_dataClasses; }
    ExternalCommClientAdpter &agentAdapter() { return m_agentAdapter; }
    ExternalCommClientAdpter &searchAdapter() { return m_searchAdapter; }

private:
    AppController *m_controller = nullptr;
    DataClassController m_dataClasses;
    ExternalCommClientAdpter m_agentAdapter;
    ExternalCommClientAdpter m_searchAdapter;
};
