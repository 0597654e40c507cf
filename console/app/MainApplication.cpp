/*
 * Builds the console from the bottom up, with the data classes first, then both factories, then
 * the controller that takes them. init must come before run, which returns false while there is no
 * controller.
 */
#include "MainApplication.h"

#include "AppActionFactory.h"
#include "AppController.h"
#include "AppViewFactory.h"

MainApplication::MainApplication(QObject *parent) : QObject(parent) {}

MainApplication::~MainApplication()
{
    delete m_controller;
    m_controller = nullptr;
    m_agentAdapter.disconnectFromServer();
    m_searchAdapter.disconnectFromServer();
}

void MainApplication::init()
{
    m_dataClasses.init();
    auto *views = new AppViewFactory(&m_dataClasses);
    auto *actions = new AppActionFactory(&m_dataClasses, &m_agentAdapter, &m_searchAdapter);
    delete m_controller;
    m_controller = new AppController(views, actions);
}

bool MainApplication::run()
{
    return m_controller && m_controller->run();
}
