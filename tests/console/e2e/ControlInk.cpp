/*
 * Reduces a control's picture to its darkest and commonest grey, from which drawnGreyed judges by
 * fixed thresholds.
 */
#include "ControlInk.h"

#include <QImage>
#include <QMap>

ControlInk ControlInk::of(const QImage &control)
{
    // The outermost pixels may belong to what lies around the control.
    const QImage inside = control.copy(control.rect().adjusted(3, 3, -3, -3));
    ControlInk ink;
    QMap<int, int> counts;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x) {
            const int gray = qGray(inside.pixel(x, y));
            ink.darkest = qMin(ink.darkest, gray);
            ++counts[gray];
        }
    // Keys ascend and only a higher count wins, so a tie keeps the darker grey.
    int most = 0;
    for (auto count = counts.constBegin(); count != counts.constEnd(); ++count)
        if (count.value() > most) {
            most = count.value();
            ink.face = count.key();
        }
    return ink;
}

bool ControlInk::drawnGreyed() const
{
    // A field evenly filled with 240 counts as greyed, one filled with 255 does not.
    const bool blankField = darkest >= 250 && face >= 250;
    return darkest >= 110 && !blankField;
}
