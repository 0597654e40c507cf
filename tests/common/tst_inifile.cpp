/*
 * Drives the settings file code through its whole cycle on real files: open or create prepares a
 * fileinfo, readData and writeData work on it in memory, and close saves if something changed. A
 * save writes a temporary file, renames it over the settings file and keeps the former version as
 * ".back"; the tests inspect these through raw reads, modes and inodes. Each test and each data
 * row gets its own temporary directory from init(). Where a call could hang or has to die midway,
 * it runs in a forked child whose exit status carries the outcome.
 */
#include "FaultyRename.h"
#include "IniFile.h"
#include "IniFileWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes the bytes without going through IniFile, so a test controls line ends and malformed
// content exactly. A failed check in here ends just this helper: the test is marked as failed, but
// its caller goes on.
void writeRaw(const std::string &path, const QByteArray &bytes)
{
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker for a file that cannot be opened keeps a missing file apart from an empty one, so one
// comparison covers both content and existence.
QByteArray readRaw(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// True for anything at the path, a directory included; openFailures() relies on that.
bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Permission bits including set-user-ID, set-group-ID and sticky, without the file type. A missing
// file gives 0, which matches none of the modes the tests expect.
mode_t modeOf(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// readData with a capacity large enough for any line.
int readValue(IniFile::fileinfo *fi, const char *section, const char *key, QByteArray *value)
{
    // The capacity passed to readData does not count the terminating null, hence one byte more in
    // the buffer than in length.
    std::vector<char> buffer(IniFile::MAX_LINE + 2, '\0');
    int length = IniFile::MAX_LINE + 1;
    // On entry length is the capacity, on success the length of the value. On failure *value stays
    // as the caller had it.
    const int result = IniFile::readData(fi, section, key, buffer.data(), &length);
    if (result == 0)
        *value = QByteArray(buffer.data(), length);
    return result;
}

// Restores the process umask when the test ends.
class UmaskGuard
{
public:
    // umask() can only be read by setting it, so the one call installs the new mask and yields the
    // old one to restore.
    explicit UmaskGuard(mode_t mask) : previous(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous); }

private:
    mode_t previous;
};

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // Created in init() and deleted in cleanup(), so it is valid only while a test runs; file and
    // backup are paths inside it.
    QTemporaryDir *dir = nullptr;
    std::string file;
    std::string backup;

    // Temporary files of a save carry the settings file's name plus ".tmp" and a suffix. After a
    // save, finished or failed, this list must be empty; only a process that died midway leaves an
    // entry.
    QStringList leftovers() const
    {
        return QDir(dir->path()).entryList({"settings.ini.tmp*"}, QDir::Files);
    }

private slots:
    // Qt Test runs this before each test and again for each data row, so no row sees files from
    // another.
    void init()
    {
        dir = new QTemporaryDir();
        QVERIFY(dir->isValid());
        file = dir->filePath("settings.ini").toStdString();
        backup = file + ".back";
    }
    void cleanup()
    {
        // Runs even when a check ended the test early, so an armed fault cannot spoil the saves of
        // the next test.
        FaultyRename::arm(FaultyRename::Fault::None);
        delete dir;
        dir = nullptr;
    }

    // The rows fix the reading rules: what ends a line, which blanks are dropped, and which lines
    // are skipped without making the open fail.
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("value");

        QTest::newRow("line feeds") << QByteArray("[A]\nX=1\nY=2\n") << QByteArray("A")
                                    << QByteArray("Y") << true << QByteArray("2");
        QTest::newRow("CRLF") << QByteArray("[A]\r\nX=1\r\nY=2\r\n") << QByteArray("A")
                              << QByteArray("Y") << true << QByteArray("2");
        // The byte 0x1A ends a line just as a line feed does, and the last line needs no end at
        // all.
        QTest::newRow("0x1A") << QByteArray("[A]\x1aX=1\x1aY=2") << QByteArray("A")
                              << QByteArray("Y") << true << QByteArray("2");
        // Blanks go from around the section name, around the key and before the value, but not
        // from the value's end: "  v a l  " reads as "v a l  ". Text after the closing bracket is
        // ignored.
        QTest::newRow("blanks around names, trailing blanks kept")
            << QByteArray("  [ A\t]  ignored\n \tX \t=  v a l  \n") << QByteArray("A")
            << QByteArray("X") << true << QByteArray("v a l  ");
        QTest::newRow("value holding =") << QByteArray("[A]\nX=a=b=\n") << QByteArray("A")
                                         << QByteArray("X") << true << QByteArray("a=b=");
        QTest::newRow("empty value") << QByteArray("[A]\nX=\n") << QByteArray("A")
                                     << QByteArray("X") << true << QByteArray("");
        QTest::newRow("duplicate key: later value")
            << QByteArray("[A]\nX=1\nX=2\n") << QByteArray("A") << QByteArray("X") << true
            << QByteArray("2");
        QTest::newRow("section named twice is merged")
            << QByteArray("[A]\nX=1\n[B]\nY=2\n[A]\nZ=3\n") << QByteArray("A") << QByteArray("Z")
            << true << QByteArray("3");
        QTest::newRow("key belongs to the current section")
            << QByteArray("[A]\nX=1\n[B]\nY=2\n") << QByteArray("A") << QByteArray("Y") << false
            << QByteArray();
        // The long line makes the file bigger than a small read buffer; the unfinished last line
        // must still arrive whole.
        QTest::newRow("last line without line end after a long one")
            << (QByteArray("[A]\nX=") + QByteArray(3000, 'a') + "\nY=last") << QByteArray("A")
            << QByteArray("Y") << true << QByteArray("last");
        QTest::newRow("names are case-sensitive")
            << QByteArray("[A]\nVERSION=1\n") << QByteArray("A") << QByteArray("version") << false
            << QByteArray();
        QTest::newRow("section names are case-sensitive")
            << QByteArray("[A]\nX=1\n") << QByteArray("a") << QByteArray("X") << false
            << QByteArray();
        QTest::newRow("comment line is no key")
            << QByteArray("[A]\n;X=1\n# X=2\n") << QByteArray("A") << QByteArray("X") << false
            << QByteArray();
        QTest::newRow("name starting with a digit is skipped")
            << QByteArray("[A]\n1X=1\nX1=2\n") << QByteArray("A") << QByteArray("X1") << true
            << QByteArray("2");
        // "X Y" is not cut down to "X": a name with a blank inside makes the whole line void.
        QTest::newRow("blank before = inside a name is no key")
            << QByteArray("[A]\nX Y=1\n") << QByteArray("A") << QByteArray("X") << false
            << QByteArray();
    }
    void readsLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(bool, found);
        QFETCH(QByteArray, value);

        writeRaw(file, content);
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QByteArray read;
        // A missing section and a missing key give the same result, 1.
        QCOMPARE(readValue(&fi, section.constData(), key.constData(), &read), found ? 0 : 1);
        if (found)
            QCOMPARE(read, value);
        QCOMPARE(IniFile::close(&fi), 0);
        // Reading alone must not normalise the file: even CRLF ends and skipped lines are still
        // there after close, and no backup appears.
        QCOMPARE(readRaw(file), content);
        QVERIFY(!exists(backup));
    }

    // One save shows the written form: merged sections, the later duplicate at
    // the earlier place, skipped lines gone, new keys and sections appended.
    void rewritesInOwnForm()
    {
        const QByteArray original("; comment\n[A]\r\n X = 1\r\n\r\n9bad=1\n[B]\nY=2\n"
                                  "[ A ]\nX=3\nZ=4\n");
        writeRaw(file, original);
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        // W goes behind Z as the last key of A, Y keeps its place in B, and C is added as a new
        // last section. X ends up as 3, because the second [A] block overrides the 1 of the first.
        QCOMPARE(IniFile::writeData(&fi, "A", "W", "5"), 0);
        QCOMPARE(IniFile::writeData(&fi, "B", "Y", "two"), 0);
        QCOMPARE(IniFile::writeData(&fi, "C", "K", "v"), 0);
        QCOMPARE(IniFile::close(&fi), 0);

        QCOMPARE(readRaw(file), QByteArray("[A]\nX=3\nZ=4\nW=5\n\n[B]\nY=two\n\n[C]\nK=v\n\n"));
        // The backup is the old file byte for byte, so the comment and the bad line that the save
        // dropped can still be found there.
        QCOMPARE(readRaw(backup), original);
        QVERIFY(leftovers().isEmpty());
    }

    void cutsOverlongLine()
    {
        // 70000 bytes in one line: 65535 kept, the next one dropped, the
        // remaining 4464 read as a line of their own.
        const QByteArray first = "X=" + QByteArray(IniFile::MAX_LINE - 2, 'v');
        const QByteArray second = "Y=" + QByteArray(4462, 'w');
        // "Z" is the byte that gets lost: 65535 + 1 + 4464 = 70000. If it were kept, the rest
        // would start with "ZY=" and the lookup of Y below would fail.
        writeRaw(file, "[A]\n" + first + "Z" + second + "\n");

        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QByteArray value;
        QCOMPARE(readValue(&fi, "A", "X", &value), 0);
        QCOMPARE(value, first.mid(2));
        QCOMPARE(readValue(&fi, "A", "Y", &value), 0);
        QCOMPARE(value, second.mid(2));
        QCOMPARE(IniFile::close(&fi), 0);
    }

    // open tells two failures apart: 2 means there is no file, 1 that something is there but
    // cannot be used. In the first row the comment at the top is harmless; the key without a
    // section is what fails.
    void openFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asDirectory");
        QTest::addColumn<int>("result");

        QTest::newRow("key before first section")
            << QByteArray("; head\nX=1\n[A]\nY=2\n") << false << 1;
        QTest::newRow("missing file") << QByteArray() << false << 2;
        QTest::newRow("directory") << QByteArray() << true << 1;
    }
    // A file that fails to open can be neither changed nor saved, so it is
    // never overwritten with a half-read version.
    void openFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asDirectory);
        QFETCH(int, result);

        if (asDirectory)
            QVERIFY(QDir().mkpath(QString::fromStdString(file)));
        else if (!content.isEmpty())
            writeRaw(file, content);

        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), result);
        // After a failed open the fileinfo must still be fit to be passed on: writing, reading and
        // closing each report 1 instead of working on partial data.
        QCOMPARE(IniFile::writeData(&fi, "A", "Y", "3"), 1);
        QByteArray value;
        QCOMPARE(readValue(&fi, "A", "Y", &value), 1);
        QCOMPARE(IniFile::close(&fi), 1);

        // Without content there are no bytes to compare, so existence is checked: the directory is
        // still there, and the missing file has not been created.
        if (!content.isEmpty())
            QCOMPARE(readRaw(file), content);
        else
            QCOMPARE(exists(file), asDirectory);
        QVERIFY(!exists(backup));
        QVERIFY(leftovers().isEmpty());
    }

    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withWriter");

        // Four kinds, each with and without an installed IniFileWriter, make eight rows. The plain
        // "fifo" covers the open, which would wait for a writer; "fifo with a writer" covers the
        // read after it.
        for (const bool withWriter : {false, true}) {
            const char *how = withWriter ? ", writer installed" : "";
            for (const char *kind : {"fifo", "fifo with a writer", "socket", "device"})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(kind, how)))
                    << QString(kind) << withWriter;
        }
    }
    // A FIFO, a socket or a device at a settings file's path is refused like
    // an unreadable file, at once: an open or read that waited would hold the
    // thread for good.
    void specialFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withWriter);

        // -1 marks a descriptor that this row does not use, so that the end of the test closes
        // just what was opened.
        int writeEnd = -1;
        int listener = -1;
        if (kind.startsWith("fifo")) {
            QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
            // A writer that keeps the FIFO open: a read would wait for data.
            if (kind.contains("writer"))
                QVERIFY((writeEnd = ::open(file.c_str(), O_RDWR | O_CLOEXEC)) >= 0);
        } else if (kind == "socket") {
            listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The comparison is strict because the path and its terminating null must both fit
            // into sun_path; this makes the strcpy below stay within bounds.
            QVERIFY(file.size() < sizeof address.sun_path);
            std::strcpy(address.sun_path, file.c_str());
            // Binding is what creates the socket file at the path.
            QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            QCOMPARE(::listen(listener, 1), 0);
        } else {
            // Endless content: a read to the end would never end.
            QVERIFY(QFile::link("/dev/zero", QString::fromStdString(file)));
        }

        // In a child that an alarm ends, so that a wait fails the row.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::alarm(20);
            // Installed in the child only, so it exists in that process alone and the test process
            // keeps running without a writer.
            IniFileWriter *writer = withWriter ? new IniFileWriter : nullptr;
            if (writer)
                writer->install();
            IniFile::fileinfo fi;
            const int opened = IniFile::open(file.c_str(), &fi);
            const int written = IniFile::writeData(&fi, "A", "X", "1");
            const int closed = IniFile::close(&fi);
            // The writer is deleted before the exit because _exit() runs no destructors.
            delete writer;
            ::_exit(opened == 1 && written == 1 && closed == 1 ? 0 : 3);
        }
        int status = 0;
        // This wait is bounded although it has no timeout: after 20 seconds SIGALRM kills a child
        // that hangs. It then counts as ended by a signal, which the WIFEXITED check reports.
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Closed only after the child has ended; an earlier close would take away the writer that
        // makes a read wait.
        if (writeEnd >= 0)
            ::close(writeEnd);
        if (listener >= 0)
            ::close(listener);
        QVERIFY2(WIFEXITED(status), "the open waited");
        QCOMPARE(WEXITSTATUS(status), 0);
        // Nothing was saved over it.
        struct stat st;
        // lstat and not stat, as the "device" row is a symbolic link and the link itself must
        // still be there. A save would have put a regular file in its place.
        QCOMPARE(::lstat(file.c_str(), &st), 0);
        QVERIFY(!S_ISREG(st.st_mode));
        QVERIFY(!exists(backup));
    }

    void writeRules_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("result");

        // The limit applies to the whole line: 10 bytes of key, 1 for "=" and 65524 of value make
        // 65535, which is MAX_LINE. One more byte is refused rather than cut, since the reader
        // would drop it.
        const QByteArray key10("ABCDEFGHIJ");
        QTest::newRow("longest line") << QByteArray("A") << key10 << QByteArray(65524, 'x') << 0;
        QTest::newRow("one byte too long")
            << QByteArray("A") << key10 << QByteArray(65525, 'x') << 1;
        // Written as it stands, this value would be read back as "pw" followed by a section B with
        // a key of its own. The two rows below hold the other bytes that end a line.
        QTest::newRow("line feed in value")
            << QByteArray("A") << QByteArray("K") << QByteArray("pw\n[B]\nK=forged") << 1;
        QTest::newRow("carriage return in value")
            << QByteArray("A") << QByteArray("K") << QByteArray("a\rb") << 1;
        // The literal is split because "b" is a hex digit: in one piece, the escape would take it
        // in as part of the number.
        QTest::newRow("0x1A in value") << QByteArray("A") << QByteArray("K")
                                       << QByteArray("a\x1a"
                                                     "b")
                                       << 1;
        // "K=1" with value "v" would give the line "K=1=v", which reads back as key K with value
        // "1=v".
        QTest::newRow("key not an identifier")
            << QByteArray("A") << QByteArray("K=1") << QByteArray("v") << 1;
        QTest::newRow("section not an identifier")
            << QByteArray("A]\n[B") << QByteArray("K") << QByteArray("v") << 1;
        QTest::newRow("blanks and = kept in value")
            << QByteArray("A") << QByteArray("K") << QByteArray("a = b  ") << 0;
    }
    void writeRules()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(int, result);

        const QByteArray original("[A]\nK=old\n");
        writeRaw(file, original);
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QCOMPARE(IniFile::writeData(&fi, section.constData(), key.constData(), value.constData()),
                 result);
        // A refused value does not spoil the fileinfo: close still succeeds, having nothing to
        // save.
        QCOMPARE(IniFile::close(&fi), 0);

        if (result != 0) {
            // Refused: nothing changed, so nothing was written.
            QCOMPARE(readRaw(file), original);
            QVERIFY(!exists(backup));
            return;
        }
        // Opened again so that the value compared comes from the disk and not from memory.
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QByteArray read;
        QCOMPARE(readValue(&fi, section.constData(), key.constData(), &read), 0);
        QCOMPARE(read, value);
        QCOMPARE(IniFile::close(&fi), 0);
    }

    void readCapacity_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("result");

        // Capacity counts the bytes of the value without the terminating null: "12345" fits into 5
        // but not into 4, and an empty value fits into 0.
        QTest::newRow("fits exactly") << QByteArray("12345") << 5 << 0;
        QTest::newRow("one byte short") << QByteArray("12345") << 4 << 1;
        QTest::newRow("empty in no room") << QByteArray("") << 0 << 0;
    }
    void readCapacity()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, capacity);
        QFETCH(int, result);

        writeRaw(file, "[A]\nK=" + stored + "\n");
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        // The "#" filling makes any write visible, and the 8 spare bytes leave room for the
        // terminating null and show writes past the capacity.
        std::vector<char> buffer(size_t(capacity) + 8, '#');
        int length = capacity;
        QCOMPARE(IniFile::readData(&fi, "A", "K", buffer.data(), &length), result);
        if (result == 0) {
            QCOMPARE(length, stored.size());
            // Built without a length, so it stops at the first null byte: this holds only if
            // readData terminated the value.
            QCOMPARE(QByteArray(buffer.data()), stored);
        } else {
            // A value that does not fit leaves buffer and length alone.
            QCOMPARE(length, capacity);
            QCOMPARE(QByteArray(buffer.data(), int(buffer.size())),
                     QByteArray(int(buffer.size()), '#'));
        }
        QCOMPARE(IniFile::close(&fi), 0);
    }

    // The backup always holds the version before the last save; a close
    // without changes touches neither file.
    void keepsPreviousVersion()
    {
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::create(file.c_str(), &fi), 0);
        QCOMPARE(IniFile::writeData(&fi, "A", "X", "1"), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        QCOMPARE(readRaw(file), QByteArray("[A]\nX=1\n\n"));
        // The first save has no earlier version to keep, so it makes no backup.
        QVERIFY(!exists(backup));

        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QCOMPARE(IniFile::writeData(&fi, "A", "X", "2"), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        QCOMPARE(readRaw(file), QByteArray("[A]\nX=2\n\n"));
        QCOMPARE(readRaw(backup), QByteArray("[A]\nX=1\n\n"));

        // Third round, reading only. A save here would push X=2 into the backup and lose X=1.
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QByteArray value;
        QCOMPARE(readValue(&fi, "A", "X", &value), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        QCOMPARE(readRaw(file), QByteArray("[A]\nX=2\n\n"));
        QCOMPARE(readRaw(backup), QByteArray("[A]\nX=1\n\n"));
        QVERIFY(leftovers().isEmpty());
    }

    void unchangedContentIsNotSavedAgain_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<bool>("saved");

        // Exactly what a save writes for this content, including the blank line after the section.
        // Without that blank line the same values count as another form and are saved.
        const QByteArray own("[A]\nX=1\n\n");
        QTest::newRow("same values, same mode") << own << 0644 << false;
        // Only a save gives the file the mode its content asks for.
        QTest::newRow("same values, other mode") << own << 0666 << true;
        // The loader drops what it cannot read; the save writes the file's own form.
        QTest::newRow("same values, other form") << QByteArray("[A]\nX=1\n") << 0644 << true;
        QTest::newRow("same values, a comment")
            << QByteArray("# note\n[A]\nX=1\n\n") << 0644 << true;
    }
    // Values written back as they are do not replace the file, nor its backup.
    void unchangedContentIsNotSavedAgain()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, modeBefore);
        QFETCH(bool, saved);

        writeRaw(file, before);
        // Set explicitly, because the mode of a newly created file depends on the umask.
        QCOMPARE(::chmod(file.c_str(), mode_t(modeBefore)), 0);
        struct stat st;
        QCOMPARE(::stat(file.c_str(), &st), 0);
        // A save renames a new file into place, so the inode number changes even if the bytes are
        // the same; content alone could not show whether a save took place.
        const ino_t inode = st.st_ino;

        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QCOMPARE(IniFile::writeData(&fi, "A", "X", "1"), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        QCOMPARE(::stat(file.c_str(), &st), 0);
        QCOMPARE(st.st_ino != inode, saved);
        QCOMPARE(exists(backup), saved);
        QCOMPARE(readRaw(file), saved ? QByteArray("[A]\nX=1\n\n") : before);
        // A save without a mode given to open results in 0644, which narrows the 0666 of the
        // second row.
        QCOMPARE(modeOf(file), saved ? mode_t(0644) : mode_t(modeBefore));
        QVERIFY(leftovers().isEmpty());
    }

    // With umask 077 a plain creation with 0644 would end up as 0600, and with umask 0 a careless
    // one as 0666; these rows catch both directions.
    void fileModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mask");

        QTest::newRow("settings, open umask") << 0644 << 0;
        QTest::newRow("settings, strict umask") << 0644 << 077;
        QTest::newRow("credentials, open umask") << 0600 << 0;
    }
    // Modes are exactly what the caller asks for, whatever the umask, for the
    // created file, the rewritten one and its backup.
    void fileModes()
    {
        QFETCH(int, mode);
        QFETCH(int, mask);

        UmaskGuard guard{mode_t(mask)};
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::create(file.c_str(), &fi, mode_t(mode)), 0);
        QCOMPARE(IniFile::writeData(&fi, "A", "X", "1"), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        QCOMPARE(modeOf(file), mode_t(mode));
        // The mode is passed again on open: the save applies what this call asks for to the new
        // file.
        QCOMPARE(IniFile::open(file.c_str(), &fi, mode_t(mode)), 0);
        QCOMPARE(IniFile::writeData(&fi, "A", "X", "2"), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        QCOMPARE(modeOf(file), mode_t(mode));
        QCOMPARE(modeOf(backup), mode_t(mode));
        // umask() returns the mask in force before the call, so this checks that the saves left
        // the process-wide mask as it was.
        QCOMPARE(::umask(mode_t(mask)), mode_t(mask));
    }

    // "closed" false means the fileinfo is given up without close, which must discard the changes
    // instead of saving them.
    void createWritesOnlyOnSave_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<missing>": no file before
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QByteArray>("after");

        const QByteArray missing("<missing>");
        const QByteArray old("[A]\nX=old\n");
        QTest::newRow("saved on close") << missing << true << true << QByteArray("[A]\nX=1\n\n");
        QTest::newRow("dropped before close") << missing << true << false << missing;
        QTest::newRow("nothing written") << missing << false << true << missing;
        QTest::newRow("existing file until the save") << old << true << false << old;
        QTest::newRow("existing file replaced on close")
            << old << true << true << QByteArray("[A]\nX=1\n\n");
    }
    // A new record touches the disk only in its one atomic save, so a crash
    // or a full disk never leaves an empty file (or an empty backup) behind.
    void createWritesOnlyOnSave()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, written);
        QFETCH(bool, closed);
        QFETCH(QByteArray, after);

        const bool existed = before != "<missing>";
        if (existed)
            writeRaw(file, before);
        {
            // Its own scope, so that a fileinfo that was not closed is gone before the files are
            // looked at.
            IniFile::fileinfo fi;
            QCOMPARE(IniFile::create(file.c_str(), &fi), 0);
            // create succeeds without touching the disk: no file appears, and an existing one
            // keeps its content.
            QCOMPARE(readRaw(file), before);
            if (written)
                QCOMPARE(IniFile::writeData(&fi, "A", "X", "1"), 0);
            if (closed)
                QCOMPARE(IniFile::close(&fi), 0);
        }
        QCOMPARE(readRaw(file), after);
        // A backup exists only where there was an earlier file and the save took place; it then
        // holds that file's content.
        QCOMPARE(readRaw(backup), existed && closed ? before : QByteArray("<missing>"));
        QVERIFY(leftovers().isEmpty());
    }

    // Loading and reading take time linear in the keys of a section: 20,000
    // keys take a few milliseconds; a loader that looks every key up by
    // scanning the section needs minutes.
    void manyKeysLoadInLinearTime()
    {
        const int count = 20000;
        QByteArray content("[A]\n");
        for (int i = 0; i < count; ++i)
            content += "KEY" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\n";
        // KEY1 is in both sections: looking it up in A must give 7, not the "b" of B.
        content += "[B]\nKEY1=b\n";
        writeRaw(file, content);

        QElapsedTimer timer;
        timer.start();
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        for (int i = 0; i < count; i += 1) {
            // 31 bytes of capacity plus one for the terminating null; the longest value, 139993,
            // has six digits.
            char value[32];
            int length = int(sizeof value) - 1;
            const QByteArray key = "KEY" + QByteArray::number(i);
            QCOMPARE(IniFile::readData(&fi, "A", key.constData(), value, &length), 0);
            QCOMPARE(QByteArray(value, length), QByteArray::number(i * 7));
        }
        // Replaces the last of the 20,000 keys where it stands; NEW then goes behind it, still
        // ahead of [B], as the saved text shows.
        QCOMPARE(IniFile::writeData(&fi, "A", "KEY19999", "last"), 0);
        QCOMPARE(IniFile::writeData(&fi, "A", "NEW", "n"), 0);
        QCOMPARE(IniFile::close(&fi), 0);
        // The limit is far above the expected milliseconds, so a slow machine passes while a
        // quadratic loader does not.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));

        const QByteArray saved = readRaw(file);
        QVERIFY(saved.contains("\nKEY19998=139986\nKEY19999=last\nNEW=n\n\n[B]\nKEY1=b\n"));
    }

    void interruptedSave_data()
    {
        QTest::addColumn<bool>("processDies");
        QTest::newRow("rename fails") << false;
        QTest::newRow("process ends") << true;
    }
    // The save is broken after the new version has been written in full: the
    // file keeps its previous content and a failed save is reported.
    void interruptedSave()
    {
        QFETCH(bool, processDies);

        const QByteArray original("[A]\nX=1\n\n");
        writeRaw(file, original);
        const QByteArray next("[A]\nX=2\n\n");

        if (processDies) {
            // Armed before the fork so that the child inherits the fault; the parent disarms its
            // own copy straight after.
            FaultyRename::arm(FaultyRename::Fault::Exit);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Plain conditions instead of Qt Test checks: a failed check would return into the
                // test run and continue it in the child.
                IniFile::fileinfo fi;
                if (IniFile::open(file.c_str(), &fi) == 0 &&
                    IniFile::writeData(&fi, "A", "X", "2") == 0)
                    IniFile::close(&fi);
                ::_exit(3); // the save was not interrupted
            }
            FaultyRename::arm(FaultyRename::Fault::None);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            // 0 comes from the exit forced at the rename. 3 would mean that the child got past its
            // close, or that open or writeData failed.
            QCOMPARE(WEXITSTATUS(status), 0);
            const QStringList temps = leftovers();
            QCOMPARE(temps.size(), 1);
            // The temporary file is already complete when the rename is due, so a reader finds
            // either the old or the new version under the real name, not a part of one.
            QCOMPARE(readRaw(dir->filePath(temps.first()).toStdString()), next);
            // The next start removes what the killed save left, and nothing else.
            writeRaw(dir->filePath("notes.tmp").toStdString(), "kept");
            // The result is the number of files removed. "notes.tmp" ends in ".tmp" but is not
            // named like a save's temporary file, so it must survive.
            QCOMPARE(IniFile::removeStaleTemporaries(dir->path().toStdString()), 1);
            QVERIFY(leftovers().isEmpty());
            QVERIFY(QFile::exists(dir->filePath("notes.tmp")));
            QVERIFY(QFile::exists(QString::fromStdString(file)));
        } else {
            FaultyRename::arm(FaultyRename::Fault::Fail);
            IniFile::fileinfo fi;
            QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
            QCOMPARE(IniFile::writeData(&fi, "A", "X", "2"), 0);
            // writeData succeeded because it changes memory only; the failed rename comes to light
            // here, and close is the one call that can report it.
            QCOMPARE(IniFile::close(&fi), 1);
            // The file handed to the rename held the full new version; unlike after a killed
            // process, the failed save then removes it itself.
            QCOMPARE(FaultyRename::lastSource(), next);
            QVERIFY(leftovers().isEmpty());
        }

        // From here on both rows expect the same: the old bytes are in place, and they open and
        // read as before.
        QCOMPARE(readRaw(file), original);
        IniFile::fileinfo fi;
        QCOMPARE(IniFile::open(file.c_str(), &fi), 0);
        QByteArray value;
        QCOMPARE(readValue(&fi, "A", "X", &value), 0);
        QCOMPARE(value, QByteArray("1"));
        QCOMPARE(IniFile::close(&fi), 0);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
