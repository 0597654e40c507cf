/*
 * Turns tables into rows of placed cells and paints them page by page. paint() either goes on with
 * the open flow or closes it and starts another; placeRow() gives each line of a cell a page and a
 * point, and the rows wait in m_rows until the next row goes on a later page. Then paintPage()
 * draws the backgrounds and, over them, the images and texts. m_pages counts the pages started and
 * so is also the index of the next page to paint, which ties the flow's page numbers to the
 * device. begin() must come before the first table, and end() paints what is still waiting.
 */
#include "TablePagePainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr qreal PAGE_FONT_POINTS = 8;
// Each step down multiplies the size again: one step gives 6.4 points, two give 5.12.
constexpr qreal SMALL_STEP = 0.8;
constexpr qreal MARGIN_CM = 2;
const QString ELLIPSIS = QStringLiteral("\u2026");
constexpr QChar ZERO_WIDTH_SPACE(0x200B);
constexpr int MAX_TITLE_LINES = 8;
constexpr int SHARED_TEXT_CHARS = 24;
constexpr int SHARED_LAYOUTS = 512;

// From one line's top to the next: the line's height with the font's
// leading, which may be negative, rounded up.
qreal linePitch(const QTextLine &line)
{
    // Callers move down by this pitch but test the foot of the page with the line's height alone,
    // so the last line of a page needs no room for leading.
    return std::ceil(line.ascent() + line.descent() + line.leading());
}
} // namespace

TablePagePainter::TablePagePainter(QPagedPaintDevice *device, PdfTextMap *textMap)
    : m_device(device), m_textMap(textMap)
{
    m_font = QGuiApplication::font();
    m_font.setPointSizeF(PAGE_FONT_POINTS);
    // In whole device pixels, cut off: at 100 dpi, 2 / 2.54 * 100 = 78.7 becomes 78. The margin
    // and the page size are read once here, so the device must have its resolution and page layout
    // before the painter is built.
    m_margin = int((MARGIN_CM / 2.54) * device->logicalDpiY());
    m_pageWidth = device->width();
    m_pageHeight = device->height();
    // Takes the font after its size is set, so shaped cells look the same as those that go through
    // a layout.
    m_shaper = std::make_unique<SimpleShaper>(m_font, device);
}

TablePagePainter::~TablePagePainter() = default;

bool TablePagePainter::begin()
{
    return m_painter.begin(m_device);
}

bool TablePagePainter::end()
{
    // Must come before the test of m_pages, as the waiting pages are counted only when they are
    // painted.
    finishFlow();
    // A document without a table is one empty page.
    if (m_pages == 0) {
        startPage();
        paintNumber();
    }
    return m_painter.end();
}

std::vector<qreal> TablePagePainter::columnWidths(const HtmlTable &table) const
{
    // The widest row sets the number of columns, but only the first row's cells can fix a width; a
    // column that the first row lacks is an open one too.
    int columns = 0;
    for (const auto &row : table.rows)
        columns = std::max(columns, int(row.size()));
    std::vector<qreal> widths(size_t(columns), -1);
    qreal used = 0;
    int open = columns;
    if (!table.rows.isEmpty()) {
        const auto &first = table.rows.first();
        for (int c = 0; c < first.size(); ++c) {
            if (first.at(c).width >= 0) {
                widths[size_t(c)] = first.at(c).width;
                used += first.at(c).width;
                --open;
            }
        }
    }
    // Columns without a width share what is left of the page.
    const qreal available =
        m_pageWidth - 2 * m_margin - (columns + 1) * qreal(table.spacing) - used;
    // With a page of 822, margins of 78, four columns, a spacing of 1 and 300 already used, 822 -
    // 156 - 5 - 300 = 361 is left, and two open columns get 180 each. The lower limit of 1 keeps a
    // column's width positive when the fixed ones have used up the page.
    for (qreal &w : widths) {
        if (w < 0)
            w = std::max<qreal>(1, std::floor(available / std::max(1, open)));
    }
    return widths;
}

