#include "OutputLogPdf.h"

#include "OutputHtml.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

bool OutputLogPdf::readStaged(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QTextStream in(&file);
        in.setCodec("UTF-16LE");
        bool title = true;
        while (!in.atEnd()) {
            QString line = in.readLine();
            if (line.startsWith(QChar(0xFEFF)))
                line.remove(0, 1);
            if (title) {
                title = false;
                // Each day file repeats the titles.
                if (m_titles.isEmpty())
                    m_titles = line.split(QLatin1Char('\t'));
                continue;
            }
            if (!line.isEmpty())
                m_rows.append(line.split(QLatin1Char('\t')));
        }
    }
    return true;
}

bool OutputLogPdf::write(const QString &pdfPath) const
{
    QFile::remove(pdfPath);
    // Cells are inserted as markup; the log's texts are not.
    QStringList titles;
    for (const QString &title : m_titles)
        titles << title.toHtmlEscaped();
    QList<QStringList> rows;
    for (const QStringList &row : m_rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells << cell.toHtmlEscaped();
        rows << cells;
    }
    OutputHtml().writePdf(pdfPath, titles, rows, 0, false);
    return QFile::exists(pdfPath);
}
