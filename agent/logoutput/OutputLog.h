#pragma once

#include <string>

// One day file of a log: written under a temporary name while the day is open
// and known by its final name once the day is complete. Each line is appended
// as UTF-16LE with a line feed; the file opens with the byte-order mark.
class OutputLog
{
public:
    // What became of a record handed to the file.
    enum class WriteResult
    {
        Written, // the record line is in the file
        Ignored, // an empty line: nothing to write
        Skipped, // the record could not be turned into a line; logged
        Failed,  // the file could not be written; the record is to be retried
    };

    OutputLog(const std::string &filePath, const std::string &day);
    virtual ~OutputLog();
    OutputLog(const OutputLog &) = delete;
    OutputLog &operator=(const OutputLog &) = delete;

    virtual void clearData();
    // One record: an empty line is ignored, a line that does not convert is
    // skipped, and the first line of the file is preceded by the title line.
    virtual WriteResult writeLog(const std::string &line);
    // Finishes the file and tells whether it is complete.
    virtual bool closeLog();

    // Hands the line to writeLog; the last write key follows the key, when
    // later, unless the file could not be written.
    WriteResult writeData(const std::string &key, const std::string &line);
    void closeData(const std::string &newFilePath);
    // Appends one UTF-8 line; false when the file cannot be written.
    bool outputLogData(const std::string &line);

    std::string getLastWriteKey() const { return m_lastWriteKey; }
    bool getExist() const { return m_exist; }
    std::string getFilePath() const { return m_filePath; }
    long long getLineCount() const { return m_lineCount; }
    // False until a record (of any kind) has moved the last write key on.
    bool hasWritten() const { return m_written; }
    // The records (not empty lines) handed to this day, written or skipped.
    long long handedOn() const { return m_handedOn; }
    // Takes the file as it lies on the disk (a day copied in an earlier run):
    // its records count as handed on, and its title is not written again.
    void takeOverFile();
    // The records of a day file: its lines after the title.
    static long long recordsIn(const std::string &path, bool *titled);

    // Writes the title line of the kind when there is one.
    bool outputHeader();
    // The record line for the file; "" when the input does not convert.
    virtual std::string convToLogFormat(const std::string &line) = 0;

protected:
    virtual std::string titleLine() = 0;

private:
    std::string m_filePath;
    std::string m_lastWriteKey;
    bool m_exist = false;
    long long m_lineCount = 0;
    bool m_written = false;
    long long m_handedOn = 0;
    bool m_titled = false;
};
