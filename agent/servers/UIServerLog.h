#pragma once

#include <QMutex>
#include <QString>

#include <memory>
#include <string>

class LogDB;

// The debug log of the console servers, their adapters, the UI server and
// the login controller: the daily store "UIServerController" in the log
// directory. It is off until setOutputLogOnOff("1"). Every line has its
// credential fields blanked (redactCredentials) before it is stored.
class UIServerLog
{
public:
    static UIServerLog *instance();

    // One entry; whole even when several threads append at once.
    void append(const QString &text);
    // Appending is on only for exactly "1".
    void setOutputLogOnOff(const std::string &value);
    bool isOn();

    // The id of the calling thread in hexadecimal, at least 8 digits.
    static QString threadIdText();
    // The trace line of an operation: "<signature>:currentThreadID  <id>".
    void trace(const char *signature, const QString &threadId);
    // A message of an operation: "<signature>:<message>".
    void message(const char *signature, const QString &text);

    UIServerLog(const UIServerLog &) = delete;
    UIServerLog &operator=(const UIServerLog &) = delete;

private:
    UIServerLog();
    ~UIServerLog();

    QMutex mutex;
    std::unique_ptr<LogDB> store;
};

// The shorthands the servers' files write their own lines with.
namespace serverlog {

inline void logMessage(const char *signature, const QString &text)
{
    UIServerLog::instance()->message(signature, text);
}

inline void trace(const char *signature)
{
    UIServerLog::instance()->append(QString::fromLatin1(signature));
}

} // namespace serverlog
