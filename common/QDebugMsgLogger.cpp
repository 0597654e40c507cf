/*
 * Sends Qt's log messages to a file through a queue, so that the logging threads do not wait for
 * the disk. The installed handler formats each accepted message and queues it under queueLock; the
 * writer thread takes the whole queue at once and writes it unlocked. Open prepares the file and
 * stream before starting the writer, and Close joins the writer before touching the stream again.
 * A single static logger serves the whole process.
 */
#include "QDebugMsgLogger.h"

#include "CommonDirUtils.h"
#include "CurrentThreadName.h"
#include "OwnedLogFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <ctime>
#include <unistd.h>

namespace DiagUtil {

namespace {

// Each level has its own bit, so a mask is a sum: 12 keeps warnings (4) and criticals (8) and
// drops the rest.
struct LevelFormat
{
    int bit;
    const char *format;
};

// Everything that is not info, warning, critical or fatal counts as debug.
LevelFormat levelFor(QtMsgType type)
{
    switch (type) {
    case QtInfoMsg:
        return {2, "I:[%1] %2"};
    case QtWarningMsg:
        return {4, "W:[%1] %2"};
    case QtCriticalMsg:
        return {8, "C:[%1] %2"};
    case QtFatalMsg:
        return {16, "F:[%1] %2"};
    default:
        return {1, "D:[%1] %2"};
    }
}

QString timeStamp()
{
    // Split into seconds and milliseconds: 1700000000123 gives 1700000000 for localtime_r and 123
    // for the last field.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const time_t seconds = time_t(now / 1000);
    struct tm t;
    // Fills a local struct, so threads logging at the same time do not share a result buffer.
    localtime_r(&seconds, &t);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1,
                             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, int(now % 1000));
}

const char kClosingLine[] = "-----------------------------------";

} // namespace

void QDebugMsgLogger::Start(const std::string &name, int mask)
{
    getLogger()->Open(name, mask);
}

void QDebugMsgLogger::Stop()
{
    getLogger()->Close();
}

QDebugMsgLogger *QDebugMsgLogger::getLogger()
{
    static QDebugMsgLogger logger;
    return &logger;
}

void QDebugMsgLogger::MessageHandler(QtMsgType type, const QMessageLogContext &context,
                                     const QString &message)
{
    getLogger()->MessageHandlerImpl(type, context, message);
}

QDebugMsgLogger::~QDebugMsgLogger()
{
    Close();
}

void QDebugMsgLogger::Open(const std::string &name, int mask)
{
    // A zero mask leaves logging off, and a second Start changes nothing until Close has run.
    if (mask == 0 || open)
        return;

    const QString started =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString dir = QString::fromStdString(CommonDirUtils::instance()->getLogDir());
    lastFileName = QStringLiteral("%1/QLog_%2_%3_%4.log")
                       .arg(dir, QString::fromStdString(name), started)
                       .arg(::getpid());

    file = std::make_unique<QFile>();
    // Append: a restart within the same second must not wipe the earlier run.
    // The log directory is world-writable: only a file of our own is used.
    const int fd = OwnedLogFile::openForAppend(QFile::encodeName(lastFileName).toStdString(), 0644);
    // Once opened, the QFile owns the descriptor and closes it; if it refuses, the descriptor is
    // still ours to close.
    if (fd >= 0 &&
        !file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        ::close(fd);
    stream.setDevice(file.get());
    levelMask = mask;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        // An earlier Close leaves stopping set, and a new writer would then end as soon as it
        // found the queue empty.
        stopping = false;
        refused = 0;
    }
    writer = std::thread([this] {
        setCurrentThreadName("QDebugMsgLogger");
        write();
    });
    // Set before the handler is installed, because the handler drops messages while open is false.
    open = true;
    qInstallMessageHandler(&QDebugMsgLogger::MessageHandler);
    // A level the mask leaves out is switched off where Qt looks first, so
    // code on a busy path can skip formatting a line nobody will read.
    QLoggingCategory *messages = QLoggingCategory::defaultCategory();
    messages->setEnabled(QtDebugMsg, (mask & levelFor(QtDebugMsg).bit) != 0);
    messages->setEnabled(QtInfoMsg, (mask & levelFor(QtInfoMsg).bit) != 0);
}

void QDebugMsgLogger::Close()
{
    // Makes a repeated Close harmless, such as the destructor's after Stop.
    if (!open || !file)
        return;
    QMutexLocker locker(&lock);
    open = false;
    // The writer empties the queue before it ends, so the closing line comes last and no other
    // thread is using the stream.
    stopWriter();
    if (file->isOpen()) {
        stream << kClosingLine << '\n';
        stream.flush();
    }
    // Detached before the file is destroyed, so the stream keeps no pointer to it.
    stream.setDevice(nullptr);
    file->close();
    file.reset();
}

void QDebugMsgLogger::MessageHandlerImpl(QtMsgType type, const QMessageLogContext &,
                                         const QString &message)
{
    if (!open)
        return;
    const LevelFormat level = levelFor(type);
    // Still needed after Open's category switches, which cover only debug and info of the default
    // category.
    if ((levelMask & level.bit) == 0)
        return;
    // Substitute the time stamp first, then the text, so "%1" in a message stays as it is.
    const QString line = QString::fromLatin1(level.format).arg(timeStamp()).arg(message);

    std::unique_lock<std::mutex> guard(queueLock);
    // Asked again under the lock, since Close may have begun while the line was formatted. Close
    // clears open before stopWriter sets stopping, so a line accepted here is queued while the
    // writer can still take it.
    if (!open)
        return;
    // A full queue refuses the new line and counts it instead of blocking the caller or growing.
    if (queued.size() < BACKLOG)
        queued.push_back(line);
    else
        ++refused;
    queueWake.notify_one();
    // The process ends after a fatal message: it must be in the file first.
    if (type == QtFatalMsg)
        queueDrained.wait(guard, [&] { return (queued.empty() && !writing) || stopping; });
}

void QDebugMsgLogger::write()
{
    std::unique_lock<std::mutex> guard(queueLock);
    for (;;) {
        queueWake.wait(guard, [&] { return stopping || !queued.empty(); });
        // Empty after the wait means stopping is set; while lines remain, they are written first
        // even when stopping.
        if (queued.empty())
            break;
        std::deque<QString> lines;
        // Swapping takes the whole batch and its refused count in one short locked step, leaving
        // callers an empty queue to fill during the write.
        lines.swap(queued);
        const unsigned long long lost = refused;
        refused = 0;
        // The queue looks empty while the batch is still being written; this flag keeps a fatal
        // message waiting until the flush is done.
        writing = true;
        guard.unlock();
        // Without an open file the batch is dropped, but the queue still drains and waiters are
        // released.
        if (stream.device() != nullptr && file && file->isOpen()) {
            for (const QString &line : lines)
                stream << line << '\n';
            if (lost > 0)
                stream << QStringLiteral("W:[%1] %2 diagnostic lines were not written: the log "
                                         "could not keep up")
                              .arg(timeStamp())
                              .arg(lost)
                       << '\n';
            stream.flush();
        }
        guard.lock();
        writing = false;
        if (queued.empty())
            queueDrained.notify_all();
    }
    queueDrained.notify_all();
}

void QDebugMsgLogger::stopWriter()
{
    {
        std::lock_guard<std::mutex> guard(queueLock);
        // Changed under queueLock, so the writer cannot miss it between testing its condition and
        // going to sleep.
        stopping = true;
    }
    queueWake.notify_all();
    if (writer.joinable())
        writer.join();
}

} // namespace DiagUtil
