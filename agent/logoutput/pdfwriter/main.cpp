// SentrelPdfWriter: prints the HTML read from standard input to the PDF file
// named by its one argument (US Letter, portrait, screen resolution, 2 cm
// margins and a page number at the foot of each page). The agent writes a
// log as one table per page; each table is laid out and printed as soon as
// it has been read, so neither the time nor the memory grow with more than
// the length of the log. It always runs on the offscreen platform, so it
// needs no display. Exit 0 when the file was written.

#include "CommandLineCheck.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace {
constexpr qreal PAGE_FONT_POINTS = 8;
constexpr qreal MARGIN_CM = 2;
constexpr qint64 READ_CHUNK = 64 * 1024;
const QByteArray TABLE_END = QByteArrayLiteral("</table>");
// Each table after the first asks for a page of its own; printed on its own
// it starts one anyway.
const QByteArray PAGE_BREAK = QByteArrayLiteral(" style=\"page-break-before:always\"");

// Prints documents one after the other, numbering the pages throughout.
class PagePrinter
{
public:
    explicit PagePrinter(QPrinter *printer) : m_printer(printer) {}

    bool begin() { return m_painter.begin(m_printer); }
    bool end() { return m_painter.end(); }
    int pages() const { return m_pages; }

    void print(const QString &html)
    {
        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSizeF(PAGE_FONT_POINTS);
        document.setDefaultFont(font);
        document.documentLayout()->setPaintDevice(m_printer);
        const int dpiY = m_printer->logicalDpiY();
        const int margin = int((MARGIN_CM / 2.54) * dpiY);
        const QRectF body(0, 0, m_printer->width(), m_printer->height());
        // The page size and margins are set before the contents, so that
        // the table is laid out once.
        document.setPageSize(body.size());
        document.setDocumentMargin(margin);
        document.setHtml(html);
        const QPointF numberAt(body.width() - margin, body.height() - margin +
                                                          QFontMetrics(font, m_printer).ascent() +
                                                          5.0 * dpiY / 72.0);
        for (int page = 0; page < document.pageCount(); ++page)
            printPage(document, page, body, numberAt, font);
    }

private:
    void printPage(const QTextDocument &document, int page, const QRectF &body,
                   const QPointF &numberAt, const QFont &font)
    {
        if (m_pages > 0)
            m_printer->newPage();
        ++m_pages;
        m_painter.save();
        const QRectF view(0, page * body.height(), body.width(), body.height());
        m_painter.translate(0, -view.top());
        m_painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&m_painter, context);
        m_painter.setClipping(false);
        m_painter.setFont(font);
        const QString number = QString::number(m_pages);
        m_painter.drawText(qRound(numberAt.x() - m_painter.fontMetrics().horizontalAdvance(number)),
                           qRound(numberAt.y() + view.top()), number);
        m_painter.restore();
    }

    QPrinter *m_printer;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace

int main(int argc, char **argv)
{
    CommandLineSyntax syntax;
    syntax.program = "SentrelPdfWriter";
    syntax.usage = "usage: SentrelPdfWriter OUTPUT.pdf < document.html";
    syntax.minArguments = 1;
    syntax.maxArguments = 1;
    const int refused = checkCommandLine(syntax, argc, argv);
    if (refused >= 0)
        return refused;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Q_INIT_RESOURCE(pdfwriter);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    const QString path = arguments.at(1);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 3;

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(path);
    PagePrinter pages(&printer);
    if (!pages.begin())
        return 1;

    QByteArray pending;
    for (;;) {
        const QByteArray chunk = input.read(READ_CHUNK);
        if (chunk.isEmpty() && (input.atEnd() || input.error() != QFileDevice::NoError))
            break;
        pending += chunk;
        int at;
        while ((at = pending.indexOf(TABLE_END)) >= 0) {
            QByteArray table = pending.left(at + TABLE_END.size());
            pending.remove(0, at + TABLE_END.size());
            table.replace(PAGE_BREAK, QByteArray());
            pages.print(QString::fromUtf8(table));
        }
    }
    // What follows the last table only closes the document; without any
    // table it is the whole of it.
    if (pages.pages() == 0)
        pages.print(QString::fromUtf8(pending));
    if (!pages.end())
        return 1;
    return QFileInfo(path).size() > 0 ? 0 : 1;
}
