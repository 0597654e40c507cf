#include "BrokenPipeSignal.h"
#include "CommandLineCheck.h"
#include "LocalIpcNames.h"
#include "ScopedQDebugRecorder.h"
#include "TrayConstants.h"
#include "TrayIconApplication.h"

#include <memory>

int main(int argc, char **argv)
{
    // Checked before the log, the pipes and the server: an unknown option
    // would otherwise reach a running daemon or become a second one.
    CommandLineSyntax syntax;
    syntax.program = "Traykeeper";
    syntax.usage = "usage: Traykeeper [--stop] [--help] [--version]";
    syntax.options = {{EXTERNAL_CMD_STOP.toStdString(), false, "ask the running daemon to quit"}};
    syntax.version = MAC_VERSION.toStdString();
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;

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
