#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Writes a table of texts to a comma-separated UTF-8 file with a byte-order
// mark, every field in double quotes with inner quotes doubled, and forwards
// the settings export and import to the archiver. One writer per request.
class OutputCSVUtil : public QObject
{
    Q_OBJECT

public:
    enum CSV_OUTPUT_TYPE
    {
        CSV_OUTPUT_COLUMNS = 0, // each list is a column
        CSV_OUTPUT_ROWS = 1,    // each list is a line; every other value too
    };

    // The settings archive holds credentials and password digests.
    static constexpr unsigned SETTINGS_ARCHIVE_MODE = 0600;

    OutputCSVUtil();

    // The output path becomes fileName with ".csv" ensured, even when the
    // table is refused. An empty table or lists of different lengths are
    // refused; accepted lists go ahead of those of an earlier set.
    bool set(QString fileName, QList<QStringList> rows, CSV_OUTPUT_TYPE type);
    bool isDataSizeSame(const QList<QStringList> &rows) const;
    int getDataValueMaxCount(const QList<QStringList> &rows) const;
    QString convToFilenameWithCSVExtension(const QString &name) const;
    // Creates the output path's folder (0755) with its missing parents.
    void directoryExist();
    // Writes the file, replacing an existing one whole; false when it cannot
    // be opened or written.
    bool exec();

    // Packs the folder into the archive, which gets the mode.
    bool compress(QString folder, QString archive, unsigned mode = SETTINGS_ARCHIVE_MODE);
    bool extractFile(QString archive, QString folder);

    QString outputPath() const { return m_outputPath; }

private:
    QString m_outputPath;
    QList<QStringList> m_data;
    CSV_OUTPUT_TYPE m_type = CSV_OUTPUT_COLUMNS;
};
