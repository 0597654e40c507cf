#include "IniFile.h"

#include "IniFileWriter.h"
#include "MessageGrammar.h"
#include "RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace IniFile {

namespace {

constexpr const char *BACKUP_SUFFIX = ".back";
constexpr const char *TEMP_SUFFIX = ".tmpXXXXXX";

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isIdentifier(const char *text)
{
    if (!isLetter(*text))
        return false;
    for (++text; *text; ++text) {
        if (!isLetter(*text) && !(*text >= '0' && *text <= '9') && *text != '_')
            return false;
    }
    return true;
}

// Parse works on a writable, NUL-terminated text and copies identifiers into
// an area the caller sizes; a copy of the line gives it both.
bool parseLine(const char *line, size_t length, const char *format, std::string *name,
               std::string *rest)
{
    std::vector<char> text(line, line + length);
    text.push_back('\0');
    std::vector<char> area(length + 2);
    char *cursor = text.data();
    char *areaCursor = area.data();
    parameter values[2];
    if (Parse(&cursor, format, values, &areaCursor) != 0 || values[0].type != PARAM_ID)
        return false;
    *name = values[0].value.text;
    if (rest)
        *rest = cursor;
    return true;
}

// A key line split into its key and value ("%i%b=%b", the value being the
// rest of the line).
bool splitKeyLine(const char *line, std::string *key, std::string *value)
{
    return parseLine(line, std::strlen(line), "%i%b=%b", key, value);
}

// The key of a stored line. Only the part up to the first "=" can hold it, so
// long values are not copied on every lookup.
bool keyOfLine(const std::string &line, std::string *key)
{
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    return parseLine(line.c_str(), equals + 1, "%i%b=%b", key, nullptr);
}

int sessionIndex(const fileinfo *fi, const char *name)
{
    const auto found = fi->sessionIndex.find(name);
    return found == fi->sessionIndex.end() ? -1 : static_cast<int>(found->second);
}

// Loads the open stream into the record.
int load(fileinfo *fi)
{
    std::string line;
    int current = -1;
    while (getData(fi->file, &line) > 0) {
        // The line is a C string from here on, as the grammar reads it.
        line.resize(std::strlen(line.c_str()));
        std::string name;
        if (parseSession(line.c_str(), &name) == RESULT_OK) {
            current = sessionIndex(fi, name.c_str());
            if (current < 0) {
                if (!createSession(fi, name.c_str()))
                    return RESULT_NO_MEMORY;
                current = static_cast<int>(fi->sessions.size()) - 1;
            }
            continue;
        }
        std::string key;
        std::string value;
        if (!splitKeyLine(line.c_str(), &key, &value))
            continue;
        if (current < 0)
            return RESULT_ERROR;
        const int result = setKey(&fi->sessions[current], key.c_str(), value.c_str());
        if (result != RESULT_OK)
            return result;
    }
    return std::ferror(fi->file) ? RESULT_ERROR : RESULT_OK;
}

bool existsOnDisk(const char *path)
{
    struct stat st;
    return !(::stat(path, &st) != 0 && (errno == ENOENT || errno == ENOTDIR));
}

// Settings files larger than this are read from the disk each time.
constexpr size_t kRememberedSize = 4 * 1024 * 1024;

bool readWhole(FILE *stream, std::string *text)
{
    char block[16 * 1024];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, stream);
        text->append(block, n);
        if (n < sizeof block)
            return !std::ferror(stream);
    }
}

// Loads a file's text that is not on the disk yet into a cleared record.
int loadText(const char *path, const std::string &text, fileinfo *fi)
{
    int result = RESULT_OK;
    try {
        fi->path = path;
        if (!text.empty()) {
            // A copy: the stream may not write, but fmemopen wants a buffer
            // of its own.
            std::string buffer = text;
            FILE *stream = ::fmemopen(&buffer[0], buffer.size(), "r");
            if (!stream)
                return RESULT_ERROR;
            fi->file = stream;
            result = load(fi);
            std::fclose(stream);
            fi->file = nullptr;
        }
    } catch (const std::bad_alloc &) {
        result = RESULT_NO_MEMORY;
    }
    fi->usable = result == RESULT_OK;
    return result;
}

