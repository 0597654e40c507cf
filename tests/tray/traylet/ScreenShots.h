#pragma once

#include <QImage>
#include <QString>

class QWidget;

// What a window shows on the X display right now, read back from the screen.
QImage grabFromScreen(QWidget *window);

// Writes the image as <artefact dir>/<test>/<step>.png; the path, or "" when
// it could not be written.
QString saveArtefact(const QImage &image, const QString &test, const QString &step);

// Colours in the image: a drawn window has many, a blank one one or two.
int colourCount(const QImage &image);
