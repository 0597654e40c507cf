#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A log as a PDF: the day files that a log save stages (tab-separated
// UTF-16 text, a title line first) become one table, oldest record first.
class OutputLogPdf
{
public:
    // Reads every staged file of `folder` in name (that is day) order.
    // False when a file could not be read.
    bool readStaged(const QString &folder);
    // Or the table given row by row, in the order of the rows.
    void setTitles(const QStringList &titles) { m_titles = titles; }
    void addRow(const QStringList &row) { m_rows.append(row); }
    // Writes the table to `pdfPath` with the helper; true only when the file
    // exists afterwards.
    bool write(const QString &pdfPath) const;

    const QStringList &titles() const { return m_titles; }
    const QList<QStringList> &rows() const { return m_rows; }

private:
    QStringList m_titles;
    QList<QStringList> m_rows;
};
