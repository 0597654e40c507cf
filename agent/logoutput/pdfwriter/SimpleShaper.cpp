/*
 * Places glyphs one after another, without a layout of the whole text, where characters neither
 * join nor kern. shape() walks the text and asks plainPair() about neighbours and character()
 * about single characters; both lay out a sample with OneLine on first use and keep the verdict.
 * Positions are sums of advances in 64ths, the same sums that plainPair() compared with a real
 * layout. A refusal returns false and takes back what was appended.
 */
#include "SimpleShaper.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>

namespace {
// One line of the text, unwrapped.
struct OneLine
{
    OneLine(const QString &text, const QFont &font, QPaintDevice *device)
        : layout(text, font, device)
    {
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    // A QTextLine refers to data of its layout, so the two have to live together.
    QTextLayout layout;
    QTextLine line;
};
} // namespace

SimpleShaper::SimpleShaper(const QFont &font, QPaintDevice *device)
    : m_font(font), m_device(device), m_pairs(size_t(COUNT) * COUNT, Unknown)
{
    const OneLine probe(QStringLiteral("0"), font, device);
    // Without exactly one run m_rawFont is not set here, and shape() refuses text while it is
    // invalid.
    const QList<QGlyphRun> runs = probe.line.glyphRuns();
    if (runs.size() == 1)
        m_rawFont = runs.first().rawFont();
    m_ascent = probe.line.ascent();
    const OneLine spaced(QStringLiteral("0 0"), font, device);
    int count = 0;
    for (const QGlyphRun &run : spaced.line.glyphRuns())
        count += run.glyphIndexes().size();
    // Three glyphs mean that the layout reports one for the space, two that it leaves it out.
    m_spaceShown = count == 3;
    m_lineHeight = probe.line.height();
    m_linePitch = std::ceil(probe.line.ascent() + probe.line.descent() + probe.line.leading());
}

const SimpleShaper::Character &SimpleShaper::character(int index)
{
    Character &c = m_characters[index];
    if (c.known != Unknown)
        return c;
    // Set first, so that the early returns leave a lasting refusal and the layout is not repeated.
    c.known = Joined;
    const OneLine one(QString(QChar(FIRST + index)), m_font, m_device);
    const QList<QGlyphRun> runs = one.line.glyphRuns();
    // A space left out of the runs has its glyph all the same.
    if (index == 0 && !m_spaceShown) {
        const QVector<quint32> glyphs = m_rawFont.glyphIndexesForString(QStringLiteral(" "));
        if (glyphs.size() == 1) {
            c.glyph = glyphs.first();
            c.advance = qRound(one.line.naturalTextWidth() * 64);
            c.known = Plain;
        }
        return c;
    }
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1 ||
        runs.first().rawFont() != m_rawFont)
        return c;
    c.glyph = runs.first().glyphIndexes().first();
    c.advance = qRound(one.line.naturalTextWidth() * 64);
    c.known = Plain;
    return c;
}

bool SimpleShaper::plainPair(int first, int second)
{
    Known &known = m_pairs[size_t(first) * COUNT + size_t(second)];
    if (known != Unknown)
        return known == Plain;
    known = Joined;
    const Character &a = character(first);
    const Character &b = character(second);
    if (a.known != Plain || b.known != Plain)
        return false;
    // The pair between two letters, so that neither end is a space.
    const QString text =
        QStringLiteral("x") + QChar(FIRST + first) + QChar(FIRST + second) + QStringLiteral("x");
    const OneLine pair(text, m_font, m_device);
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    for (const QGlyphRun &run : pair.line.glyphRuns()) {
        if (run.rawFont() != m_rawFont)
            return false;
        glyphs += run.glyphIndexes();
        positions += run.positions();
    }
    // With advances of 448 for x, 512 for the first and 480 for the second, the glyphs must stand
    // at 0, 448, 960 and 1440. Kerning moves a position and a ligature changes the glyphs, so both
    // are refused.
    const Character &x = character('x' - FIRST);
    QVector<quint32> expected{x.glyph};
    QVector<int> at{0};
    int pen = x.advance;
    for (const Character *c : {&a, &b}) {
        expected << c->glyph;
        at << pen;
        pen += c->advance;
    }
    expected << x.glyph;
    at << pen;
    QVector<int> shown;
    QVector<quint32> shownGlyphs;
    for (int i = 0; i < expected.size(); ++i) {
        // An omitted space is not compared, but its advance is already in the later positions.
        if (!m_spaceShown && ((i == 1 && first == 0) || (i == 2 && second == 0)))
            continue;
        shown << at.at(i);
        shownGlyphs << expected.at(i);
    }
    if (glyphs != shownGlyphs)
        return false;
    for (int i = 0; i < positions.size(); ++i) {
        if (qRound(positions.at(i).x() * 64) != shown.at(i))
            return false;
    }
    known = Plain;
    return true;
}

// Appends to both vectors, which must have the same size on entry, because a refusal cuts both
// back to that of glyphs. The text must be more than 1 narrower than width: at 100, 98.5 passes
// and 99 does not.
bool SimpleShaper::shape(const QString &text, qreal width, QVector<quint32> *glyphs,
                         QVector<QPointF> *positions)
{
    if (!m_rawFont.isValid() || text.isEmpty())
        return false;
    const int start = glyphs->size();
    const auto refuse = [&] {
        glyphs->resize(start);
        positions->resize(start);
        return false;
    };
    int previous = -1;
    int pen = 0;
    for (const QChar ch : text) {
        const int index = ch.unicode() - FIRST;
        if (index < 0 || index >= COUNT)
            return refuse();
        if (previous >= 0 && !plainPair(previous, index))
            return refuse();
        const Character &c = character(index);
        if (c.known != Plain)
            return refuse();
        if (index != 0 || m_spaceShown) {
            glyphs->push_back(c.glyph);
            positions->push_back(QPointF(pen / 64.0, m_ascent));
        }
        pen += c.advance;
        previous = index;
    }
    // Close to the width the layout decides.
    return pen / 64.0 < width - 1 || refuse();
}
