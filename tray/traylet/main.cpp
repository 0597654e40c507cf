// The tray icon: shows the UPS state, the agent's events and the shutdown
// countdown to the logged-in user, through the pipes of Traykeeper.

#include "CommandLineCheck.h"
#include "DisplayLoss.h"
#include "ScopedQDebugRecorder.h"
#include "TrayIconApplication.h"

#include <optional>

int main(int argc, char **argv)
{
    // Declared first so that it outlives the application; started only once
    // the command line has been accepted, so a refused one leaves no log.
    std::optional<DiagUtil::ScopedQDebugRecorder> recorder;
    prepareForDisplayLoss(Drawing::WithoutOpenGl);
    // Qt takes its own options (-platform, -display, ...) out of argv here.
    TrayIconApplication application(argc, argv);
    endQuietlyOnDisplayLoss();
    CommandLineSyntax syntax;
    syntax.program = "Traylet";
    syntax.usage = "usage: Traylet [--help] [Qt options such as -platform NAME]";
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;
    recorder.emplace("Traylet", 28);
    application.init();
    application.start();
    return application.exec();
}
