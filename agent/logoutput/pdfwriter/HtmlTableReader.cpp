/*
 * Turns HTML that arrives in pieces into tables of cells and passes each one to a callback. Bytes
 * gathered by feed() go through parse(), which cuts them into tags and text; tag() opens and
 * closes tables, rows and cells and counts open styles, while text() decodes entities and append()
 * collapses white space into the current cell. What cannot be decided yet, such as a tag without
 * its '>', waits in m_pending. finish() has to come last, as it flushes the waiting text and an
 * open table.
 */
#include "HtmlTableReader.h"

#include <QHash>

#include <algorithm>
#include <cctype>

namespace {
// Text longer than this without a tag is taken in pieces.
constexpr int TEXT_PIECE = 64 * 1024;

// U+00A0 does not count here, so a decoded nbsp entity keeps its place when append() collapses
// white space.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// Takes the name without '&' and ';'. The null string means that the name is unknown or the number
// out of range, and text() then keeps the characters as written. Both "#233" and "#xE9" give
// U+00E9.
QString entity(const QString &name)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QString(QChar(0xA0))},
    };
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                              ? name.midRef(2).toUInt(&ok, 16)
                              : name.midRef(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(&code, 1);
        return QString();
    }
    return named.value(name);
}

// The attributes of a tag, names in lower case.
QHash<QByteArray, QByteArray> attributes(const QByteArray &inside, int from)
{
    // For inside = "td width=50 align='right'" and from = 2 the result is width 50 and align
    // right. A name without '=' gets an empty value, and a repeated name keeps its last value.
    QHash<QByteArray, QByteArray> found;
    int i = from;
    const int n = inside.size();
    while (i < n) {
        while (i < n && (inside[i] == ' ' || inside[i] == '\n' || inside[i] == '\t' ||
                         inside[i] == '\r' || inside[i] == '/'))
            ++i;
        const int nameStart = i;
        while (i < n && inside[i] != '=' && inside[i] != ' ' && inside[i] != '\n' &&
               inside[i] != '\t' && inside[i] != '\r')
            ++i;
        const QByteArray name = inside.mid(nameStart, i - nameStart).toLower();
        QByteArray value;
        if (i < n && inside[i] == '=') {
            ++i;
            if (i < n && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                const int end = inside.indexOf(quote, i);
                const int stop = end < 0 ? n : end;
                value = inside.mid(i, stop - i);
                i = stop + 1;
            } else {
                const int valueStart = i;
                while (i < n && inside[i] != ' ' && inside[i] != '\n' && inside[i] != '\t')
                    ++i;
                value = inside.mid(valueStart, i - valueStart);
            }
        }
        if (!name.isEmpty())
            found.insert(name, value);
    }
    return found;
}

QColor color(const QByteArray &value)
{
    return QColor(QString::fromLatin1(value));
}
} // namespace

HtmlTableReader::HtmlTableReader(std::function<void(HtmlTable &&)> takeTable)
    : m_takeTable(std::move(takeTable))
{
}

void HtmlTableReader::feed(const QByteArray &bytes)
{
    m_pending += bytes;
    parse(false);
}

void HtmlTableReader::finish()
{
    parse(true);
    if (m_inTable)
        endTable();
}

void HtmlTableReader::parse(bool atEnd)
{
    int at = 0;
    const int n = m_pending.size();
    while (at < n) {
        const int open = m_pending.indexOf('<', at);
        if (open < 0) {
            // A long text is taken in pieces, split neither inside a UTF-8
            // sequence nor inside an entity.
            if (!atEnd && n - at < TEXT_PIECE)
                break;
            int end = n;
            if (!atEnd) {
                // Steps back over continuation bytes and then the lead byte, so a last character
                // that is not ASCII waits even when it is complete: of "aé" the bytes C3 A9 stay
                // behind.
                while (end > at && (uchar(m_pending[end - 1]) & 0xC0) == 0x80)
                    --end;
                if (end > at && uchar(m_pending[end - 1]) >= 0xC0)
                    --end;
                const int amp = m_pending.lastIndexOf('&', end - 1);
                // A '&' among the last 11 bytes with no ';' after it may begin an entity, so the
                // piece stops before it. Further back it cannot, because text() accepts a ';' at
                // most 10 characters after the '&'.
                if (amp >= at && amp > end - 12 && m_pending.indexOf(';', amp) < 0)
                    end = amp;
            }
            text(m_pending.mid(at, end - at));
            at = end;
            if (!atEnd)
                break;
            continue;
        }
        if (open > at)
            text(m_pending.mid(at, open - at));
        // The text before the tag is used up now. Moving on here keeps it from being handed over
        // again when the tag is incomplete and the loop stops.
        at = open;
        const int close = m_pending.indexOf('>', open);
        if (close < 0)
            break;
        tag(m_pending.mid(open + 1, close - open - 1));
        at = close + 1;
    }
    m_pending.remove(0, at);
}

void HtmlTableReader::text(const QByteArray &bytes)
{
    if (!m_inCell)
        return;
    if (m_cell.text.size() > MAX_CELL_CHARS) {
        m_cell.cut = true;
        return;
    }
    const QString decoded = QString::fromUtf8(bytes);
    QString plain;
    plain.reserve(decoded.size());
    for (int i = 0; i < decoded.size(); ++i) {
        if (decoded.at(i) == QLatin1Char('&')) {
            const int semi = decoded.indexOf(QLatin1Char(';'), i + 1);
            // The distance limit keeps a bare '&' from pairing with a far ';'. An '&' that starts
            // no known entity is copied, so "a & b" stays unchanged.
            if (semi > i + 1 && semi - i <= 10) {
                const QString value = entity(decoded.mid(i + 1, semi - i - 1));
                if (!value.isNull()) {
                    plain += value;
                    i = semi;
                    continue;
                }
            }
        }
        plain += decoded.at(i);
    }
    append(plain);
}

