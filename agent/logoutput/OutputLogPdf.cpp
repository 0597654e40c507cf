#include "OutputLogPdf.h"

#include "JobRunner.h"
#include "OutputHtml.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Calls take for each row of a staged file, its cells split and escaped;
// the title line goes to title. False when the file cannot be read or the
// job was cancelled.
bool readRows(const QString &path, const std::function<void(const QStringList &)> &title,
              const std::function<void(const QStringList &)> &take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-16LE");
    bool first = true;
    QString line;
    while (in.readLineInto(&line)) {
        if (JobRunner::cancelled())
            return false;
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // Cells are inserted as markup; the log's texts are not. A text
        // longer than a page (a day file may hold anything) is cut.
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString &cell : cells)
            cell = OutputHtml::cutCell(cell).toHtmlEscaped();
        if (first) {
            first = false;
            title(cells);
        } else if (!line.isEmpty()) {
            take(cells);
        }
    }
    return true;
}

} // namespace

void OutputLogPdf::addStagedFolder(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        m_files << dir.filePath(name);
}

bool OutputLogPdf::measure(QStringList *titles, QList<int> *widths) const
{
    titles->clear();
    widths->clear();
    const auto widen = [widths](const QStringList &cells) {
        for (int t = 0; t < widths->size() && t < cells.size(); ++t)
            (*widths)[t] = std::max((*widths)[t], int(cells.at(t).size()));
    };
    for (const QString &path : m_files) {
        // Each day file repeats the titles; the first file's count.
        const bool ok = readRows(
            path,
            [titles, widths](const QStringList &cells) {
                if (!titles->isEmpty())
                    return;
                *titles = cells;
                *widths = OutputHtml::widthHints(cells, {});
            },
            widen);
        if (!ok)
            return false;
    }
    return true;
}

bool OutputLogPdf::writeHtml(const QString &htmlPath, const QStringList &titles,
                             const QList<int> &widths, OutputHtml &html) const
{
    QFile out(htmlPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream stream(&out);
    stream.setCodec("UTF-8");
    // The same markup as OutputHtml::writePdf makes of the whole table.
    stream << html.setHeaderHtml() << html.setTitleHtml(titles, false, 0, widths);
    int rowsInTable = 0;
    const auto take = [&](const QStringList &cells) {
        stream << html.tableRowHtml(cells, false, &rowsInTable, titles, 0, widths);
    };
    for (const QString &path : m_files) {
        if (!readRows(
                path, [](const QStringList &) {}, take))
            return false;
    }
    stream << QStringLiteral("</table>\n") << QStringLiteral("</body></html>\n");
    stream.flush();
    return out.error() == QFileDevice::NoError;
}

bool OutputLogPdf::write(const QString &pdfPath, const QString &workDir) const
{
    OutputHtml html;
    return write(pdfPath, workDir, html);
}

bool OutputLogPdf::write(const QString &pdfPath, const QString &workDir, OutputHtml &html) const
{
    QFile::remove(pdfPath);
    QStringList titles;
    QList<int> widths;
    if (!measure(&titles, &widths))
        return false;
    QDir().mkpath(workDir);
    const QString htmlPath = QDir(workDir).filePath(QStringLiteral("print.html"));
    const bool ok =
        writeHtml(htmlPath, titles, widths, html) && html.printHtmlFile(pdfPath, htmlPath);
    QFile::remove(htmlPath);
    return ok && QFile::exists(pdfPath);
}
