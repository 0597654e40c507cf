#pragma once

#include <QFile>
#include <QObject>
#include <QRecursiveMutex>
#include <QTextStream>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace DiagUtil {

// Sends every Qt message of the process, filtered by a level mask, to one
// file per run in the log directory: "QLog_<program>_<yyyyMMdd_hhmmss>_<pid>.log".
// Mask bits: 1 debug, 2 info, 4 warning, 8 critical, 16 fatal.
// A line is stamped when it is logged and written by a thread of the
// logger's own, in order, so that logging never waits for the disk; while
// the file cannot keep up, at most BACKLOG lines wait, and the number of
// those refused beyond them is written as soon as the file takes lines again.
// A fatal message waits until it is written.
class QDebugMsgLogger : public QObject
{
    Q_OBJECT
public:
    static constexpr size_t BACKLOG = 10000;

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
    void write();
    void stopWriter();

    std::unique_ptr<QFile> file;
    QTextStream stream;
    std::atomic<bool> open{false};
    int levelMask = 0;
    QRecursiveMutex lock;
    QString lastFileName;

    // The lines waiting for the writer's thread, under queueLock.
    std::mutex queueLock;
    std::condition_variable queueWake;
    std::condition_variable queueDrained;
    std::deque<QString> queued;
    unsigned long long refused = 0;
    bool writing = false;
    bool stopping = false;
    std::thread writer;
};

} // namespace DiagUtil
