/*
 * Appends time-stamped lines to a log file that is opened and closed again for each line, so a new
 * hour simply leads to a new file name. The one-argument outputLogFile passes the application's
 * pattern to the two-argument form, which does the writing unless setOutputLogFile has switched it
 * off.
 */
#include "CommonLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

CommonLogger::CommonLogger(QObject *parent) : QObject(parent) {}

CommonLogger *CommonLogger::instance()
{
    static CommonLogger logger;
    return &logger;
}

void CommonLogger::setOutputLogFile(bool enabled)
{
    outputEnabled = enabled;
}

QString CommonLogger::concatPath(const QString &head, const QString &tail)
{
    if (head.isEmpty())
        return tail;
    if (head.endsWith(QDir::separator()))
        return head + tail;
    return head + QDir::separator() + tail;
}

// Folds the parts onto head one at a time: "/a" with "b" and "c" gives "/a/b/c".
QString CommonLogger::concatPaths(const QString &head, const QStringList &parts)
{
    QString path = head;
    for (const QString &part : parts) {
        if (!path.isEmpty() && !path.endsWith(QDir::separator()))
            path += QDir::separator();
        path += part;
    }
    return path;
}

QString CommonLogger::getOutputFilePath()
{
    return QDir::currentPath();
}

void CommonLogger::outputLogFile(const QString &text)
{
    outputLogFile(QString::fromLatin1(LOG_FILE_NAME_APPLICATION), text);
}

void CommonLogger::outputLogFile(const QString &pattern, const QString &text)
{
    if (!outputEnabled)
        return;
    const QString dir = getOutputFilePath();
    if (dir.isEmpty())
        return;
    // One clock reading serves both the file name and the stamp, so a line stamped 10:59:59.999
    // cannot land in the file for hour 11.
    const QDateTime now = QDateTime::currentDateTime();
    QFile file(concatPath(dir, pattern.arg(now.toString(QStringLiteral("yyyyMMddhh")))));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // The byte order mark belongs at the start of the file only; repeated
    // before every appended line it would litter the text.
    stream.setGenerateByteOrderMark(file.size() == 0);
    stream << '[' << now.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")) << "] " << text
           << '\n';
}
