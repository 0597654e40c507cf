// The tray icon: shows the UPS state, the agent's events and the shutdown
// countdown to the logged-in user, through the pipes of Traykeeper.

#include "ScopedQDebugRecorder.h"
#include "TrayIconApplication.h"

int main(int argc, char **argv)
{
    DiagUtil::ScopedQDebugRecorder recorder("Traylet", 28);
    TrayIconApplication application(argc, argv);
    application.init();
    application.start();
    return application.exec();
}
