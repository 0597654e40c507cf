#include "OutputLog.h"

#include "OutputLogNames.h"
#include "OutputLogger.h"

#include <QString>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputLog::OutputLog(const std::string &filePath, const std::string &day)
    : m_filePath(filePath), m_lastWriteKey(day + DEFAULT_KEY_TIME)
{
}

OutputLog::~OutputLog() = default;

void OutputLog::clearData()
{
    m_lineCount = 0;
    m_handedOn = 0;
    m_titled = false;
}

void OutputLog::takeOverFile()
{
    bool titled = false;
    const long long records = recordsIn(m_filePath, &titled);
    m_lineCount = records;
    m_handedOn = records;
    m_titled = titled;
}

long long OutputLog::recordsIn(const std::string &path, bool *titled)
{
    *titled = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // UTF-16LE: a line ends with the code unit 0x000A, at an even offset.
    long long lines = 0;
    char block[65536];
    long long offset = 0;
    char previous = 0;
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) > 0) {
        for (ssize_t i = 0; i < n; ++i, ++offset) {
            if (offset % 2 == 1 && block[i] == '\0' && previous == '\n')
                ++lines;
            previous = block[i];
        }
    }
    ::close(fd);
    *titled = offset > 2;
    return *titled && lines > 0 ? lines - 1 : 0;
}

OutputLog::WriteResult OutputLog::writeLog(const std::string &line)
{
    if (line.empty())
        return WriteResult::Ignored;
    const std::string record = convToLogFormat(line);
    if (record.empty()) {
        OutputLogger::instance()->outputLog("[write] record skipped, it does not convert: " + line);
        return WriteResult::Skipped;
    }
    // Title and first record go out in one write: a failed write leaves
    // neither, and the retry writes both.
    std::string text = record;
    if (m_lineCount == 0 && !m_titled) {
        const std::string title = titleLine();
        if (!title.empty())
            text = title + '\n' + record;
    }
    if (!outputLogData(text)) {
        OutputLogger::instance()->outputLog("[write] Error! file:" + m_filePath);
        return WriteResult::Failed;
    }
    ++m_lineCount;
    return WriteResult::Written;
}

bool OutputLog::outputHeader()
{
    const std::string title = titleLine();
    return title.empty() || outputLogData(title);
}

bool OutputLog::closeLog()
{
    return true;
}

OutputLog::WriteResult OutputLog::writeData(const std::string &key, const std::string &line)
{
    const WriteResult result = writeLog(line);
    if (result != WriteResult::Failed) {
        // A record stamped before the last one (the clock was set back)
        // leaves the key where it is: keys are text in a sortable form.
        m_lastWriteKey = std::max(key, m_lastWriteKey);
        m_written = true;
        if (result != WriteResult::Ignored)
            ++m_handedOn;
    }
    return result;
}

void OutputLog::closeData(const std::string &newFilePath)
{
    m_exist = closeLog();
    m_filePath = newFilePath;
}

bool OutputLog::outputLogData(const std::string &line)
{
    // Never through a link, and only into a regular file of our own: the
    // event log's folders lie in the log directory that every user may write.
    const int fd =
        ::open(m_filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        OutputLogger::instance()->outputLog("[write] refused, not our own file: " + m_filePath);
        return false;
    }
    const bool empty = st.st_size == 0;

    const QString text = QString::fromUtf8(line.data(), int(line.size())) + QLatin1Char('\n');
    std::string bytes;
    bytes.reserve(size_t(text.size()) * 2 + 2);
    if (empty)
        bytes += "\xFF\xFE";
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // A short write (a full disk) is cut back, so the file still ends with a
    // whole line and the retry writes the line once.
    if (done != bytes.size() && done > 0 && ::ftruncate(fd, st.st_size) != 0)
        OutputLogger::instance()->outputLog("[write] broken line left in " + m_filePath);
    const bool closed = ::close(fd) == 0;
    return done == bytes.size() && closed;
}
