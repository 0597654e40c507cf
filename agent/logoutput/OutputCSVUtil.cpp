/*
 * Collects lists of texts and writes them as a quoted CSV file, either one list per line or turned
 * so that each list becomes a column. set() fixes the path, the table and the direction, and
 * exec() then creates the folder and writes the file from them. The archive calls use none of this
 * state.
 */
#include "OutputCSVUtil.h"

#include "CommonDirUtils.h"
#include "ZipArchiver.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {
QString field(const QString &text)
{
    QString quoted = text;
    // The text 5" pipe becomes "5"" pipe", so a reader does not take the inner quote for the
    // field's end.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
} // namespace

OutputCSVUtil::OutputCSVUtil() : QObject(nullptr) {}

bool OutputCSVUtil::set(QString fileName, QList<QStringList> rows, CSV_OUTPUT_TYPE type)
{
    m_outputPath = convToFilenameWithCSVExtension(fileName);
    if (!isDataSizeSame(rows))
        return false;
    // Inserting at i keeps the new lists in order in front of the old ones: C, D set after A, B
    // gives C, D, A, B.
    for (int i = 0; i < rows.size(); ++i)
        m_data.insert(i, rows.at(i));
    m_type = type;
    return true;
}

bool OutputCSVUtil::isDataSizeSame(const QList<QStringList> &rows) const
{
    if (rows.isEmpty())
        return false;
    const int first = rows.first().size();
    return std::all_of(rows.begin(), rows.end(),
                       [first](const QStringList &list) { return list.size() == first; });
}

// Two accepted tables may differ in list length, so exec() takes the longest list and pads the
// others with empty fields.
int OutputCSVUtil::getDataValueMaxCount(const QList<QStringList> &rows) const
{
    int most = 0;
    for (const QStringList &list : rows)
        most = std::max(most, int(list.size()));
    return most;
}

QString OutputCSVUtil::convToFilenameWithCSVExtension(const QString &name) const
{
    if (name.right(4).toUpper() == QLatin1String(".CSV"))
        return name;
    return name + QLatin1String(".csv");
}

void OutputCSVUtil::directoryExist()
{
    const int slash = m_outputPath.lastIndexOf(QLatin1Char('/'));
    // A bare file name gives -1 and "/a.csv" gives 0; neither has a folder to create.
    if (slash >= 1)
        CommonDirUtils::instance()->createDir(m_outputPath.left(slash).toUtf8().toStdString());
}

bool OutputCSVUtil::exec()
{
    directoryExist();
    QFile file(m_outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out.setGenerateByteOrderMark(true);

    const int columns = getDataValueMaxCount(m_data);
    auto entry = [](const QStringList &list, int k) {
        return field(k < list.size() ? list.at(k) : QString());
    };
    if (m_type != CSV_OUTPUT_COLUMNS) {
        for (const QStringList &list : qAsConst(m_data)) {
            QStringList fields;
            for (int k = 0; k < columns; ++k)
                fields << entry(list, k);
            out << fields.join(QLatin1Char(',')) << '\n';
        }
    } else {
        // Field k of every list goes on line k: the lists {a, b} and {1, 2} give "a","1" and then
        // "b","2".
        for (int k = 0; k < columns; ++k) {
            QStringList fields;
            for (const QStringList &list : qAsConst(m_data))
                fields << entry(list, k);
            out << fields.join(QLatin1Char(',')) << '\n';
        }
    }
    // Buffered text must reach the file before the status is read, or a failed write would go
    // unnoticed.
    out.flush();
    // A full disk is a failed export, not a short file reported as written.
    const bool written = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    file.close();
    // Closing can fail as well, so the file's error is looked at once more.
    return written && file.error() == QFileDevice::NoError;
}

bool OutputCSVUtil::compress(QString folder, QString archive, unsigned mode)
{
    ZipArchiver archiver;
    return archiver.compressZipFolder(archive, folder, mode);
}

bool OutputCSVUtil::extractFile(QString archive, QString folder)
{
    ZipArchiver archiver;
    return archiver.decompressionZipFile(archive, folder);
}
