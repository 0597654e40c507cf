// SentrelPdfWriter: prints the HTML read from standard input to the PDF file
// named by its one argument (US Letter, portrait, screen resolution, the
// printer's margins and the text document's page numbers). It always runs on
// the offscreen platform, so it needs no display. Exit 0 when the file was
// written.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include <QFont>

namespace {
constexpr qreal PAGE_FONT_POINTS = 8;
}

int main(int argc, char **argv)
{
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
    const QString html = QString::fromUtf8(input.readAll());

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(path);

    QTextDocument document;
    // The tables are cut every 51 rows to start a page each: at this size a
    // page holds such a table with its title row, two-line titles included.
    QFont font = document.defaultFont();
    font.setPointSizeF(PAGE_FONT_POINTS);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.print(&printer);
    return QFileInfo(path).size() > 0 ? 0 : 1;
}
