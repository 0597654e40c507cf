#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QVector>

#include <functional>

// One cell of a table as the log output writes it: its text (entities
// decoded, white space collapsed, "<br>" as a line separator), the runs of
// small, bold, italic or underlined text, and the attributes of its tag.
struct HtmlTableCell
{
    QString text;
    QVector<QTextLayout::FormatRange> formats;
    int width = -1; // the width attribute, -1 without one
    Qt::Alignment align = Qt::AlignLeft;
    bool middle = false; // valign="middle"
    QColor background;   // invalid without bgcolor
    QString image;       // the src of an image; the cell shows it in place of text
    QSize imageSize;
    bool cut = false; // the text was longer than MAX_CELL_CHARS
};

struct HtmlTable
{
    QVector<QVector<HtmlTableCell>> rows;
    QColor background;
    int spacing = 1; // cellspacing
};

// Reads the HTML of the log output's tables as it arrives, in one pass and
// in time linear in its length, and hands over each table once its end tag
// has been read. Only the markup those tables use has a meaning here; other
// tags are skipped and their text kept. A cell keeps at most
// MAX_CELL_CHARS characters of text, so that no cell costs more than a page.
class HtmlTableReader
{
public:
    static constexpr int MAX_CELL_CHARS = 8192;

    explicit HtmlTableReader(std::function<void(HtmlTable &&)> takeTable);

    void feed(const QByteArray &bytes);
    // The end of the input: a table left open is handed over as it is.
    void finish();
    int tables() const { return m_tables; }

private:
    void parse(bool atEnd);
    void text(const QByteArray &bytes);
    void tag(const QByteArray &inside);
    void endCell();
    void endTable();
    void append(const QString &text);
    QTextCharFormat currentFormat() const;

    std::function<void(HtmlTable &&)> m_takeTable;
    QByteArray m_pending;
    HtmlTable m_table;
    bool m_inTable = false;
    bool m_inCell = false;
    bool m_spacePending = false;
    HtmlTableCell m_cell;
    int m_small = 0;
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    int m_tables = 0;
};
