#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// A plain text log in the process's current directory, one file per hour.
class CommonLogger : public QObject
{
    Q_OBJECT

public:
    // "%1" becomes the hour the line is written, as "yyyyMMddhh".
    static constexpr const char *LOG_FILE_NAME_APPLICATION = "ServiceSample_%1.log";

    static CommonLogger *instance();

    void setOutputLogFile(bool enabled);

    static QString concatPath(const QString &head, const QString &tail);
    static QString concatPaths(const QString &head, const QStringList &parts);
    static QString getOutputFilePath();

    void outputLogFile(const QString &text);
    // Appends "[yyyy/MM/dd hh:mm:ss.zzz] text" and a line feed, UTF-8, to
    // the file named by pattern; a file that cannot be opened is skipped.
    void outputLogFile(const QString &pattern, const QString &text);

private:
    explicit CommonLogger(QObject *parent = nullptr);

    bool outputEnabled = true;
};