const QList<QGlyphRun> &TablePagePainter::LaidOutText::glyphs(int line)
{
    // Filled on first use, when the layout has all its lines. The lists are not resized after
    // that, so a returned reference stays good while other lines are asked for.
    if (done.empty()) {
        done.assign(size_t(lineCount()), false);
        lineGlyphs.resize(size_t(lineCount()));
    }
    // A flag of its own rather than a test for an empty list, since a line may have no glyphs at
    // all.
    if (!done[size_t(line)]) {
        done[size_t(line)] = true;
        lineGlyphs[size_t(line)] = lineAt(line).glyphRuns();
    }
    return lineGlyphs[size_t(line)];
}

void TablePagePainter::layoutCell(const HtmlTableCell &source, int column, qreal width, Cell *cell)
{
    cell->plain = source.formats.isEmpty();
    // Only short texts in one format that are not cut are shared. The others get a layout of their
    // own, because the key below holds neither formats nor the cut.
    if (source.cut || !source.formats.isEmpty() || source.text.size() > SHARED_TEXT_CHARS) {
        cell->layout = newLayout(source, width);
        return;
    }
    if (size_t(column) >= m_columns.size())
        m_columns.resize(size_t(column) + 1);
    ColumnTexts &texts = m_columns[size_t(column)];
    // A layout is broken into lines for one width, so a change of width makes all those kept for
    // the column useless.
    if (texts.width != width) {
        texts.width = width;
        texts.texts.clear();
    }
    // The alignment is part of the key, as it moves the glyphs within the line. The found layout
    // may belong to many cells, so it must not be changed in place; cutToPage() puts a new one in
    // the cell instead.
    const QString key = QChar(ushort(source.align)) + source.text;
    const auto found = texts.texts.constFind(key);
    if (found != texts.texts.constEnd()) {
        cell->layout = *found;
        return;
    }
    cell->layout = newLayout(source, width);
    // A full table takes no more texts, but those already in it are still found.
    if (texts.texts.size() < SHARED_LAYOUTS)
        texts.texts.insert(key, cell->layout);
}

std::shared_ptr<TablePagePainter::LaidOutText>
TablePagePainter::newLayout(const HtmlTableCell &source, qreal width) const
{
    QString text = source.text;
    if (source.cut)
        text += ELLIPSIS;
    // Noted with the ellipsis already added, so that it is among the characters of the text map.
    m_textMap->addText(text);
    // Works on a copy: the source keeps its step counts, which cutToPage() needs when it lays the
    // same cell out again with less text.
    QVector<QTextLayout::FormatRange> formats = source.formats;
    for (QTextLayout::FormatRange &range : formats) {
        // The user property holds how many steps smaller the range is; zero or an unset property
        // leaves the size alone.
        const int small = range.format.property(QTextFormat::UserProperty).toInt();
        range.format.clearProperty(QTextFormat::UserProperty);
        if (small > 0)
            range.format.setFontPointSize(PAGE_FONT_POINTS * std::pow(SMALL_STEP, small));
    }
    // Captures the text by reference, so that each call lays out the text as the passes below have
    // left it.
    const auto layOut = [&] {
        auto layout = std::make_shared<LaidOutText>(text, m_font, m_device);
        QTextOption option(source.align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        if (!formats.isEmpty())
            layout->setFormats(formats);
        layout->beginLayout();
        // The lines get a width but no position, so each one stays at the layout's origin and the
        // point in Line alone places it on the page.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(width);
        layout->endLayout();
        return layout;
    };
    auto layout = layOut();
    // A text that marks where its words meet (a title: CJK text may break
    // between any two characters) breaks at a space or such a mark of the
    // line, rather than inside a word, wherever the word fits a line.
    if (!text.contains(ZERO_WIDTH_SPACE))
        return layout;
    const auto between = [](QChar c) { return c == ZERO_WIDTH_SPACE || c == QLatin1Char(' '); };
    // Each pass mends only the first badly broken line, because a new break there moves all the
    // lines after it. The limit bounds the number of layouts; what is still broken inside a word
    // after that stays so.
    for (int pass = 0; pass < MAX_TITLE_LINES; ++pass) {
        int mark = -1;
        for (int i = 0; i + 1 < layout->lineCount() && mark < 0; ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            // A line that ends in a separator was broken on purpose, perhaps by an earlier pass.
            // Without this test the search would find an earlier space in it and break it again.
            if (end <= 0 || end >= text.size() || between(text.at(end - 1)) ||
                text.at(end - 1) == QChar::LineSeparator)
                continue;
            // Searches back for the last space or mark in the line. If the line holds characters 0
            // to 6 and the last space is at 3, position 3 becomes a separator and the next line
            // starts at 4. A line with none is one long word and is left as it is.
            for (int k = end - 1; k > line.textStart(); --k) {
                if (between(text.at(k - 1))) {
                    mark = k - 1;
                    break;
                }
            }
        }
        if (mark < 0)
            break;
        // Of the same length, so the formats stay where they were.
        text[mark] = QChar::LineSeparator;
        layout = layOut();
    }
    return layout;
}

// A cell taller than a page loses its last lines to an ellipsis.
void TablePagePainter::cutToPage(const HtmlTableCell &source, qreal width, qreal room,
                                 Cell *cell) const
{
    // Every attempt measures the layout the last one made, and after the eighth the cell keeps
    // what it has.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QTextLayout *layout = cell->layout.get();
        qreal y = 0;
        int fitting = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (y + line.height() > room)
                break;
            fitting = i + 1;
            y += linePitch(line);
        }
        if (fitting == layout->lineCount())
            return;
        // Room for the ellipsis at the end of the last line that stays.
        const int keepLines = std::max(1, fitting - 1 - attempt);
        const QTextLine last = layout->lineAt(keepLines - 1);
        HtmlTableCell shorter = source;
        shorter.text = layout->text().left(last.textStart() + last.textLength());
        // The ellipsis should follow a visible character, and a high surrogate without its other
        // half is no character.
        while (!shorter.text.isEmpty() && (QChar(shorter.text.back()).isSpace() ||
                                           QChar(shorter.text.back()).isHighSurrogate()))
            shorter.text.chop(1);
        shorter.cut = true;
        cell->layout = newLayout(shorter, width);
    }
}

