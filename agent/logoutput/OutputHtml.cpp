/*
 * Builds an HTML table from titles and rows and has a child process turn it into a PDF. writePdf()
 * derives the column widths once from the whole table, joins header, title row and body, and
 * passes the text to printHtml(). That method and printHtmlFile() differ in how the child gets its
 * input; both end in print(), which runs the child under one deadline, moves the result into place
 * and logs a failure. The HTML methods keep no state: the row count of the open table travels
 * through a pointer.
 */
#include "OutputHtml.h"

#include "ChildProcess.h"
#include "JobRunner.h"
#include "LocalIpcNames.h"
#include "OutputLogger.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Measured as textWidth() measures, so a long word of wide characters reaches the limit with fewer
// of them.
constexpr int LONGEST_TITLE_WORD = 16;

// A cell that is exactly one of the three names becomes an image tag, "imgError" giving the source
// "://imgError.png"; other text passes through unchanged.
QString cellContent(const QString &text)
{
    static const QStringList images{QStringLiteral("imgInformation"), QStringLiteral("imgWorning"),
                                    QStringLiteral("imgError")};
    if (images.contains(text)) // exact, letter case included
        return QStringLiteral("<img src=\"://%1.png\" height=\"12\" width=\"12\">\n").arg(text);
    return text;
}
// The characters printed twice as wide as a Latin one: Hangul, the CJK
// ideographs, kana and punctuation, full-width forms.
constexpr struct
{
    // Both ends belong to the range.
    uint first;
    uint last;
} WIDE_CHARACTERS[] = {{0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
                       {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
                       {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD}};

// Where two words of a Japanese title meet: katakana next to kanji,
// "バックアップ" and "時間".
const QString BETWEEN_KANA_AND_KANJI =
    QStringLiteral("(?<=[\\x{30A0}-\\x{30FF}])(?=[\\x{4E00}-\\x{9FFF}])|"
                   "(?<=[\\x{4E00}-\\x{9FFF}])(?=[\\x{30A0}-\\x{30FF}])");

// A narrow column may break its title before a unit, "Frequency" over
// "(Hz)", or between the words of a Japanese title, rather than inside a
// word.
QString breakableTitle(QString title)
{
    // The look-behind asks for a non-blank before the parenthesis, so a title that starts with
    // one, or has a space there, gets no extra break point.
    static const QRegularExpression unit(QStringLiteral("(?<=\\S)\\("));
    static const QRegularExpression words(BETWEEN_KANA_AND_KANJI);
    // U+200B has no width: it allows a line break without showing anything when the title fits.
    return title.replace(unit, QStringLiteral("\u200B(")).replace(words, QStringLiteral("\u200B"));
}
} // namespace

OutputHtml::OutputHtml(QObject *parent)
    : OutputHtml(MAC_INST_DIR() + QLatin1String(PDF_WRITER_NAME), PRINT_TIMEOUT_MS, parent)
{
}

OutputHtml::OutputHtml(const QString &writerProgram, int timeoutMs, QObject *parent)
    : QObject(parent), m_writerProgram(writerProgram), m_timeoutMs(timeoutMs)
{
}

QList<int> OutputHtml::widthHints(const QStringList &titles, const QList<QStringList> &rows)
{
    QList<int> hints;
    // The look-ahead splits before the parenthesis without consuming it: "Frequency(Hz)" gives
    // "Frequency" and "(Hz)", so the title asks for 9.
    static const QRegularExpression between(QStringLiteral("\\s+|<br>|(?=\\()|") +
                                            BETWEEN_KANA_AND_KANJI);
    for (int t = 0; t < titles.size(); ++t) {
        int hint = MIN_WIDTH_HINT;
        // The title's longest word, so that the title breaks only between
        // words. A word longer than a column of the page could ever show
        // (an untranslated key) claims nothing from the other columns.
        for (const QString &word : titles.at(t).split(between, Qt::SkipEmptyParts)) {
            const int width = textWidth(word);
            if (width <= LONGEST_TITLE_WORD)
                hint = std::max(hint, width);
        }
        for (const QStringList &row : rows) {
            // Rows may be shorter than the title list; a missing cell claims no width.
            if (t < row.size())
                hint = std::max(hint, int(row.at(t).size()));
        }
        hints << hint;
    }
    return hints;
}

int OutputHtml::textWidth(const QString &text)
{
    int narrow = 0;
    int wide = 0;
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        // A surrogate pair is one character, so it is joined and its second half skipped; a lone
        // half is counted by its own code.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // The first range starts at 0x1100, so Latin text is settled without searching the table.
        const bool isWide =
            code >= 0x1100 && std::any_of(std::begin(WIDE_CHARACTERS), std::end(WIDE_CHARACTERS),
                                          [code](const auto &range) {
                                              return code >= range.first && code <= range.last;
                                          });
        ++(isWide ? wide : narrow);
    }
    // One and a half per wide character, rounded up: the six katakana of a word give (18 + 1) / 2
    // = 9, and a single one gives 2.
    return narrow + (3 * wide + 1) / 2;
}

