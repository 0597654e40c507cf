#include "BrokenPipeSignal.h"
#include "ScopedQDebugRecorder.h"
#include "TrayIconApplication.h"

#include <memory>

int main(int argc, char **argv)
{
    // A tray icon that went away must not end the daemon with SIGPIPE.
    ignoreBrokenPipeSignal();
    // Warnings, critical and fatal messages go to the diagnostic log.
    DiagUtil::ScopedQDebugRecorder recorder("Traykeeper", 28);
    auto app = std::make_unique<TrayIconApplication>(argc, argv);
    int result = -1;
    if (!app->sendMessage() && !app->isStopMessage() && app->init()) {
        app->start();
        result = app->exec();
    }
    app.reset();
    return result;
}
