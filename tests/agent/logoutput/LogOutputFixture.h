#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

// A private data root for the log output's folders, set before anything
// reaches the directory layout, and small file helpers.
namespace LogOutputFixture {

inline QString root()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vyxlo-XXXXXX"));
    return dir.path();
}

inline void useRoot()
{
    qputenv("VYX_ROOT", root().toUtf8());
}

inline std::string str(const QString &text)
{
    return text.toStdString();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The sorted non-hidden and hidden names of a folder.
inline QStringList names(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// The settings file of the log output's debug log and archive programs.
inline void writeOutputLogSettings(const QByteArray &body)
{
    writeFile(root() + QStringLiteral("/var/lib/KAVEX/VYX/1.0/INI/OutputLogController.ini"),
              "[OUTLOG_PARAM]\n" + body);
}

inline QString logDir()
{
    return root() + QStringLiteral("/var/lib/KAVEX/VYX/1.0/LOG");
}

// Every line of the log output's debug log store.
inline QStringList debugLogLines()
{
    QStringList lines;
    const QStringList files =
        QDir(logDir()).entryList({QStringLiteral("OutputLog*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        lines += QString::fromUtf8(readFile(logDir() + QLatin1Char('/') + name))
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

} // namespace LogOutputFixture