void HtmlTableReader::append(const QString &text)
{
    QString &to = m_cell.text;
    const int start = to.size();
    for (const QChar c : text) {
        if (to.size() > MAX_CELL_CHARS) {
            m_cell.cut = true;
            break;
        }
        if (isSpace(c)) {
            // White space is noted, not written, and the note outlives the call. So "a " in one
            // call and "b" in the next give "a b", while white space at the start or end of a cell
            // or after a line separator leaves nothing.
            m_spacePending = true;
            continue;
        }
        if (m_spacePending && !to.isEmpty() && to.back() != QChar::LineSeparator)
            to += QLatin1Char(' ');
        m_spacePending = false;
        to += c;
    }
    const QTextCharFormat format = currentFormat();
    if (to.size() == start || format.properties().isEmpty())
        return;
    QVector<QTextLayout::FormatRange> &ranges = m_cell.formats;
    if (!ranges.isEmpty() && ranges.back().start + ranges.back().length == start &&
        ranges.back().format == format) {
        ranges.back().length += to.size() - start;
        return;
    }
    ranges.push_back({start, int(to.size() - start), format});
}

QTextCharFormat HtmlTableReader::currentFormat() const
{
    QTextCharFormat format;
    if (m_bold > 0)
        format.setFontWeight(QFont::Bold);
    if (m_italic > 0)
        format.setFontItalic(true);
    if (m_underline > 0)
        format.setFontUnderline(true);
    // Each <small> is a step of 0.8 down, as in rich text.
    if (m_small > 0)
        format.setProperty(QTextFormat::UserProperty, m_small);
    return format;
}

void HtmlTableReader::tag(const QByteArray &inside)
{
    if (inside.startsWith("!") || inside.startsWith("?"))
        return;
    const bool closing = inside.startsWith('/');
    int i = closing ? 1 : 0;
    const int nameStart = i;
    // The cast matters because isalnum() is undefined for the negative values a char can hold. The
    // name stops at the first other character, so "br/" reads as br.
    while (i < inside.size() && (std::isalnum(uchar(inside[i]))))
        ++i;
    const QByteArray name = inside.mid(nameStart, i - nameStart).toLower();
    const auto level = [closing](int &counter) {
        counter = std::max(0, counter + (closing ? -1 : 1));
    };
    if (name == "table") {
        if (closing) {
            endTable();
        } else {
            if (m_inTable)
                endTable();
            m_inTable = true;
            const QHash<QByteArray, QByteArray> a = attributes(inside, i);
            m_table.background = color(a.value("bgcolor"));
            bool ok = false;
            const int spacing = a.value("cellspacing").toInt(&ok);
            if (ok && spacing >= 0 && spacing < 100)
                m_table.spacing = spacing;
        }
    } else if (name == "tr") {
        if (m_inCell)
            endCell();
        if (!closing && m_inTable)
            m_table.rows.push_back({});
    } else if (name == "td" || name == "th") {
        if (m_inCell)
            endCell();
        if (closing || !m_inTable)
            return;
        // endCell() appends to the last row, so there must be one before m_inCell is set.
        if (m_table.rows.isEmpty())
            m_table.rows.push_back({});
        m_inCell = true;
        m_spacePending = false;
        m_cell = HtmlTableCell();
        const QHash<QByteArray, QByteArray> a = attributes(inside, i);
        bool ok = false;
        const int width = a.value("width").toInt(&ok);
        // A width that is not a plain number, such as "50%", leaves the -1 of the new cell.
        if (ok)
            m_cell.width = width;
        const QByteArray align = a.value("align").toLower();
        m_cell.align = align == "center"  ? Qt::AlignHCenter
                       : align == "right" ? Qt::AlignRight
                                          : Qt::AlignLeft;
        m_cell.middle = a.value("valign").toLower() == "middle";
        m_cell.background = color(a.value("bgcolor"));
    } else if (name == "br") {
        if (m_inCell && m_cell.text.size() <= MAX_CELL_CHARS) {
            m_cell.text += QChar::LineSeparator;
            m_spacePending = false;
        }
    } else if (name == "img") {
        if (m_inCell) {
            const QHash<QByteArray, QByteArray> a = attributes(inside, i);
            m_cell.image = QString::fromUtf8(a.value("src"));
            m_cell.imageSize = QSize(a.value("width").toInt(), a.value("height").toInt());
        }
    } else if (name == "small") {
        level(m_small);
    } else if (name == "b" || name == "strong") {
        level(m_bold);
    } else if (name == "i" || name == "em") {
        level(m_italic);
    } else if (name == "u") {
        level(m_underline);
    }
}

// Requires a table with at least one row, which tag() ensures before it sets m_inCell. The style
// counters stay as they are, so a style left open carries on into the next cell.
void HtmlTableReader::endCell()
{
    m_inCell = false;
    m_table.rows.back().push_back(std::move(m_cell));
    m_cell = HtmlTableCell();
}

// Hands nothing over for a stray end tag. The open cell goes in first, as the table is moved away
// here; m_tables already counts this table while the callback runs.
void HtmlTableReader::endTable()
{
    if (m_inCell)
        endCell();
    if (!m_inTable)
        return;
    m_inTable = false;
    ++m_tables;
    m_takeTable(std::move(m_table));
    m_table = HtmlTable();
    // Styles left open in this table must not reach the next one.
    m_small = m_bold = m_italic = m_underline = 0;
}
