#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

// The agent's INI files: a whole file is loaded into memory as ordered
// sections of "key=value" lines, read and changed there, and written back on
// close when something changed (atomically, the previous version kept as
// "<path>.back"), at once or by the installed IniFileWriter.
//
// Line rules: a line ends at LF, CR or 0x1A; a line longer than MAX_LINE bytes
// is cut there and the byte after the cut is dropped. Section lines read
// "[%b%i%b]", key lines "%i%b=%b" followed by the value (the rest of the
// line); every other line is skipped and disappears on the next save.
//
// Results: 0 success, 1 failure, 2 file missing (open only), -1 out of memory.
namespace IniFile {

constexpr int RESULT_OK = 0;
constexpr int RESULT_ERROR = 1;
constexpr int RESULT_NOT_EXIST = 2;
constexpr int RESULT_NO_MEMORY = -1;

// Longest line kept by the loader; key, "=", value and a terminator must fit
// in MAX_LINE + 1 bytes for writeData.
constexpr int MAX_LINE = 65535;

// Mode of files created and rewritten, unless the caller asks for another
// (0600 for files holding credentials).
constexpr mode_t DEFAULT_FILE_MODE = 0644;

struct SessionInfo
{
    std::string name;
    std::vector<std::string> keys; // each the complete "key=value" text
    // Position in keys of each key's first line, so a lookup does not scan
    // the section (loading would be quadratic in its keys otherwise).
    std::unordered_map<std::string, size_t> keyIndex;
};

// One open file. Owns its stream while loading; closing the stream without
// saving happens when the record is cleared or destroyed.
struct fileinfo
{
    std::string path;
    FILE *file = nullptr;
    // The record holds the whole file (or a new one) and may be read, changed
    // and saved.
    bool usable = false;
    bool modified = false;
    mode_t mode = DEFAULT_FILE_MODE;
    std::vector<SessionInfo> sessions;
    // Position in sessions of each section name.
    std::unordered_map<std::string, size_t> sessionIndex;

    fileinfo() = default;
    ~fileinfo();
    fileinfo(const fileinfo &) = delete;
    fileinfo &operator=(const fileinfo &) = delete;
    fileinfo(fileinfo &&other) noexcept;
    fileinfo &operator=(fileinfo &&other) noexcept;
};

void initFileInfo(fileinfo *fi);

// Loads an existing file. A file that fails to load (1, -1) keeps what was
// loaded in the record but cannot be written or saved, so a half-read file is
// never written back over the original.
int open(const char *path, fileinfo *fi, mode_t mode = DEFAULT_FILE_MODE);

// Opens a new, empty record for path. Nothing touches the disk before close,
// which saves what was written in one atomic step with the given mode (an
// existing file is replaced and kept as "<path>.back"); a record nothing was
// written to creates no file. Missing directories are not created.
int create(const char *path, fileinfo *fi, mode_t mode = DEFAULT_FILE_MODE);

// *length is the capacity on entry: a value of at most *length bytes is copied
// with its terminator (value needs *length + 1 bytes) and *length becomes its
// length. A longer value gives 1 and leaves value and *length unchanged.
int readData(fileinfo *fi, const char *section, const char *key, char *value, int *length);

// Sets key in section (both identifiers), appending what is missing. Refuses
// values containing CR, LF or 0x1A and lines longer than MAX_LINE.
int writeData(fileinfo *fi, const char *section, const char *key, const char *value);

// Saves when modified, then frees the record. A record whose content and mode
// are those the file already has (queued or on the disk) is not saved again.
// 1 when the record was not open or the save failed; a failed save leaves the
// file on disk as it was. With
// an IniFileWriter installed the save is queued to it and 0 means queued:
// the writer reports how it ended.
int close(fileinfo *fi);

// Removes the file and its backup (after the saves queued before, when a
// writer is installed). 1 when there was no such file.
int remove(const char *path);

// The save itself: content written beside path, flushed to the disk, the
// previous file kept as "<path>.back" and the new one renamed over it.
int writeContent(const std::string &path, mode_t mode, const std::string &content);

// Steps of the above, also usable alone.
int checkFile(const char *path); // 1 when the file does not exist, else 0
SessionInfo *getSession(fileinfo *fi, const char *name);
int getKey(SessionInfo *section, const char *key);
int parseSession(const char *line, std::string *name);
int parseKeyValue(const char *line, std::string *key, char *value, int *length);
int setSession(fileinfo *fi, const char *name, SessionInfo **section);
int setKey(SessionInfo *section, const char *key, const char *value);
SessionInfo *createSession(fileinfo *fi, const char *name);
int createKey(SessionInfo *section, const std::string &line);
int createBackup(fileinfo *fi);
int createFile(fileinfo *fi);
void deleteSessionList(fileinfo *fi);
int putData(FILE *stream, const char *data, int length);
// One line as the loader reads it: its length plus one, 0 at the end of file.
int getData(FILE *stream, std::string *line);

// Deletes the temporary files that saves interrupted by a kill left in dir
// (a settings file's name, ".tmp" and six more characters); only regular
// files, never through a link. Call before anything saves there. Returns how
// many went.
int removeStaleTemporaries(const std::string &dir);

} // namespace IniFile
