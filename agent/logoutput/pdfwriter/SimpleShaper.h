#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVector>

#include <vector>

class QPaintDevice;

// The glyphs of a short text of printable ASCII on one line, as a text layout
// places them, without laying the text out: each character's glyph and
// advance are taken from the layout once, and a text is shaped here only when
// the layout joins none of its pairs of neighbours (no ligature, no kerning)
// and it fits the width. Most cells of a log are numbers and times.
class SimpleShaper
{
public:
    SimpleShaper(const QFont &font, QPaintDevice *device);

    // Appends the glyphs and their pen positions on the base line (y =
    // ascent); false, with nothing appended, when the text needs a layout.
    bool shape(const QString &text, qreal width, QVector<quint32> *glyphs,
               QVector<QPointF> *positions);

    const QRawFont &rawFont() const { return m_rawFont; }
    qreal lineHeight() const { return m_lineHeight; }
    qreal linePitch() const { return m_linePitch; }

private:
    static constexpr int FIRST = 0x20;
    static constexpr int COUNT = 0x7F - FIRST;
    enum Known : signed char
    {
        Unknown,
        Plain,
        Joined
    };
    struct Character
    {
        Known known = Unknown;
        quint32 glyph = 0;
        int advance = 0; // in 1/64 pixel
    };

    const Character &character(int index);
    bool plainPair(int first, int second);

    QFont m_font;
    QPaintDevice *m_device;
    QRawFont m_rawFont;
    qreal m_ascent = 0;
    bool m_spaceShown = false; // a space has a glyph in the runs
    qreal m_lineHeight = 0;
    qreal m_linePitch = 0;
    Character m_characters[COUNT];
    std::vector<Known> m_pairs;
};
