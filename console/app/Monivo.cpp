/*
 * Pairs the base application with the main application it creates: the base is initialised first,
 * but run() precedes the base's start(), because that call holds the event loop.
 */
#include "Monivo.h"

#include "LocalIpcNames.h"
#include "MainApplication.h"

Monivo::Monivo(int &argc, char **argv)
    : AbstractApplication(argc, argv), m_main(new MainApplication)
{
    setAvailableArgList(getAvailableArgList() << APP_ARG_STOP);
}

Monivo::~Monivo() = default;

bool Monivo::init(QString serverName)
{
    const bool result = AbstractApplication::init(serverName);
    m_main->init();
    return result;
}

int Monivo::start()
{
    m_main->run();
    return AbstractApplication::start();
}