void TablePagePainter::startPage()
{
    // The painter's begin() has already opened the first page, so only later ones ask for a new
    // one.
    if (m_pages > 0)
        m_device->newPage();
    ++m_pages;
}

void TablePagePainter::paintNumber()
{
    // The font must be set before the number is measured below, as the painter's metrics are those
    // of its current font.
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    const QString number = QString::number(m_pages);
    // The base line lies in the bottom margin, the font's ascent and 5 points (6.9 pixels at 100
    // dpi) below the table area. The number ends at the right margin, so its own width is taken
    // off x.
    const QPointF numberAt(m_pageWidth - m_margin, m_pageHeight - m_margin +
                                                       QFontMetrics(m_font, m_device).ascent() +
                                                       5.0 * m_device->logicalDpiY() / 72.0);
    m_painter.drawText(qRound(numberAt.x() - m_painter.fontMetrics().horizontalAdvance(number)),
                       qRound(numberAt.y()), number);
}

bool TablePagePainter::goesOn(const HtmlTable &table, const std::vector<qreal> &widths) const
{
    // Only a table that ran over onto a page of its own leaves room for more.
    if (!m_flow.open || !m_flow.headed || m_flow.page == m_flow.tablePage || table.rows.isEmpty() ||
        widths != m_flow.widths || qreal(table.spacing) != m_flow.spacing ||
        table.background != m_flow.background)
        return false;
    const QVector<HtmlTableCell> &titles = table.rows.first();
    if (titles.size() != m_flow.titles.size())
        return false;
    for (int c = 0; c < titles.size(); ++c) {
        const HtmlTableCell &a = titles.at(c);
        const HtmlTableCell &b = m_flow.titles.at(c);
        if (a.text != b.text || a.width != b.width || a.background != b.background ||
            a.image != b.image || a.align != b.align)
            return false;
    }
    return true;
}

