#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QVector>

#include <map>
#include <vector>

// The text a PDF written by Qt's PDF engine reads as. The engine maps each
// glyph of a font back to the first character the font gives that glyph, so
// a glyph two characters share reads as the lower one: a CJK ideograph as
// its Kangxi radical ("入" as U+2F0A). The writer notes the fonts it drew
// with and the characters it laid out; once the PDF is written, the maps of
// the fonts whose glyphs would read as characters that were not laid out
// are appended to it, as an update of the file, and replace the engine's.
class PdfTextMap
{
public:
    PdfTextMap();

    void addFont(const QRawFont &font);
    void addText(const QString &text);

    // False when the file could not be read or updated, or holds a table or
    // map larger than the engine writes; the file is then left as it was.
    bool apply(const QString &path) const;

    // The character codes of a ToUnicode map as the engine writes it: ranges
    // of "<first> <last> <unicode>" (consecutive) or "<first> <last> [<u>
    // ...]". False for a range or a map of more than 65 536 codes.
    static bool readCMap(const QByteArray &cmap, std::map<uint, uint> *codes);

    // The PostScript name by which the engine names the font in the PDF.
    static QByteArray postscriptName(const QRawFont &font);

private:
    QHash<quint32, uint> glyphCharacters(const QRawFont &font) const;

    std::vector<QRawFont> m_fonts;
    QSet<uint> m_seen;
    QVector<uint> m_characters; // in the order they were first laid out
};
