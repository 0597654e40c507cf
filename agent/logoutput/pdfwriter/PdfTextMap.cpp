/*
 * Corrects the text that a finished PDF reads as, by appending new ToUnicode maps to it. addFont()
 * and addText() have to run before apply(), because its choices rest on the fonts and characters
 * they collect. apply() reads the object table, finds the Type0 fonts, decodes their maps with
 * readCMap() and uses glyphCharacters() to learn which laid-out character a glyph stands for. Maps
 * that differ are built by writeCMap() into one buffer, which is written in one go at the end.
 */
#include "PdfTextMap.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <map>

namespace {
constexpr int OBJECT_HEAD = 160;
constexpr int TAIL = 4096;
constexpr int XREF_ENTRY = 20;
constexpr int CMAP_BLOCK = 100;

// The engine's ToUnicode maps use two-byte codes: no map covers more.
constexpr qint64 MAX_MAP_CODES = 65536;

// At most what the file holds from offset: a size read from the file is
// never trusted for an allocation.
QByteArray readAt(QFile &file, qint64 offset, qint64 size)
{
    // The result can be shorter than size, so a caller that needs the full length has to compare.
    const qint64 left = file.size() - offset;
    if (offset < 0 || size < 0 || left < 0 || !file.seek(offset))
        return QByteArray();
    return file.read(std::min(size, left));
}

// The code of a hex string of the map, "<2F0A>"; its UTF-16 read as one
// character.
uint unicodeOf(const QByteArray &hex)
{
    // Units are two bytes, high byte first, and a surrogate pair joins into one character:
    // "D840DC00" gives U+20000. Zero stands for no single character, as for "00660069", which is
    // two.
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString text;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(ushort((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1))));
    const QVector<uint> codes = text.toUcs4();
    return codes.size() == 1 ? codes.first() : 0;
}

QByteArray hex16(uint code)
{
    return QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
}

QByteArray utf16Hex(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out += hex16(c.unicode());
    return out;
}

} // namespace

// Scans the bfrange blocks and collects hex strings in items until one of the two forms is
// complete. On false the result may hold part of the map. A block without its end stops the
// reading without an error.
bool PdfTextMap::readCMap(const QByteArray &cmap, std::map<uint, uint> *result)
{
    std::map<uint, uint> &codes = *result;
    codes.clear();
    qint64 covered = 0;
    // A range or array past the bounds is not the engine's map.
    const auto within = [&covered](qint64 count) {
        covered += count;
        return count <= MAX_MAP_CODES && covered <= MAX_MAP_CODES;
    };
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]|(endbfrange)"));
    int from = 0;
    for (;;) {
        const int begin = cmap.indexOf("beginbfrange", from);
        if (begin < 0)
            break;
        const int end = cmap.indexOf("endbfrange", begin);
        if (end < 0)
            break;
        const QString block = QString::fromLatin1(cmap.mid(begin + 12, end - begin - 12));
        QVector<QString> items;
        bool inArray = false;
        QVector<QString> array;
        auto it = token.globalMatch(block);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString t = m.captured(0);
            if (t == QLatin1String("[")) {
                inArray = true;
                array.clear();
            } else if (t == QLatin1String("]")) {
                inArray = false;
                if (items.size() == 2) {
                    bool firstRead = false;
                    bool lastRead = false;
                    const qint64 first = items.at(0).toUInt(&firstRead, 16);
                    // The written last code only has to be readable; the length of the array
                    // decides. First code 3 with the array 0041, 0058 gives 3 as U+0041 and 4 as
                    // U+0058.
                    items.at(1).toUInt(&lastRead, 16);
                    // Its codes, as those of the other form, fit 32 bits.
                    const qint64 last = first + array.size() - 1;
                    if (!firstRead || !lastRead || last > qint64(UINT_MAX) || !within(array.size()))
                        return false;
                    for (int i = 0; i < array.size(); ++i)
                        codes[uint(first + i)] = unicodeOf(array.at(i).toLatin1());
                }
                items.clear();
            } else if (inArray) {
                array << m.captured(1);
            } else {
                items << m.captured(1);
                if (items.size() == 3) {
                    bool firstRead = false;
                    bool lastRead = false;
                    const qint64 first = items.at(0).toUInt(&firstRead, 16);
                    const qint64 last = items.at(1).toUInt(&lastRead, 16);
                    const uint unicode = unicodeOf(items.at(2).toLatin1());
                    // The range 0010 to 0012 with 0061 gives the codes 16, 17 and 18 the
                    // characters U+0061, U+0062 and U+0063. A range whose last code is below its
                    // first counts as 0 and adds nothing.
                    if (!firstRead || !lastRead || !within(std::max<qint64>(0, last - first + 1)))
                        return false;
                    // The counter has 64 bits because last may be FFFFFFFF, which a 32-bit one
                    // could never pass. A unicode of 0 maps nothing.
                    for (qint64 c = first; c <= last && unicode; ++c)
                        codes[uint(c)] = unicode + uint(c - first);
                    items.clear();
                }
            }
        }
        from = end;
    }
    return true;
}