bool writeAll(int fd, const char *data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// The backup when the file system refuses a hard link.
bool copyFile(const std::string &from, const std::string &to, mode_t mode)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = ::fchmod(out, mode) == 0;
    char buffer[8192];
    while (ok) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(out, buffer, static_cast<size_t>(got));
    }
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

void syncDirectoryOf(const std::string &path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The written form: each section's header, its key lines and an empty line.
std::string writtenForm(const fileinfo *fi)
{
    std::string text;
    for (const SessionInfo &session : fi->sessions) {
        if (session.name.empty())
            break;
        text += "[" + session.name + "]\n";
        for (const std::string &line : session.keys) {
            if (line.empty())
                break;
            text += line;
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

// True when the file readers see already has this content and mode: a queued
// save's, or else the disk's. Saving it again would only cost the disk's
// flushes and replace the backup with the same text.
bool alreadyHolds(const fileinfo *fi, const std::string &content)
{
    if (const IniFileWriter *writer = IniFileWriter::installed()) {
        std::string queued;
        mode_t queuedMode = 0;
        switch (writer->pending(fi->path, &queued, &queuedMode)) {
        case IniFileWriter::Pending::Removed:
            return false;
        case IniFileWriter::Pending::Saved:
            return queued == content && queuedMode == fi->mode;
        case IniFileWriter::Pending::None:
            break;
        }
    }
    struct stat st;
    if (::lstat(fi->path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & 07777) != fi->mode || st.st_size != static_cast<off_t>(content.size()))
        return false;
    const int fd = ::open(fi->path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::string onDisk(content.size() + 1, '\0');
    size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &onDisk[got], onDisk.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        if (got == onDisk.size())
            break;
    }
    ::close(fd);
    return got == content.size() && onDisk.compare(0, got, content) == 0;
}

} // namespace

fileinfo::~fileinfo()
{
    if (file)
        std::fclose(file);
}

fileinfo::fileinfo(fileinfo &&other) noexcept
    : path(std::move(other.path)), file(other.file), usable(other.usable), modified(other.modified),
      mode(other.mode), sessions(std::move(other.sessions)),
      sessionIndex(std::move(other.sessionIndex))
{
    other.file = nullptr;
    other.usable = false;
    other.modified = false;
}

fileinfo &fileinfo::operator=(fileinfo &&other) noexcept
{
    if (this != &other) {
        if (file)
            std::fclose(file);
        path = std::move(other.path);
        file = other.file;
        usable = other.usable;
        modified = other.modified;
        mode = other.mode;
        sessions = std::move(other.sessions);
        sessionIndex = std::move(other.sessionIndex);
        other.file = nullptr;
        other.usable = false;
        other.modified = false;
    }
    return *this;
}

void initFileInfo(fileinfo *fi)
{
    if (!fi)
        return;
    if (fi->file)
        std::fclose(fi->file);
    fi->file = nullptr;
    fi->path.clear();
    fi->usable = false;
    fi->modified = false;
    fi->mode = DEFAULT_FILE_MODE;
    deleteSessionList(fi);
}

int checkFile(const char *path)
{
    if (!path)
        return 1;
    if (const IniFileWriter *writer = IniFileWriter::installed()) {
        switch (writer->pending(path, nullptr)) {
        case IniFileWriter::Pending::Removed:
            return 1;
        case IniFileWriter::Pending::Saved:
            return 0;
        case IniFileWriter::Pending::None:
            break;
        }
    }
    const bool exists = existsOnDisk(path);
    // A file that is there is remembered once it has been read whole.
    if (!exists)
        if (IniFileWriter *writer = IniFileWriter::installed())
            writer->remember(path, false, std::string());
    return exists ? 0 : 1;
}

int open(const char *path, fileinfo *fi, mode_t mode)
{
    if (!fi)
        return RESULT_ERROR;
    initFileInfo(fi);
    if (!path || !*path)
        return RESULT_ERROR;
    fi->mode = mode;
    std::string queued;
    const IniFileWriter *writer = IniFileWriter::installed();
    switch (writer ? writer->pending(path, &queued) : IniFileWriter::Pending::None) {
    case IniFileWriter::Pending::Removed:
        return RESULT_NOT_EXIST;
    case IniFileWriter::Pending::Saved:
        // A save still on its way to the disk: its content is the file.
        return loadText(path, queued, fi);
    case IniFileWriter::Pending::None:
        break;
    }
    if (checkFile(path))
        return RESULT_NOT_EXIST;

    // Read only: the save writes a new file, it never writes through this
    // stream, and a read-only open cannot create a file that vanished.
    // A FIFO, device or socket at the path is refused as an unreadable file,
    // without waiting for it.
    const int fd = openRegularFile(path);
    if (fd < 0)
        return RESULT_ERROR;
    struct stat st;
    FILE *stream = ::fstat(fd, &st) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!stream) {
        ::close(fd);
        return RESULT_ERROR;
    }
    // Settings files are small: most load in one read.
    std::setvbuf(stream, nullptr, _IOFBF, 64 * 1024);
    if (IniFileWriter *known = IniFileWriter::installed()) {
        // Read whole and kept, so later opens are served from memory.
        std::string text;
        const bool whole = readWhole(stream, &text);
        std::fclose(stream);
        if (!whole)
            return RESULT_ERROR;
        if (text.size() <= kRememberedSize)
            known->remember(path, true, text, st.st_mode & 07777);
        const int loaded = loadText(path, text, fi);
        fi->mode = mode;
        return loaded;
    }

    int result;
    try {
        fi->path = path;
        fi->file = stream;
        result = load(fi);
    } catch (const std::bad_alloc &) {
        result = RESULT_NO_MEMORY;
    }
    // Nothing reads the stream again; the save writes a new file.
    std::fclose(stream);
    fi->file = nullptr;
    // After a failed load what was read stays in the record, but nothing can
    // be written or saved over the file.
    fi->usable = result == RESULT_OK;
    return result;
}

int create(const char *path, fileinfo *fi, mode_t mode)
{
    if (!fi)
        return RESULT_ERROR;
    initFileInfo(fi);
    if (!path || !*path)
        return RESULT_ERROR;
    try {
        fi->path = path;
    } catch (const std::bad_alloc &) {
        return RESULT_NO_MEMORY;
    }
    fi->mode = mode;
    fi->usable = true;
    return RESULT_OK;
}

int readData(fileinfo *fi, const char *section, const char *key, char *value, int *length)
{
    if (!fi || !fi->usable || !section || !key || !value || !length)
        return RESULT_ERROR;
    SessionInfo *session = getSession(fi, section);
    if (!session)
        return RESULT_ERROR;
    const int index = getKey(session, key);
    if (index < 0)
        return RESULT_ERROR;
    return parseKeyValue(session->keys[index].c_str(), nullptr, value, length);
}

int writeData(fileinfo *fi, const char *section, const char *key, const char *value)
{
    if (!fi || !fi->usable || !section || !key || !value)
        return RESULT_ERROR;
    // Anything but identifiers would not read back, and line ends inside a
    // value would forge further lines in the file.
    if (!isIdentifier(section) || !isIdentifier(key))
        return RESULT_ERROR;
    if (std::strlen(key) + std::strlen(value) + 2 > static_cast<size_t>(MAX_LINE) + 1)
        return RESULT_ERROR;
    if (std::strpbrk(value, "\r\n\x1a"))
        return RESULT_ERROR;

    SessionInfo *session = nullptr;
    int result = setSession(fi, section, &session);
    if (result != RESULT_OK)
        return result;
    result = setKey(session, key, value);
    if (result == RESULT_OK)
        fi->modified = true;
    return result;
}

int close(fileinfo *fi)
{
    if (!fi)
        return RESULT_ERROR;
    if (!fi->usable) {
        initFileInfo(fi);
        return RESULT_ERROR;
    }
    int result = RESULT_OK;
    if (fi->modified) {
        try {
            std::string content = writtenForm(fi);
            if (alreadyHolds(fi, content)) {
                // Values written back as they were: nothing to save.
            } else if (IniFileWriter *writer = IniFileWriter::installed()) {
                writer->save(fi->path, fi->mode, std::move(content));
            } else {
                result = writeContent(fi->path, fi->mode, content) == RESULT_OK ? RESULT_OK
                                                                                : RESULT_ERROR;
            }
        } catch (const std::bad_alloc &) {
            result = RESULT_ERROR;
        }
    }
    initFileInfo(fi);
    return result;
}

int remove(const char *path)
{
    if (!path || !*path || checkFile(path))
        return RESULT_ERROR;
    if (IniFileWriter *writer = IniFileWriter::installed()) {
        writer->remove(path);
        return RESULT_OK;
    }
    const bool removed = ::unlink(path) == 0;
    ::unlink((std::string(path) + BACKUP_SUFFIX).c_str());
    return removed ? RESULT_OK : RESULT_ERROR;
}

SessionInfo *getSession(fileinfo *fi, const char *name)
{
    if (!fi || !name)
        return nullptr;
    const int index = sessionIndex(fi, name);
    return index < 0 ? nullptr : &fi->sessions[index];
}

int getKey(SessionInfo *section, const char *key)
{
    if (!section || !key)
        return -1;
    try {
        const auto found = section->keyIndex.find(key);
        if (found != section->keyIndex.end())
            return static_cast<int>(found->second);
    } catch (const std::bad_alloc &) {
    }
    return -1;
}

int parseSession(const char *line, std::string *name)
{
    if (!line || !name)
        return RESULT_ERROR;
    try {
        return parseLine(line, std::strlen(line), "[%b%i%b]", name, nullptr) ? RESULT_OK
                                                                             : RESULT_ERROR;
    } catch (const std::bad_alloc &) {
        return RESULT_NO_MEMORY;
    }
}

int parseKeyValue(const char *line, std::string *key, char *value, int *length)
{
    if (!line || !value || !length)
        return RESULT_ERROR;
    try {
        std::string name;
        std::string text;
        if (!splitKeyLine(line, &name, &text))
            return RESULT_ERROR;
        if (*length < 0 || text.size() > static_cast<size_t>(*length))
            return RESULT_ERROR;
        std::memcpy(value, text.c_str(), text.size() + 1);
        *length = static_cast<int>(text.size());
        if (key)
            *key = name;
        return RESULT_OK;
    } catch (const std::bad_alloc &) {
        return RESULT_NO_MEMORY;
    }
}

int setSession(fileinfo *fi, const char *name, SessionInfo **section)
{
    if (!fi || !name || !section)
        return RESULT_ERROR;
    SessionInfo *found = getSession(fi, name);
    if (!found)
        found = createSession(fi, name);
    if (!found)
        return RESULT_NO_MEMORY;
    *section = found;
    return RESULT_OK;
}

int setKey(SessionInfo *section, const char *key, const char *value)
{
    if (!section || !key || !value)
        return RESULT_ERROR;
    try {
        std::string line = std::string(key) + "=" + value;
        const int index = getKey(section, key);
        if (index < 0)
            return createKey(section, line);
        section->keys[index] = std::move(line);
        return RESULT_OK;
    } catch (const std::bad_alloc &) {
        return RESULT_NO_MEMORY;
    }
}

SessionInfo *createSession(fileinfo *fi, const char *name)
{
    if (!fi || !name)
        return nullptr;
    try {
        fi->sessions.push_back(SessionInfo{name, {}, {}});
        try {
            // The first section of a name is the one found by it.
            fi->sessionIndex.emplace(name, fi->sessions.size() - 1);
        } catch (const std::bad_alloc &) {
            fi->sessions.pop_back();
            throw;
        }
        return &fi->sessions.back();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

int createKey(SessionInfo *section, const std::string &line)
{
    if (!section)
        return RESULT_ERROR;
    try {
        std::string key;
        const bool named = keyOfLine(line, &key);
        section->keys.push_back(line);
        try {
            // Only the first line of a key is found by it.
            if (named)
                section->keyIndex.emplace(std::move(key), section->keys.size() - 1);
        } catch (const std::bad_alloc &) {
            section->keys.pop_back();
            throw;
        }
        return RESULT_OK;
    } catch (const std::bad_alloc &) {
        return RESULT_NO_MEMORY;
    }
}

int createBackup(fileinfo *fi)
{
    // What is on the disk is backed up, whatever is queued for the name.
    if (!fi || fi->path.empty() || !existsOnDisk(fi->path.c_str()))
        return RESULT_ERROR;
    const std::string backup = fi->path + BACKUP_SUFFIX;
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
        return RESULT_ERROR;
    if (::link(fi->path.c_str(), backup.c_str()) == 0)
        return RESULT_OK;
    return copyFile(fi->path, backup, fi->mode) ? RESULT_OK : RESULT_ERROR;
}

int createFile(fileinfo *fi)
{
    if (!fi || fi->path.empty())
        return RESULT_ERROR;
    try {
        return writeContent(fi->path, fi->mode, writtenForm(fi));
    } catch (const std::bad_alloc &) {
        return RESULT_NO_MEMORY;
    }
}

int writeContent(const std::string &path, mode_t mode, const std::string &content)
{
    if (path.empty())
        return RESULT_ERROR;

    // Write the new version beside the file and only then rename it over the
    // name, so an interrupted save leaves the previous version in place.
    std::string temp = path + TEMP_SUFFIX;
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return RESULT_ERROR;
    bool ok =
        ::fchmod(fd, mode) == 0 && writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return RESULT_ERROR;
    }

    // The backup is a convenience for people; a save goes on without it.
    fileinfo target;
    target.path = path;
    target.mode = mode;
    const bool backedUp = createBackup(&target) == RESULT_OK;

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return RESULT_ERROR;
    }
    syncDirectoryOf(path);
    if (backedUp) {
        // The backup holds what the file held, so it gets the file's mode.
        ::chmod((path + BACKUP_SUFFIX).c_str(), mode);
    }
    return RESULT_OK;
}

void deleteSessionList(fileinfo *fi)
{
    if (!fi)
        return;
    std::vector<SessionInfo>().swap(fi->sessions);
    std::unordered_map<std::string, size_t>().swap(fi->sessionIndex);
}

int putData(FILE *stream, const char *data, int length)
{
    if (!stream || !data || length < 0)
        return RESULT_ERROR;
    if (std::fwrite(data, 1, static_cast<size_t>(length), stream) != static_cast<size_t>(length))
        return RESULT_ERROR;
    return std::fputc('\n', stream) == EOF ? RESULT_ERROR : RESULT_OK;
}

int getData(FILE *stream, std::string *line)
{
    if (!stream || !line)
        return 0;
    line->clear();
    bool readAny = false;
    int c;
    // The stream is this reader's own: its buffered bytes are taken without
    // a lock for each one.
    while ((c = getc_unlocked(stream)) != EOF) {
        readAny = true;
        if (c == '\n' || c == '\r' || c == 0x1a)
            break;
        line->push_back(static_cast<char>(c));
        if (line->size() == static_cast<size_t>(MAX_LINE)) {
            getc_unlocked(stream); // the byte behind a cut line is dropped
            break;
        }
    }
    return readAny ? static_cast<int>(line->size()) + 1 : 0;
}

} // namespace IniFile

namespace IniFile {

int removeStaleTemporaries(const std::string &dir)
{
    DIR *folder = ::opendir(dir.c_str());
    if (!folder)
        return 0;
    const std::string marker(TEMP_SUFFIX, std::strlen(TEMP_SUFFIX) - 6);
    int removed = 0;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const std::string::size_type at = name.rfind(marker);
        if (at == std::string::npos || at == 0 || name.size() != at + marker.size() + 6)
            continue;
        struct stat st;
        const std::string path = dir + "/" + name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

} // namespace IniFile