void TablePagePainter::startFlow(const HtmlTable &table, std::vector<qreal> widths)
{
    m_flow = Flow();
    m_flow.open = true;
    m_flow.widths = std::move(widths);
    m_flow.spacing = table.spacing;
    m_flow.background = table.background;
    // With a margin of 78, a spacing of 1 and widths of 100 and 50, the lefts are 79 and 180 and
    // the right edge is 231, the closing line included.
    qreal x = m_margin + m_flow.spacing;
    for (qreal w : m_flow.widths) {
        m_flow.lefts.push_back(x);
        x += w + m_flow.spacing;
    }
    m_flow.right = x;
    // finishFlow() has painted everything before, so m_pages is the index of a page not yet
    // started.
    m_flow.page = m_flow.tablePage = m_pages;
    // Must be set before the titles are placed, because placeRow() takes it as the top of each
    // page.
    m_flow.contentTop = m_margin + m_flow.spacing;
    m_flow.y = m_flow.contentTop;
    if (table.rows.isEmpty())
        return;
    Row header = placeRow(table.rows.first(), m_flow.page, m_flow.y);
    // Titles that take more than half a page are a row like any other.
    const qreal pageBottom = m_pageHeight - m_margin;
    if (header.firstPage == header.lastPage && header.firstPage == m_flow.page &&
        header.bottom - m_flow.contentTop <= (pageBottom - m_flow.contentTop) / 2) {
        m_flow.headed = true;
        m_flow.titles = table.rows.first();
        // From here on the top of every page lies below the titles, so the rows leave room for
        // them without knowing of them.
        m_flow.contentTop = header.bottom + m_flow.spacing;
        m_flow.y = m_flow.contentTop;
        m_flow.header = std::move(header);
        return;
    }
    // As an ordinary row the titles may run over several pages and are not repeated; the top of
    // the pages stays at the margin.
    m_flow.page = header.lastPage;
    m_flow.y = header.bottom + m_flow.spacing;
    m_rows.push_back(std::move(header));
}