namespace {

// Lists each code by itself, as its text can hold several characters. The format allows at most
// 100 entries in a block, so 250 codes make blocks of 100, 100 and 50.
QByteArray writeCMap(const std::map<uint, QString> &codes)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    std::vector<std::pair<uint, QString>> entries(codes.begin(), codes.end());
    for (size_t i = 0; i < entries.size(); i += CMAP_BLOCK) {
        const size_t count = std::min(entries.size() - i, size_t(CMAP_BLOCK));
        out += QByteArray::number(qulonglong(count)) + " beginbfchar\n";
        for (size_t e = i; e < i + count; ++e)
            out += '<' + hex16(entries[e].first) + "> <" + utf16Hex(entries[e].second) + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// Reads a font's name table: a 6-byte header with the record count at 2 and the start of the
// strings at 4, then records of 12 bytes. The first fitting record of platform 3 or 0 wins,
// platform 1 is the fallback, and without either the result is empty.
QByteArray nameRecord(const QByteArray &table, int nameId)
{
    const auto u16 = [&table](int at) {
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(
                                            reinterpret_cast<const uchar *>(table.constData()) + at)
                                      : quint16(0);
    };
    const int count = u16(2);
    const int strings = u16(4);
    QByteArray mac;
    for (int r = 0; r < count; ++r) {
        const int at = 6 + r * 12;
        if (u16(at + 6) != nameId)
            continue;
        const int platform = u16(at);
        const int length = u16(at + 8);
        const int offset = strings + u16(at + 10);
        if (offset + length > table.size())
            continue;
        const QByteArray bytes = table.mid(offset, length);
        if (platform == 3 || platform == 0) {
            QByteArray name;
            // These names are UTF-16 with the high byte first; the low bytes are enough for an
            // ASCII name.
            for (int i = 1; i < bytes.size(); i += 2)
                name += bytes.at(i);
            return name;
        }
        if (platform == 1 && mac.isEmpty())
            mac = bytes;
    }
    return mac;
}
} // namespace

PdfTextMap::PdfTextMap()
{
    // The log's numbers and times, shaped without a layout.
    for (uint c = 0x20; c < 0x7F; ++c) {
        // Seeding both containers lets addText() skip units below 0x80. Being first in the list,
        // these characters also win a glyph they share with a later one.
        m_seen.insert(c);
        m_characters << c;
    }
}

void PdfTextMap::addFont(const QRawFont &font)
{
    if (std::find(m_fonts.begin(), m_fonts.end(), font) == m_fonts.end())
        m_fonts.push_back(font);
}

void PdfTextMap::addText(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const ushort unit = text.at(i).unicode();
        if (unit < 0x80)
            continue;
        uint code = unit;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!m_seen.contains(code)) {
            m_seen.insert(code);
            m_characters << code;
        }
    }
}

