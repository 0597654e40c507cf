#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ChildProcess;

// Turns a table (column titles and rows of cell texts) into a PDF file: the
// table is written as HTML, 51 rows to a page with the title row repeated,
// and a helper program reads the HTML tables and paints them into a PDF. The
// helper holds the GUI application object that text layout needs, so the
// agent itself stays a core application. Titles and cells are inserted as
// they are, markup included.
class OutputHtml : public QObject
{
    Q_OBJECT

public:
    static constexpr int ROWS_PER_TABLE = 51;
    static constexpr int TABLE_WIDTH = 650;
    static constexpr int MIN_WIDTH_HINT = 8;
    static constexpr int PRINT_TIMEOUT_MS = 600000;
    // A cell of a log keeps at most this many characters, an ellipsis
    // included: more would not fit on a page.
    static constexpr int MAX_CELL_CHARS = 4096;
    static constexpr const char *PDF_WRITER_NAME = "SentrelPdfWriter";

    // The helper is taken from the programs' installation directory.
    explicit OutputHtml(QObject *parent = nullptr);
    OutputHtml(const QString &writerProgram, int timeoutMs, QObject *parent = nullptr);

    // Writes the PDF at the path. Nothing is returned; a file exists at the
    // path afterwards only when the whole document was printed.
    void writePdf(QString path, QStringList titles, QList<QStringList> rows, int titleSpan,
                  bool centre);

    QString setHeaderHtml() const;
    QString setTitleHtml(const QStringList &titles, bool pageBreak, int titleSpan,
                         const QList<int> &widths) const;
    QString appendParamHtml(const QStringList &titles, const QList<QStringList> &rows,
                            int titleSpan, bool centre, const QList<int> &widths) const;
    // Per title: the longest cell of its column (in characters) or word of
    // the title (in textWidth), at least MIN_WIDTH_HINT.
    static QList<int> widthHints(const QStringList &titles, const QList<QStringList> &rows);
    // The width of a title's text in Latin characters of a cell: a CJK
    // character, in the titles' smaller type, takes about one and a half.
    static int textWidth(const QString &text);

    // The text cut to MAX_CELL_CHARS with an ellipsis at its end, or as it is.
    static QString cutCell(const QString &text);

    // One row of cells, as appendParamHtml writes it.
    QString rowHtml(const QStringList &row, bool centre) const;
    // The row as the next of a table that holds rowsInTable rows (counted
    // on): a full table is closed and a new one, on a new page, started
    // under the titles first. A table is only started for a row, so no page
    // ends up with the titles alone.
    QString tableRowHtml(const QStringList &row, bool centre, int *rowsInTable,
                         const QStringList &titles, int titleSpan, const QList<int> &widths) const;

    // Hands the HTML to the helper; true when it printed the file.
    bool printHtml(const QString &path, const QString &html);
    // The same with the HTML in a file, which the helper reads as it goes:
    // a long log needs no copy of its HTML in memory.
    bool printHtmlFile(const QString &path, const QString &htmlFile);

private:
    bool print(const QString &path, const std::function<QString(ChildProcess &)> &prepareInput);

    QString m_writerProgram;
    int m_timeoutMs;
};
