#pragma once

#include <QFile>
#include <QObject>
#include <QRecursiveMutex>
#include <QTextStream>

#include <atomic>
#include <memory>
#include <string>

namespace DiagUtil {

// Sends every Qt message of the process, filtered by a level mask, to one
// file per run in the log directory: "QLog_<program>_<yyyyMMdd_hhmmss>_<pid>.log".
// Mask bits: 1 debug, 2 info, 4 warning, 8 critical, 16 fatal.
class QDebugMsgLogger : public QObject
{
    Q_OBJECT
public:
    static void Start(const std::string &name, int mask);
    static void Stop();
    static QDebugMsgLogger *getLogger();
    static void MessageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);

    ~QDebugMsgLogger() override;

    void Open(const std::string &name, int mask);
    void Close();
    void MessageHandlerImpl(QtMsgType type, const QMessageLogContext &context,
                            const QString &message);

    // The file written since the last Open (empty before the first).
    QString fileName() const { return lastFileName; }

private:
    QDebugMsgLogger() = default;

    std::unique_ptr<QFile> file;
    QTextStream stream;
    std::atomic<bool> open{false};
    int levelMask = 0;
    QRecursiveMutex lock;
    QString lastFileName;
};

} // namespace DiagUtil
