#pragma once

#include <QString>
#include <QStringList>

class OutputHtml;

// A log as a PDF: staged day files (tab-separated UTF-16 text, a title line
// first, as a log save stages them) become one table, oldest record first.
// Nothing of the log is held in memory: a first pass over the files measures
// the columns, a second writes the HTML page by page into a work file, which
// the helper program then prints as it reads it. Touches no state of the
// agent, so it runs on a job thread.
class OutputLogPdf
{
public:
    // Takes every staged file of `folder`, in name (that is day) order.
    void addStagedFolder(const QString &folder);
    // Takes one file after those taken so far.
    void addFile(const QString &path) { m_files << path; }
    const QStringList &files() const { return m_files; }

    // Writes the table to `pdfPath` with the helper, its work file in
    // `workDir`; true only when the file exists afterwards.
    bool write(const QString &pdfPath, const QString &workDir) const;
    bool write(const QString &pdfPath, const QString &workDir, OutputHtml &html) const;

    // The titles and the column widths of the files, as OutputHtml's width
    // hints measure them (cells escaped); false when a file cannot be read.
    bool measure(QStringList *titles, QList<int> *widths) const;

private:
    bool writeHtml(const QString &htmlPath, const QStringList &titles, const QList<int> &widths,
                   OutputHtml &html) const;

    QStringList m_files;
};
