#pragma once

class QImage;

// How a control is drawn, inside its frame: the darkest pixel (its text and
// marks, grey when disabled) and the commonest one (its face, which a
// disabled field fills grey), as luminance from 0 black to 255 white.
class ControlInk
{
public:
    static ControlInk of(const QImage &control);

    // Greyed out: no dark text or mark, and not the plain white face of an
    // empty field that can be typed in.
    bool drawnGreyed() const;

    int darkest = 255;
    int face = 255;
};