QByteArray PdfTextMap::postscriptName(const QRawFont &font)
{
    return nameRecord(font.fontTable("name"), 6).replace(' ', '_');
}

// Gives a glyph the first character in m_characters that the font draws with it. Glyph 0 is the
// font's sign for a missing character and says nothing about the text.
QHash<quint32, uint> PdfTextMap::glyphCharacters(const QRawFont &font) const
{
    QHash<quint32, uint> glyphs;
    for (uint code : m_characters) {
        const QVector<quint32> found = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
        if (found.size() == 1 && found.first() != 0 && !glyphs.contains(found.first()))
            glyphs.insert(found.first(), code);
    }
    return glyphs;
}

// The update is checked and built in memory first, so the early returns leave the file untouched.
// It works once per file: after an update the last table no longer begins at object 0, and a
// second call returns false.
bool PdfTextMap::apply(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    const QByteArray tail = readAt(file, std::max<qint64>(0, size - TAIL), TAIL);
    const int startAt = tail.lastIndexOf("startxref");
    if (startAt < 0)
        return false;
    const qint64 xref = tail.mid(startAt + 9).trimmed().split('\n').first().trimmed().toLongLong();
    // The engine writes one table of offsets, from object 0.
    const QByteArray head = readAt(file, xref, 64);
    static const QRegularExpression table(QStringLiteral("^xref\\s+0\\s+(\\d+)\\s"));
    const auto tableMatch = table.match(QString::fromLatin1(head));
    if (!tableMatch.hasMatch())
        return false;
    // Each entry takes XREF_ENTRY bytes of the file: a larger count is not
    // the engine's table.
    bool counted = false;
    const qint64 objects = tableMatch.captured(1).toLongLong(&counted);
    if (!counted || objects > size / XREF_ENTRY)
        return false;
    // The entries begin after the second line break: with "xref" and "0 5" on their lines, at byte
    // 9.
    const qint64 entriesAt = head.indexOf('\n', head.indexOf('\n') + 1) + 1;
    const QByteArray entries = readAt(file, xref + entriesAt, objects * XREF_ENTRY);
    const QByteArray trailer = readAt(file, xref + entriesAt + objects * XREF_ENTRY, TAIL);
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression info(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
    const auto rootMatch = root.match(QString::fromLatin1(trailer));
    if (entries.size() != objects * XREF_ENTRY || !rootMatch.hasMatch())
        return false;
    std::vector<qint64> offsets(size_t(objects), -1);
    for (qint64 o = 0; o < objects; ++o) {
        const QByteArray entry = entries.mid(o * XREF_ENTRY, XREF_ENTRY);
        // An entry is a 10-digit offset, a space, a 5-digit generation and a space, so the letter
        // sits at 17. Free entries keep the -1 and are skipped below.
        if (entry.size() > 17 && entry.at(17) == 'n')
            offsets[size_t(o)] = entry.left(10).toLongLong();
    }

    std::map<QByteArray, QHash<quint32, uint>> fonts;
    for (const QRawFont &font : m_fonts) {
        const QByteArray name = postscriptName(font);
        if (!name.isEmpty() && !fonts.count(name))
            fonts[name] = glyphCharacters(font);
    }
    // emplace() keeps the first font of a name, as the loop above does, so the glyph table and the
    // raw font found under one name belong together.
    std::map<QByteArray, const QRawFont *> rawFonts;
    for (const QRawFont &font : m_fonts)
        rawFonts.emplace(postscriptName(font), &font);

    static const QRegularExpression type0(QStringLiteral(
        "/Subtype\\s*/Type0\\s*/BaseFont\\s*/(\\S+)[^>]*/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    // The match starts at the object's first byte, so its length is also the distance to the
    // stream data.
    static const QRegularExpression stream(
        QStringLiteral("^\\d+ 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\n"));
    QByteArray update;
    std::vector<std::pair<qint64, qint64>> written;
    for (qint64 o = 0; o < objects; ++o) {
        if (offsets[size_t(o)] < 0)
            continue;
        const QByteArray object = readAt(file, offsets[size_t(o)], OBJECT_HEAD);
        if (!object.contains("/Type0"))
            continue;
        const auto font = type0.match(QString::fromLatin1(object));
        if (!font.hasMatch())
            continue;
        const QByteArray name = font.captured(1).toLatin1();
        const qint64 mapObject = font.captured(2).toLongLong();
        const auto known = fonts.find(name);
        if (known == fonts.end() || mapObject <= 0 || mapObject >= objects ||
            offsets[size_t(mapObject)] < 0)
            continue;
        const QByteArray mapHead = readAt(file, offsets[size_t(mapObject)], 64);
        const auto streamMatch = stream.match(QString::fromLatin1(mapHead));
        if (!streamMatch.hasMatch())
            continue;
        const QByteArray cmap =
            readAt(file, offsets[size_t(mapObject)] + streamMatch.capturedLength(),
                   streamMatch.captured(1).toLongLong());
        const QRawFont &raw = *rawFonts.at(name);
        std::map<uint, uint> engineCodes;
        if (!readCMap(cmap, &engineCodes))
            return false;
        bool changed = false;
        std::map<uint, QString> texts;
        for (const auto &code : engineCodes) {
            const QString engines = QString::fromUcs4(&code.second, 1);
            QString text = engines;
            // The engine's character leads back to the glyph, and the glyph to the character laid
            // out: U+2F0A gives the glyph of 入, known here as U+5165, so the map gets U+5165.
            const QVector<quint32> glyph = raw.glyphIndexesForString(engines);
            const auto laidOut = glyph.size() == 1 ? known->second.constFind(glyph.first())
                                                   : known->second.constEnd();
            if (laidOut != known->second.constEnd()) {
                text = QString::fromUcs4(&*laidOut, 1);
            } else if (!m_seen.contains(code.second)) {
                // A glyph that joins characters ("fi") reads as them.
                const QString parts = QChar::decomposition(code.second);
                // U+FB01 decomposes into "fi" and is replaced when both letters are in m_seen;
                // otherwise the engine's character stays.
                if (parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [this](QChar c) {
                        return m_seen.contains(c.unicode());
                    }))
                    text = parts;
            }
            changed = changed || text != engines;
            // Unchanged codes go in too, because the new map replaces the whole of the old one.
            texts[code.first] = text;
        }
        if (!changed)
            continue;
        const QByteArray text = writeCMap(texts);
        // The offset has to be taken before the object is added to update. The object keeps its
        // number, so the font's reference leads to the new map without a change to the font.
        written.emplace_back(mapObject, size + update.size());
        update += QByteArray::number(mapObject) + " 0 obj\n<< /Length " +
                  QByteArray::number(text.size()) + " >>\nstream\n" + text +
                  "\nendstream\nendobj\n";
    }
    if (written.empty())
        return true;
    const qint64 newXref = size + update.size();
    update += "xref\n";
    for (const auto &object : written) {
        // An entry must have exactly 20 bytes: 10 digits and the 10 characters after them. Each
        // object gets a section of its own, so the numbers need not be consecutive.
        update += QByteArray::number(object.first) + " 1\n" +
                  QByteArray::number(object.second).rightJustified(10, '0') + " 00000 n \n";
    }
    // The size stays as it was, since no object number is new. /Prev points to the old table,
    // where readers find the objects not listed here.
    update += "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Root " +
              rootMatch.captured(1).toLatin1() + '\n';
    const auto infoMatch = info.match(QString::fromLatin1(trailer));
    if (infoMatch.hasMatch())
        update += "/Info " + infoMatch.captured(1).toLatin1() + '\n';
    update += "/Prev " + QByteArray::number(xref) + "\n>>\nstartxref\n" +
              QByteArray::number(newXref) + "\n%%EOF\n";
    // flush() brings a failed write to light here, while the file can still be cut back to its old
    // size.
    if (!file.seek(size) || file.write(update) != update.size() || !file.flush()) {
        file.resize(size);
        return false;
    }
    return true;
}
