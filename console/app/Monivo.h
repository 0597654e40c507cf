#pragma once

#include "AbstractApplication.h"

#include <QSharedPointer>

class MainApplication;

// The console's application object. "--stop" is accepted and changes
// nothing.
class Monivo : public AbstractApplication
{
    Q_OBJECT
public:
    static constexpr const char *MONIVO_LOCAL_ACCESS_SERVER = "MONIVO_LOCAL_ACCESS_SERVER";
    static constexpr const char *MONIVO_APP_ID = "APP_ID_MONIVO";

    Monivo(int &argc, char **argv);
    ~Monivo() override;

    // Builds the main application whatever the base's result, which it
    // returns.
    bool init(QString serverName) override;
    // Sends the start-up events, then runs the event loop.
    int start() override;

    MainApplication *mainApplication() const { return m_main.data(); }

private:
    QSharedPointer<MainApplication> m_main;
};