TablePagePainter::Row TablePagePainter::placeRow(const QVector<HtmlTableCell> &sourceRow, int page,
                                                 qreal y)
{
    // Places the row from y on without moving the flow on, which is left to the caller. Glyphs of
    // shaped cells are added to the shared lists, so a row must be kept or dropped together with
    // its part of them.
    const qreal pageTop = m_flow.contentTop;
    const qreal pageBottom = m_pageHeight - m_margin;
    const QFontMetricsF metrics(m_font, m_device);
    Row row;
    row.firstPage = row.lastPage = page;
    row.top = row.bottom = y;
    // The earliest page on which any cell shows something; the largest int stands for a row with
    // no content.
    int startsOn = std::numeric_limits<int>::max();
    for (int c = 0; c < sourceRow.size() && size_t(c) < m_flow.widths.size(); ++c) {
        const HtmlTableCell &source = sourceRow.at(c);
        Cell cell;
        cell.column = c;
        cell.background = source.background;
        const qreal width = m_flow.widths[size_t(c)];
        const qreal left = m_flow.lefts[size_t(c)];
        int cellPage = page;
        qreal bottom = y;
        // Taken before shape() adds to the lists. The cell keeps an index, not a pointer, since
        // the lists grow and are later compacted.
        const int glyphStart = m_glyphs.size();
        if (!source.image.isEmpty() && source.text.isEmpty()) {
            // An image stands on the base line of a line of text.
            const qreal height = std::max<qreal>(source.imageSize.height(), 0);
            // With an ascent of 10 and a descent of 3, an image 6 high makes a line of 13 and
            // starts 4 below its top; one 16 high makes a line of 19 and starts at the top.
            const qreal lineHeight = std::max(height, metrics.ascent()) + metrics.descent();
            qreal top = y;
            if (top + lineHeight > pageBottom) {
                ++cellPage;
                top = pageTop;
            }
            cell.imageSource = source.image;
            cell.imagePage = cellPage;
            cell.image = QRectF(left, top + std::max<qreal>(0, metrics.ascent() - height),
                                source.imageSize.width(), height);
            bottom = top + lineHeight;
            // shape() must stand last: it adds glyphs when it succeeds, so it may run only once
            // the other conditions hold. When it fails it has added nothing, and the layout below
            // takes over.
            startsOn = std::min(startsOn, cellPage);
        } else if (source.formats.isEmpty() && !source.cut && source.align == Qt::AlignLeft &&
                   m_shaper->shape(source.text, width, &m_glyphs, &m_positions)) {
            cell.shaped = true;
            cell.firstGlyph = glyphStart;
            cell.glyphCount = m_glyphs.size() - glyphStart;
            qreal lineTop = y;
            if (lineTop + m_shaper->lineHeight() > pageBottom) {
                ++cellPage;
                lineTop = pageTop;
            }
            cell.lines.push_back({cellPage, QPointF(left, lineTop)});
            bottom = lineTop + m_shaper->lineHeight();
            startsOn = std::min(startsOn, cellPage);
        } else {
            layoutCell(source, c, width, &cell);
            // Cut to the height of a whole page, less one pixel, not to what is left of this one:
            // a cell that starts low on the page goes on at the top of the next.
            cutToPage(source, width, pageBottom - pageTop - 1, &cell);
            qreal lineTop = y;
            for (int i = 0; i < cell.layout->lineCount(); ++i) {
                const QTextLine line = cell.layout->lineAt(i);
                if (lineTop + line.height() > pageBottom) {
                    ++cellPage;
                    lineTop = pageTop;
                }
                cell.lines.push_back({cellPage, QPointF(left, lineTop)});
                // The height and not the pitch, so the row ends right under its last line.
                bottom = lineTop + line.height();
                lineTop += linePitch(line);
            }
            if (!cell.lines.empty())
                startsOn = std::min(startsOn, cell.lines.front().page);
        }
        // The page counts before the bottom: a cell that ends at 90 on page 3 ends later than one
        // at 900 on page 2.
        if (cellPage > row.lastPage || (cellPage == row.lastPage && bottom > row.bottom)) {
            row.lastPage = cellPage;
            row.bottom = bottom;
        }
        row.cells.push_back(std::move(cell));
    }
    // A row none of whose lines fit the page starts on the next.
    if (startsOn != std::numeric_limits<int>::max() && startsOn > row.firstPage) {
        row.firstPage = startsOn;
        row.top = pageTop;
    }
    // A cell shorter than its row and set in the middle moves down by
    // half of the difference.
    if (row.firstPage == row.lastPage) {
        for (int c = 0; c < int(row.cells.size()); ++c) {
            Cell &cell = row.cells[size_t(c)];
            if (!sourceRow.at(c).middle || cell.lines.empty())
                continue;
            const qreal lastHeight =
                cell.shaped ? m_shaper->lineHeight()
                            : cell.layout->lineAt(cell.layout->lineCount() - 1).height();
            const qreal height = cell.lines.back().at.y() + lastHeight - row.top;
            const qreal shift = (row.bottom - row.top - height) / 2;
            for (Line &line : cell.lines)
                line.at.ry() += shift;
        }
    }
    return row;
}

void TablePagePainter::paint(const HtmlTable &table)
{
    std::vector<qreal> widths = columnWidths(table);
    int first = 0;
    if (goesOn(table, widths)) {
        // The next table is judged by whether this one runs over in its turn.
        m_flow.tablePage = m_flow.page;
        // The titles are at the head of the page already; in a new flow startFlow() has placed the
        // first row.
        first = 1;
    } else {
        finishFlow();
        startFlow(table, std::move(widths));
        first = table.rows.isEmpty() ? 0 : 1;
    }
    for (int r = first; r < table.rows.size(); ++r) {
        Row row = placeRow(table.rows.at(r), m_flow.page, m_flow.y);
        m_flow.page = row.lastPage;
        m_flow.y = row.bottom + m_flow.spacing;
        m_rows.push_back(std::move(row));
        // Called after every row, so that only the rows of unfinished pages are held.
        paintDonePages();
    }
}

// The pages before the one the next row goes on are done.
void TablePagePainter::paintDonePages()
{
    if (m_pages >= m_flow.page)
        return;
    // paintPage() raises m_pages through startPage(), which ends the loop.
    while (m_pages < m_flow.page)
        paintPage(m_pages);
    // The rows are in order, so the first that reaches an unpainted page ends those to drop. If
    // the rows end on pages 3, 3 and 4 and page 3 has been painted, two go and the third stays,
    // even if it began on page 3.
    const auto done = std::find_if(m_rows.begin(), m_rows.end(),
                                   [this](const Row &row) { return row.lastPage >= m_pages; });
    m_rows.erase(m_rows.begin(), done);
    compactGlyphs();
}

