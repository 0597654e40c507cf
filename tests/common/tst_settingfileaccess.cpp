/*
 * Checks how whole sections and single values of a settings file are read and written, by
 * comparing the exact bytes on disk, the exact text printed and the caller's map. Before each test
 * function init() makes a fresh root directory and derives the file and backup paths from it, and
 * cleanup() removes it again, so no test sees another's files. Error messages go to standard
 * output, so the tests redirect that descriptor into a temporary file while a call runs. Failing
 * saves are produced by arming a rename fault, which cleanup() disarms.
 */
#include "CommonDirUtils.h"
#include "FaultyRename.h"
#include "SettingFileAccess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Values = std::map<std::string, std::string>;
// Lets the map type be used as a column of a data-driven test.
Q_DECLARE_METATYPE(Values)

namespace {

const char *const NAME = "Test.ini";

// Collects what is printed to standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Text already buffered belongs to the time before the capture, so it is pushed out while
        // the descriptor still leads to the real output.
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        sink = std::tmpfile();
        ::dup2(fileno(sink), STDOUT_FILENO);
    }
    // Puts standard output back even when a failed check leaves the test function early.
    ~StdoutCapture() { text(); }
    // The first call ends the capture and restores standard output; later calls return the same
    // bytes again. What is printed after the first call is therefore not collected.
    QByteArray text()
    {
        if (sink) {
            // The stream's buffer must be emptied before the descriptor is switched back, or the
            // last captured text would land on the real output.
            std::fflush(stdout);
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
            // The duplicated descriptor shares its file position with the sink, so after the
            // writes the position is at the end and reading has to start over.
            std::rewind(sink);
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, sink)) > 0)
                captured.append(buffer, int(got));
            std::fclose(sink);
            sink = nullptr;
        }
        return captured;
    }

private:
    int saved = -1;
    FILE *sink = nullptr;
    QByteArray captured;
};

