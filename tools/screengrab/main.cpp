// screengrab: saves what the display shows (the whole screen of $DISPLAY, or
// of the platform given with -platform), or one window of it given by its
// id, as a PNG. The demo uses it to show the tray icon's countdown window and
// the console on a virtual display.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool isWindow = args.size() == 3;
    const WId window = isWindow ? args.at(2).toULongLong(&isWindow, 0) : 0;
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !isWindow)) {
        err << "usage: screengrab OUTPUT.png [WINDOW-ID]\n";
        return 2;
    }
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
