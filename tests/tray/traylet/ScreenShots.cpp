/*
 * Takes pictures of windows for the tests, stores them as PNG files and counts their colours to
 * tell a drawn window from a blank one.
 */
#include "ScreenShots.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QWidget>

QImage grabFromScreen(QWidget *window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return QImage();
    const QRect area = window->frameGeometry();
    // Window 0 is the whole screen, so the area is in screen coordinates and includes the frame.
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

QString saveArtefact(const QImage &image, const QString &test, const QString &step)
{
    const QString dir = QStringLiteral(ARTEFACT_DIR "/") + test;
    // mkpath() also succeeds when the directory is already there.
    if (!QDir().mkpath(dir))
        return QString();
    const QString path = dir + QLatin1Char('/') + step + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}
