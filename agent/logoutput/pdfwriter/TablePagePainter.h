#pragma once

#include "HtmlTableReader.h"
#include "PdfTextMap.h"
#include "SimpleShaper.h"

#include <QFont>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>

#include <memory>
#include <vector>

#include <QGlyphRun>
#include <QTextLayout>

// Paints tables onto a paged device, each table from a new page, 2 cm inside
// the printable area, with the page number at the foot of every page. The
// columns have the widths of the first row's cells, cells touch with a line
// of the table's background between them and have no padding; a cell's text
// wraps at word boundaries, or anywhere where a word is wider than its
// column, and a line that would cross the foot of a page goes to the top of
// the next. A cell that would not fit on a page is cut, with an ellipsis.
class TablePagePainter
{
public:
    // The fonts drawn with and the characters laid out are noted in the
    // text map.
    TablePagePainter(QPagedPaintDevice *device, PdfTextMap *textMap);
    ~TablePagePainter();

    bool begin();
    // Paints what is still open; a document without a table is one empty
    // page.
    bool end();
    int pages() const { return m_pages; }

    void paint(const HtmlTable &table);

private:
    // A cell's laid out text and, once asked for, each line's glyphs.
    struct LaidOutText : QTextLayout
    {
        using QTextLayout::QTextLayout;
        const QList<QGlyphRun> &glyphs(int line);
        std::vector<QList<QGlyphRun>> lineGlyphs;
        std::vector<bool> done;
    };
    struct Line
    {
        int page = 0; // counted from the table's first page
        QPointF at;   // of the line's top left on its page
    };
    struct Cell
    {
        std::shared_ptr<LaidOutText> layout;
        bool plain = true; // one format throughout
        // Or, for a line the shaper took, where its glyphs are in the
        // table's.
        bool shaped = false;
        int firstGlyph = 0;
        int glyphCount = 0;
        std::vector<Line> lines;
        QRectF image; // the image's place, when the cell shows one
        int imagePage = 0;
        QString imageSource;
        QColor background;
        int column = 0;
    };
    struct Row
    {
        int firstPage = 0;
        qreal top = 0;
        int lastPage = 0;
        qreal bottom = 0;
        std::vector<Cell> cells;
    };

    // The tables being painted: their columns, their titles and where the
    // next row goes.
    struct Flow
    {
        std::vector<qreal> widths;
        std::vector<qreal> lefts;
        qreal spacing = 0;
        qreal right = 0;
        QColor background;
        QVector<HtmlTableCell> titles; // as read, to know a table that goes on
        bool headed = false;           // the titles head every page
        Row header;                    // laid out at the top of a page
        qreal contentTop = 0;          // below the titles
        int page = 0;                  // counted from the document's first
        int tablePage = 0;             // where the last table started
        qreal y = 0;
        bool open = false;
    };

    std::vector<qreal> columnWidths(const HtmlTable &table) const;
    bool goesOn(const HtmlTable &table, const std::vector<qreal> &widths) const;
    void startFlow(const HtmlTable &table, std::vector<qreal> widths);
    Row placeRow(const QVector<HtmlTableCell> &sourceRow, int page, qreal y);
    void paintDonePages();
    void finishFlow();
    void paintPage(int page);
    void compactGlyphs();
    void layoutCell(const HtmlTableCell &source, int column, qreal width, Cell *cell);
    std::shared_ptr<LaidOutText> newLayout(const HtmlTableCell &source, qreal width) const;
    void cutToPage(const HtmlTableCell &source, qreal width, qreal room, Cell *cell) const;
    void drawText(const std::vector<const Row *> &rows, int page);
    void startPage();
    void paintNumber();

    QPagedPaintDevice *m_device;
    PdfTextMap *m_textMap;
    std::unique_ptr<SimpleShaper> m_shaper;
    Flow m_flow;
    // The rows laid out and not yet painted in full, in order.
    std::vector<Row> m_rows;
    // The shaped glyphs of the titles and of those rows.
    QVector<quint32> m_glyphs;
    QVector<QPointF> m_positions;
    // Short plain texts recur in a column (a log's values): each is laid
    // out once. A column of ever new texts (times) stops being kept.
    struct ColumnTexts
    {
        qreal width = -1;
        QHash<QString, std::shared_ptr<LaidOutText>> texts;
    };
    std::vector<ColumnTexts> m_columns;
    QPainter m_painter;
    QFont m_font;
    qreal m_margin = 0;
    qreal m_pageHeight = 0;
    qreal m_pageWidth = 0;
    int m_pages = 0;
};
