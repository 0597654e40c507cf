// screengrab: saves what the display shows (the whole screen of $DISPLAY, or
// of the platform given with -platform), or one window of it given by its
// id, as a PNG. The demo uses it to show the tray icon's countdown window and
// the console on a virtual display.
#include "CommandLineCheck.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Qt takes its own options (-platform NAME, ...) out of argv here.
    QGuiApplication app(argc, argv);
    CommandLineSyntax syntax;
    syntax.program = "screengrab";
    syntax.usage = "usage: screengrab OUTPUT.png [WINDOW-ID] [-platform NAME]";
    syntax.minArguments = 1;
    syntax.maxArguments = 2;
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool isWindow = args.size() == 3;
    const WId window = isWindow ? args.at(2).toULongLong(&isWindow, 0) : 0;
    if (args.size() == 3 && !isWindow)
        return commandLineError(syntax, "not a window id: '" + args.at(2).toStdString() + "'");
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        err << "screengrab: no screen\n";
        return 1;
    }
    const QPixmap shot = screen->grabWindow(window);
    if (shot.isNull() || !shot.save(args.at(1), "PNG")) {
        err << "screengrab: cannot write " << args.at(1) << "\n";
        return 1;
    }
    return 0;
}
