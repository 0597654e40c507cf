// SentrelPdfWriter: prints the HTML tables read from standard input to the
// PDF file named by its one argument (US Letter, portrait, 2 cm margins and
// a page number at the foot of each page). The agent writes a log as one
// table per page, each under the column titles; each page is painted as
// soon as its rows have been laid out, so neither the time nor the memory
// grow with more than the length of the log, and the finished file gets the
// maps that make its text read as printed. It always runs on the offscreen
// platform, so it needs no display. Exit 0 when the file was written.

#include "CommandLineCheck.h"
#include "HtmlTableReader.h"
#include "PdfTextMap.h"
#include "TablePagePainter.h"
#include "TableQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <thread>

#include <malloc.h>
#include <pthread.h>

namespace {
constexpr qint64 READ_CHUNK = 64 * 1024;
// Tables read ahead of the painting: enough to keep both busy, few enough
// that the memory stays that of a few pages.
constexpr int QUEUED_TABLES = 8;
// The offscreen screen's resolution, at which the pages have always been
// laid out; the printable area lies 10 points inside the paper.
constexpr int RESOLUTION_DPI = 100;
constexpr qreal PAPER_MARGIN_POINTS = 10;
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
    // Each page's output is compressed with buffers of a few hundred KiB,
    // allocated and freed again: from the heap rather than mapped and
    // unmapped every time.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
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

    QPdfWriter writer(path);
    writer.setResolution(RESOLUTION_DPI);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(PAPER_MARGIN_POINTS, PAPER_MARGIN_POINTS,
                                               PAPER_MARGIN_POINTS, PAPER_MARGIN_POINTS),
                                     QPageLayout::Point));
    PdfTextMap textMap;
    TablePagePainter pages(&writer, &textMap);
    if (!pages.begin())
        return 1;
    // The HTML is read on a thread of its own while the pages are painted.
    TableQueue queue(QUEUED_TABLES);
    std::thread reading([&input, &queue] {
        pthread_setname_np(pthread_self(), "HtmlReader");
        HtmlTableReader reader([&queue](HtmlTable &&table) { queue.push(std::move(table)); });
        for (;;) {
            const QByteArray chunk = input.read(READ_CHUNK);
            if (chunk.isEmpty() && (input.atEnd() || input.error() != QFileDevice::NoError))
                break;
            reader.feed(chunk);
        }
        reader.finish();
        queue.close();
    });
    HtmlTable table;
    while (queue.pop(&table))
        pages.paint(table);
    reading.join();
    if (!pages.end() || !textMap.apply(path))
        return 1;
    return QFileInfo(path).size() > 0 ? 0 : 1;
}