void TablePagePainter::finishFlow()
{
    if (!m_flow.open)
        return;
    // Includes the page the flow stands on, which paintDonePages() leaves open for more rows. The
    // next flow therefore starts on a new page, and a table without rows still takes one.
    while (m_pages <= m_flow.page)
        paintPage(m_pages);
    m_rows.clear();
    m_glyphs.clear();
    m_positions.clear();
    m_flow = Flow();
}

// The shaped glyphs of the painted rows are dropped, those of the titles
// and of the rows to come move to the front.
void TablePagePainter::compactGlyphs()
{
    // Must run after the painted rows are erased, or their glyphs would be kept too. Without
    // repeated titles the header has no cells and adds nothing.
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    const auto keep = [&](Row &row) {
        for (Cell &cell : row.cells) {
            if (!cell.shaped)
                continue;
            const int start = glyphs.size();
            // Copied by the old index before that is replaced; glyphs and positions move alike, as
            // one index serves both lists.
            glyphs += m_glyphs.mid(cell.firstGlyph, cell.glyphCount);
            positions += m_positions.mid(cell.firstGlyph, cell.glyphCount);
            cell.firstGlyph = start;
        }
    };
    keep(m_flow.header);
    for (Row &row : m_rows)
        keep(row);
    m_glyphs.swap(glyphs);
    m_positions.swap(positions);
}

void TablePagePainter::paintPage(int p)
{
    startPage();
    const qreal spacing = m_flow.spacing;
    const std::vector<qreal> &lefts = m_flow.lefts;
    const std::vector<qreal> &widths = m_flow.widths;
    const qreal pageBottom = m_pageHeight - m_margin;
    // The titles, moved onto this page.
    Row header;
    std::vector<const Row *> rows;
    if (m_flow.headed) {
        // A copy, so that the page numbers set here do not change the titles kept for the pages to
        // come.
        header = m_flow.header;
        header.firstPage = header.lastPage = p;
        for (Cell &cell : header.cells) {
            cell.imagePage = p;
            for (Line &line : cell.lines)
                line.page = p;
        }
        rows.push_back(&header);
    }
    for (const Row &row : m_rows) {
        if (row.firstPage <= p && row.lastPage >= p)
            rows.push_back(&row);
    }
    // A row that began on an earlier page goes on from below the titles, and one that continues on
    // the next fills this page to its foot.
    const auto rowTop = [&](const Row &row) {
        return row.firstPage == p ? row.top : m_flow.contentTop;
    };
    const auto rowBottom = [&](const Row &row) {
        return row.lastPage == p ? row.bottom : pageBottom;
    };
    // The table's background shows as the lines between the cells.
    qreal top = -1;
    qreal bottom = -1;
    for (const Row *row : rows) {
        top = top < 0 ? rowTop(*row) : std::min(top, rowTop(*row));
        bottom = std::max(bottom, rowBottom(*row));
    }
    // Reaches one spacing beyond the rows on every side, which gives the table its outer lines. A
    // top of -1 means that no row is on this page.
    if (top >= 0 && m_flow.background.isValid())
        m_painter.fillRect(
            QRectF(m_margin, top - spacing, m_flow.right - m_margin, bottom - top + 2 * spacing),
            m_flow.background);
    // A row of cells of one colour is filled at once, and the lines
    // between its cells are drawn down the page afterwards.
    bool lines = false;
    for (const Row *row : rows) {
        if (row->cells.empty())
            continue;
        const qreal from = rowTop(*row);
        const qreal to = rowBottom(*row);
        const QColor first = row->cells.front().background;
        // Needs a valid table background, because the lines that the single fill covers are drawn
        // again in that colour.
        const bool oneColour =
            m_flow.background.isValid() && first.isValid() &&
            std::all_of(row->cells.begin(), row->cells.end(),
                        [&first](const Cell &cell) { return cell.background == first; });
        if (oneColour) {
            const Cell &last = row->cells.back();
            m_painter.fillRect(
                QRectF(lefts.front(), from,
                       lefts[size_t(last.column)] + widths[size_t(last.column)] - lefts.front(),
                       to - from),
                first);
            lines = true;
            continue;
        }
        for (const Cell &cell : row->cells) {
            if (cell.background.isValid())
                m_painter.fillRect(QRectF(lefts[size_t(cell.column)], from,
                                          widths[size_t(cell.column)], to - from),
                                   cell.background);
        }
    }
    // Drawn over the full height of the rows. Where a row was filled cell by cell the background
    // already shows there, so nothing changes. The first column is left out, as the line to its
    // left was not covered.
    if (lines && spacing > 0) {
        for (size_t c = 1; c < lefts.size(); ++c)
            m_painter.fillRect(QRectF(lefts[c] - spacing, top, spacing, bottom - top),
                               m_flow.background);
    }
    drawText(rows, p);
    paintNumber();
}