void writeRaw(const std::string &path, const QByteArray &bytes)
{
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker keeps a missing file apart from an empty one in a comparison.
QByteArray readRaw(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

class TestSettingFileAccess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *root = nullptr;
    std::string file;
    std::string backup;

private slots:
    void init()
    {
        root = new QTemporaryDir(QDir::tempPath() + "/vyxsfa-XXXXXX");
        QVERIFY(root->isValid());
        // Must be set before the settings directory is asked for, since the path is derived from
        // it.
        qputenv("VYX_ROOT", root->path().toLocal8Bit());
        file =
            CommonDirUtils::instance()->concatPath(CommonDirUtils::instance()->getIniDir(), NAME);
        // Stops the test if the directory did not follow the variable, before anything is written
        // outside the temporary root.
        QVERIFY(QString::fromStdString(file).startsWith(root->path()));
        backup = file + ".back";
    }
    void cleanup()
    {
        // Runs after a failed test as well, so an armed fault cannot spill over into the saves of
        // the next one.
        FaultyRename::arm(FaultyRename::Fault::None);
        qunsetenv("VYX_ROOT");
        delete root;
        root = nullptr;
    }

    void reportsExistence()
    {
        SettingFileAccess access;
        QCOMPARE(access.getFilePathName(NAME), file);
        {
            StdoutCapture out;
            // The result is a status and not a truth value: -1 for a missing file, 0 for one that
            // exists.
            QCOMPARE(access.isFileExists(NAME), -1);
            QCOMPARE(out.text(), QByteArray(" isFileExists : -1\n"));
        }
        writeRaw(file, "[S]\n");
        StdoutCapture out;
        QCOMPARE(access.isFileExists(NAME), 0);
        QCOMPARE(out.text(), QByteArray(" isFileExists : 0\n"));
    }

    // A missing file is created at once holding the defaults, in one save (no
    // empty file, no backup); the second call reads them from it.
    void defaultsForMissingFile()
    {
        SettingFileAccess access;
        const Values defaults{{"A", "1"}, {"B", "two"}};
        // The first round creates the file from the defaults; the second finds it there and must
        // leave the same bytes.
        for (int round = 0; round < 2; ++round) {
            Values values = defaults;
            StdoutCapture out;
            QVERIFY(access.readFileDataOrDefault(NAME, "S", &values));
            QCOMPARE(out.text(), QByteArray());
            QVERIFY(values == defaults);
            QCOMPARE(readRaw(file), QByteArray("[S]\nA=1\nB=two\n\n"));
        }
        QVERIFY(!exists(backup));
    }

    // Without defaults there is nothing to put in a missing file: none is made.
    void missingFileWithoutDefaults()
    {
        SettingFileAccess access;
        Values values{{"A", "1"}};
        // A missing file is no error for this call. It succeeds, and the key that could not be
        // found is taken out of the map.
        QVERIFY(access.readFileData(NAME, "S", &values));
        QVERIFY(values.empty());
        QVERIFY(!exists(file));
    }

    // A default the file cannot hold leaves no file at all, not a part of one.
    void unwritableDefaultCreatesNothing()
    {
        SettingFileAccess access;
        // A holds a valid value and B does not, so a file containing A alone would show a partial
        // save.
        Values values{{"A", "1"}, {"B", "line\nbreak"}};
        const Values defaults = values;
        StdoutCapture out;
        QVERIFY(access.readFileDataOrDefault(NAME, "S", &values));
        QVERIFY(values == defaults);
        QVERIFY(out.text().contains("defaults of Test.ini not saved"));
        QVERIFY(!exists(file));
    }

    // Both rows read the same file, in which Y exists only under [T]. A lookup in S must not find
    // it there: one call then keeps the default, the other drops the key and prints a further
    // line.
    void readsSection_data()
    {
        QTest::addColumn<bool>("keepDefaults");
        QTest::addColumn<Values>("expected");
        QTest::addColumn<QByteArray>("printed");

        QTest::newRow("or default") << true << Values{{"X", "1"}, {"Y", "dflt"}}
                                    << QByteArray("readFileData: Error 1 [Group : S, Key : Y]\n");
        QTest::newRow("missing keys removed")
            << false << Values{{"X", "1"}}
            << QByteArray("readFileData: Error 1 [Group : S, Key : Y]\ngroupname S  Y\n");
    }
    // Keys of the file that the map lacks are neither read nor touched; a
    // read never writes the file.
    void readsSection()
    {
        QFETCH(bool, keepDefaults);
        QFETCH(Values, expected);
        QFETCH(QByteArray, printed);

        // Has no blank line at its end, unlike the files saved in these tests, so rewriting it
        // would change the bytes compared below.
        const QByteArray content("[S]\nX=1\nZ=3\n[T]\nY=other\n");
        writeRaw(file, content);
        SettingFileAccess access;
        Values values{{"X", "dflt"}, {"Y", "dflt"}};
        StdoutCapture out;
        const bool ok = keepDefaults ? access.readFileDataOrDefault(NAME, "S", &values)
                                     : access.readFileData(NAME, "S", &values);
        // Taking the text first also ends the capture, so a failure reported by the checks after
        // it reaches the real output.
        QCOMPARE(out.text(), printed);
        QVERIFY(ok);
        QVERIFY(values == expected);
        QCOMPARE(readRaw(file), content);
        QVERIFY(!exists(backup));
    }

    // A missing file gets one section with every key in byte-wise order, in
    // one save; the next write keeps keys the map lacks and leaves the first
    // version as the backup.
    void writesSection()
    {
        SettingFileAccess access;
        // Upper-case letters come before lower-case ones in byte order, so C is written ahead of a
        // and b.
        QVERIFY(access.writeFileData(NAME, "S", Values{{"b", "2"}, {"a", "1"}, {"C", "3"}}));
        QCOMPARE(readRaw(file), QByteArray("[S]\nC=3\na=1\nb=2\n\n"));
        QVERIFY(!exists(backup)); // nothing came before

        QVERIFY(access.writeFileData(NAME, "S", Values{{"a", "9"}}));
        QCOMPARE(readRaw(file), QByteArray("[S]\nC=3\na=9\nb=2\n\n"));
        // The backup holds the version before the last write, here with a=1 while the file has
        // a=9.
        QCOMPARE(readRaw(backup), QByteArray("[S]\nC=3\na=1\nb=2\n\n"));

        Values values{{"C", ""}, {"a", ""}, {"b", ""}};
        QVERIFY(access.readFileDataOrDefault(NAME, "S", &values));
        QVERIFY(values == (Values{{"C", "3"}, {"a", "9"}, {"b", "2"}}));
    }

    void fileModes_data()
    {
        QTest::addColumn<bool>("credentials");
        QTest::addColumn<int>("mode");
        QTest::newRow("settings") << false << 0644;
        QTest::newRow("credentials") << true << 0600;
    }
    void fileModes()
    {
        QFETCH(bool, credentials);
        QFETCH(int, mode);

        SettingFileAccess access = credentials ? SettingFileAccess(0600) : SettingFileAccess();
        QVERIFY(access.writeFileData(NAME, "S", Values{{"K", "1"}}));
        // The second write is what produces a backup, so that the mode of both files can be
        // checked.
        QVERIFY(access.writeFileData(NAME, "S", Values{{"K", "2"}}));
        for (const std::string &path : {file, backup}) {
            struct stat st;
            QCOMPARE(::stat(path.c_str(), &st), 0);
            // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
            QCOMPARE(int(st.st_mode & 07777), mode);
        }
    }

    void brokenFileKept_data()
    {
        // The number selects the call in the switch of the test function; anything but 0 and 1
        // means write.
        QTest::addColumn<int>("operation");
        QTest::newRow("read or default") << 0;
        QTest::newRow("read") << 1;
        QTest::newRow("write") << 2;
    }
    // A file that exists but fails to load is reported and never replaced,
    // and the caller's map keeps its values.
    void brokenFileKept()
    {
        QFETCH(int, operation);

        // The key ahead of the first section header is what makes the load fail.
        const QByteArray content("K=before any section\n[S]\nK=1\n");
        writeRaw(file, content);
        SettingFileAccess access;
        const Values defaults{{"K", "default"}};
        Values values = defaults;
        StdoutCapture out;
        bool ok = true;
        switch (operation) {
        case 0:
            ok = access.readFileDataOrDefault(NAME, "S", &values);
            break;
        case 1:
            ok = access.readFileData(NAME, "S", &values);
            break;
        default:
            ok = access.writeFileData(NAME, "S", values);
        }
        QCOMPARE(out.text(), QByteArray("openFile: Open Error [1]\n"));
        QVERIFY(!ok);
        QVERIFY(values == defaults);
        QCOMPARE(readRaw(file), content);
        QVERIFY(!exists(backup));
    }

    // A refused key is reported by name only (its value may be a password),
    // the other keys are still saved, and the write reports failure.
    void refusedKey_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("printed");

        // Written out as it is, this value would add a second line, K=forged, to the section.
        QTest::newRow("line feed") << QByteArray("s3cret\nK=forged")
                                   << QByteArray("writeFileData: Error 1 [Group : S, Key : P]\n");
        QTest::newRow("too long") << QByteArray(65534, 's')
                                  << QByteArray("writeFileData: Error 1 [Group : S, Key : P]\n");
        // The explicit length of 11 is 6 characters, the NUL and 4 more. Without it the array
        // would end at the NUL and hold a harmless s3cret.
        QTest::newRow("embedded NUL")
            << QByteArray("s3cret\0tail", 11)
            << QByteArray("writeFileData: Error 1 [Group : S, Key : P]\n");
    }
    void refusedKey()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, printed);

        SettingFileAccess access;
        StdoutCapture out;
        // The refused key sits between two good ones in the map's order, so Z shows that writing
        // went on after the refusal.
        const bool ok = access.writeFileData(
            NAME, "S", Values{{"A", "1"}, {"P", value.toStdString()}, {"Z", "26"}});
        QCOMPARE(out.text(), printed);
        QVERIFY(!ok);
        QCOMPARE(readRaw(file), QByteArray("[S]\nA=1\nZ=26\n\n"));
    }

    // A save that breaks after the new version is written is reported, and the
    // file keeps its previous content.
    void failedSave()
    {
        SettingFileAccess access;
        QVERIFY(access.writeFileData(NAME, "S", Values{{"K", "1"}}));
        const QByteArray before = readRaw(file);

        FaultyRename::arm(FaultyRename::Fault::Fail);
        StdoutCapture out;
        QVERIFY(!access.writeFileData(NAME, "S", Values{{"K", "2"}}));
        QCOMPARE(out.text(), QByteArray("closeFile: Error [1]\n"));
        // The version that was to replace the file was complete, so the failure lies in the rename
        // and not in the writing.
        QCOMPARE(FaultyRename::lastSource(), QByteArray("[S]\nK=2\n\n"));
        QCOMPARE(readRaw(file), before);

        // Reading after the failed save must give the value on disk, not the one that was refused.
        Values values{{"K", ""}};
        QVERIFY(access.readFileDataOrDefault(NAME, "S", &values));
        QCOMPARE(values["K"], std::string("1"));
    }

    void singleValues()
    {
        // The value contains an equals sign and ends in a space: the line is split at its first
        // equals sign, and the space is kept.
        writeRaw(file, "[S]\nK=v=1 \n");
        SettingFileAccess access;
        IniFile::fileinfo fi;
        // Takes the full path, where the calls used so far take the bare file name. The handle is
        // then passed to each single-value call and has to be closed with closeFile().
        QCOMPARE(access.openFile(file, &fi), 0);
        std::string value = "unchanged";
        QVERIFY(access.readFileData(&fi, "S", "K", &value));
        QCOMPARE(value, std::string("v=1 "));
        {
            StdoutCapture out;
            std::string missing = "unchanged";
            QVERIFY(!access.readFileData(&fi, "S", "Q", &missing));
            // A key that is not found leaves the caller's string as it was.
            QCOMPARE(missing, std::string("unchanged"));
            QCOMPARE(out.text(), QByteArray("readFileData: Error 1 [Group : S, Key : Q]\n"));
        }
        QVERIFY(access.writeFileData(&fi, "S", "Q", "new"));
        QCOMPARE(access.closeFile(&fi), 0);
        // Compared after closeFile(), which completes the save. The line of K comes through
        // unchanged, with its trailing space.
        QCOMPARE(readRaw(file), QByteArray("[S]\nK=v=1 \nQ=new\n\n"));

        StdoutCapture out;
        // The handle was closed above, so closing it again is reported as an error.
        QCOMPARE(access.closeFile(&fi), 1);
        QCOMPARE(out.text(), QByteArray("closeFile: Error [1]\n"));
    }
};

QTEST_GUILESS_MAIN(TestSettingFileAccess)
#include "tst_settingfileaccess.moc"