QString OutputHtml::cutCell(const QString &text)
{
    if (text.size() <= MAX_CELL_CHARS)
        return text;
    // One place is left for the ellipsis: 4095 characters and it make 4096, or 4094 and it when
    // the cut would split a pair.
    int keep = MAX_CELL_CHARS - 1;
    // Neither half of a surrogate pair stays alone.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

void OutputHtml::writePdf(QString path, QStringList titles, QList<QStringList> rows, int titleSpan,
                          bool centre)
{
    // Taken over all rows and reused for each table, so the columns keep their widths from page to
    // page.
    const QList<int> hints = widthHints(titles, rows);
    const QString html = setHeaderHtml() + setTitleHtml(titles, false, titleSpan, hints) +
                         appendParamHtml(titles, rows, titleSpan, centre, hints);
    printHtml(path, html);
}

QString OutputHtml::setHeaderHtml() const
{
    return QStringLiteral("<html>\n<head>\n<title>title</title>\n </head>\n<body>\n");
}

QString OutputHtml::setTitleHtml(const QStringList &titles, bool pageBreak, int titleSpan,
                                 const QList<int> &widths) const
{
    QString html = QStringLiteral("<table border=\"0\" cellspacing=\"1\" bgcolor=\"#a0a0a0\"");
    if (pageBreak)
        html += QStringLiteral(" style=\"page-break-before:always\"");
    html += QStringLiteral(">\n");
    // Without titles the table is left open with no title row, ready for the data rows.
    if (titles.isEmpty())
        return html;
    long long sum = 0;
    for (int w : widths)
        sum += w;
    html += QStringLiteral("<tr>\n");
    for (int t = 0; t < titles.size(); ++t) {
        const long long hint = t < widths.size() ? widths.at(t) : 0;
        // Each column gets its share of TABLE_WIDTH: hints 8, 12 and 20 give 130, 195 and 325.
        // Fractions are dropped, so the sum may fall slightly short, and a zero sum must not be
        // divided by.
        const long long width = sum > 0 ? hint * TABLE_WIDTH / sum : 0;
        html += QStringLiteral("<td width=%1 bgcolor=\"#f0f0f0\" align=\"left\"").arg(width);
        // Only the first title spans several columns, as when the cells under it come in titleSpan
        // parts.
        if (t == 0)
            html += QStringLiteral(" valign=\"middle\" colspan=\"%1\"").arg(titleSpan);
        html += QStringLiteral("><small>") + breakableTitle(titles.at(t)) +
                QStringLiteral("</small></td>\n");
    }
    html += QStringLiteral("</tr>\n");
    return html;
}

QString OutputHtml::rowHtml(const QStringList &row, bool centre) const
{
    const QString cellOpen = centre ? QStringLiteral("<td bgcolor=\"#ffffff\" align=\"center\">")
                                    : QStringLiteral("<td bgcolor=\"#ffffff\">");
    QString html = QStringLiteral("<tr>\n");
    for (const QString &cell : row)
        html += cellOpen + cellContent(cell) + QStringLiteral("</td>\n");
    html += QStringLiteral("</tr>\n");
    return html;
}

QString OutputHtml::tableRowHtml(const QStringList &row, bool centre, int *rowsInTable,
                                 const QStringList &titles, int titleSpan,
                                 const QList<int> &widths) const
{
    QString html;
    // Tested before the row is added, so the 52nd row opens the second table; 103 rows make tables
    // of 51, 51 and 1.
    if (*rowsInTable == ROWS_PER_TABLE) {
        html += QStringLiteral("</table>\n") + setTitleHtml(titles, true, titleSpan, widths);
        *rowsInTable = 0;
    }
    ++*rowsInTable;
    return html + rowHtml(row, centre);
}

QString OutputHtml::appendParamHtml(const QStringList &titles, const QList<QStringList> &rows,
                                    int titleSpan, bool centre, const QList<int> &widths) const
{
    QString html;
    // Starts at 0 for the table that setTitleHtml() has already opened; the closing tag below ends
    // whichever table is last.
    int rowsInTable = 0;
    for (const QStringList &row : rows)
        html += tableRowHtml(row, centre, &rowsInTable, titles, titleSpan, widths);
    html += QStringLiteral("</table>\n");
    html += QStringLiteral("</body></html>\n");
    return html;
}

bool OutputHtml::printHtml(const QString &path, const QString &html)
{
    // Capturing by reference is fine here because print() calls the function before it returns.
    return print(path, [&html](ChildProcess &writer) {
        writer.setStandardInputFile(QString());
        return html;
    });
}

bool OutputHtml::printHtmlFile(const QString &path, const QString &htmlFile)
{
    return print(path, [&htmlFile](ChildProcess &writer) {
        writer.setStandardInputFile(htmlFile);
        // The empty text tells print() to write nothing to the child, which takes its input from
        // the file.
        return QString();
    });
}

bool OutputHtml::print(const QString &path,
                       const std::function<QString(ChildProcess &)> &prepareInput)
{
    // An absolute path cannot be taken for one of the helper's options.
    const QString target = QFileInfo(path).absoluteFilePath();
    // The helper writes into a private folder beside the target, and only a
    // document it reported as printed is renamed into place: a failure or a
    // kill leaves nothing under the final name (the next start removes the
    // folder a kill left).
    QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/.pdf-XXXXXX"));
    if (!work.isValid()) {
        const QString line = QStringLiteral("PDF %1 not written: cannot write in its folder: %2")
                                 .arg(target, work.errorString());
        qWarning().noquote() << line;
        OutputLogger::instance()->outputLog("[pdf] " + line.toUtf8().toStdString());
        return false;
    }
    // The folder lies beside the target, so the later rename stays within one directory tree and
    // needs no copying.
    const QString printing = work.filePath(QFileInfo(target).fileName());
    ChildProcess writer;
    writer.setStandardOutputFile(QProcess::nullDevice());
    writer.setStandardErrorFile(QProcess::nullDevice());
    const QString input = prepareInput(writer);
    // One deadline covers both starting and finishing, so the two waits together stay within
    // m_timeoutMs.
    const QDeadlineTimer deadline(m_timeoutMs);
    writer.start(m_writerProgram, {printing});
    bool printed = writer.waitStarted(deadline);
    if (printed) {
        if (!input.isEmpty())
            writer.write(input.toUtf8());
        // A reader of the pipe sees the end of its input only once the write side is closed, so
        // this comes before the wait.
        writer.closeWriteChannel();
        printed = writer.waitFinished(deadline) && writer.succeeded();
    }
    bool placed = false;
    if (printed) {
        // An exit reported as successful is not enough: the file must exist too, and the rename
        // then replaces an older document in one step.
        placed =
            QFileInfo(printing).isFile() && std::rename(QFile::encodeName(printing).constData(),
                                                        QFile::encodeName(target).constData()) == 0;
    }
    if (!placed) {
        // The callers take an existing file for success: no partial document stays.
        QFile::remove(target);
        // The order decides the reason logged: a finished print can only have failed at the move,
        // and a cancelled job is named as such even if the deadline has passed as well. The
        // default limit of 600000 ms reads as 600 s.
        const QString why =
            printed ? QStringLiteral("the printed document could not be moved into place")
            : JobRunner::cancelled() ? QStringLiteral("cancelled")
            : deadline.hasExpired()
                ? QStringLiteral("no result within %1 s").arg(m_timeoutMs / 1000)
                : writer.errorString();
        const QString line =
            QStringLiteral("PDF %1 not written by %2: %3").arg(target, m_writerProgram, why);
        qWarning().noquote() << line;
        OutputLogger::instance()->outputLog("[pdf] " + line.toUtf8().toStdString());
    }
    // Leaving the method destroys work, which removes the private folder and what is still in it.
    return placed;
}