// The plain texts of a page go out as one run of glyphs for each font: a
// call of the PDF output per cell costs more than its glyphs.
void TablePagePainter::drawText(const std::vector<const Row *> &rows, int p)
{
    struct Batch
    {
        QRawFont font;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    std::vector<Batch> batches;
    m_painter.setPen(Qt::black);
    for (const Row *row : rows) {
        for (const Cell &cell : row->cells) {
            // Lines are matched to the page one by one below, but an image is never split and has
            // one page of its own.
            if (!cell.imageSource.isEmpty() && cell.imagePage == p) {
                // The pictures are the program's own resources.
                const QImage image(cell.imageSource);
                if (!image.isNull())
                    m_painter.drawImage(cell.image, image);
            }
            for (int i = 0; i < int(cell.lines.size()); ++i) {
                const Line &line = cell.lines[size_t(i)];
                if (line.page != p)
                    continue;
                if (cell.shaped) {
                    const QRawFont &font = m_shaper->rawFont();
                    auto batch = std::find_if(batches.begin(), batches.end(),
                                              [&font](const Batch &b) { return b.font == font; });
                    // Each font is noted in the text map once a page, when its batch is made.
                    if (batch == batches.end()) {
                        batch = batches.insert(batches.end(), Batch{font, {}, {}});
                        m_textMap->addFont(font);
                    }
                    for (int g = cell.firstGlyph; g < cell.firstGlyph + cell.glyphCount; ++g) {
                        batch->glyphs.push_back(m_glyphs.at(g));
                        // The shaper's positions are relative to the line's top left; adding the
                        // line's point makes them page positions, so glyphs of different cells can
                        // share one run.
                        batch->positions.push_back(m_positions.at(g) + line.at);
                    }
                    continue;
                }
                // A batch carries only a font, glyphs and positions, so a text with formats is
                // drawn by its layout, which knows its colours and decorations.
                if (!cell.plain) {
                    for (const QGlyphRun &run : cell.layout->glyphs(i))
                        m_textMap->addFont(run.rawFont());
                    cell.layout->lineAt(i).draw(&m_painter, line.at);
                    continue;
                }
                // Even a text in one format can have several runs, as characters the font lacks
                // come from another font. Line i here is line i of the layout because placeRow()
                // adds one for each, in order.
                for (const QGlyphRun &run : cell.layout->glyphs(i)) {
                    const QRawFont font = run.rawFont();
                    auto batch = std::find_if(batches.begin(), batches.end(),
                                              [&font](const Batch &b) { return b.font == font; });
                    if (batch == batches.end()) {
                        batch = batches.insert(batches.end(), Batch{font, {}, {}});
                        m_textMap->addFont(font);
                    }
                    batch->glyphs += run.glyphIndexes();
                    for (const QPointF &at : run.positions())
                        batch->positions.push_back(at + line.at);
                }
            }
        }
    }
    // The positions already count from the page's corner, hence the zero origin.
    for (const Batch &batch : batches) {
        QGlyphRun run;
        run.setRawFont(batch.font);
        run.setGlyphIndexes(batch.glyphs);
        run.setPositions(batch.positions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
}
