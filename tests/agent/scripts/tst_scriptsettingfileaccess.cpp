// The script settings store: numbering and running order, what a write
// keeps, refused values, owner-only files and the decrypted credentials.

#include "CommonDirUtils.h"
#include "CryptCodec.h"
#include "ScriptSettingFileAccess.h"
#include "ScriptSettingFileAccessError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {
// A key of the tests' own and the fixture values encrypted with it
// (AES-256-ECB, PKCS#7, Base64).
const char *const kTestKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// Exercises the store that keeps each script setting in a numbered INI file, running against a
// temporary root directory. init() empties the ini directory and restores the built-in key before
// each test, so numbering starts again at 1. Tests create settings through the store with
// sample(), or place files behind its back with handWritten() and writeFile(), then compare what
// the store returns with the bytes and modes on disk. The encrypted constants serve as credentials
// in both kinds of setting and become readable once the matching key has been loaded.
const QByteArray kAdminEncrypted = "0LuXBPAna+mtmb2ua/fDeA==";  // "admin"
const QByteArray kUmlautEncrypted = "FLMGozhEbJdj/G9YcJJGXQ=="; // "pässwörd"
const QByteArray kRootEncrypted = "PhXQqeFL8YwUH++fon7DUw==";   // "root"
const QByteArray kSecretEncrypted = "chpR6/gmg8WPVM0rE/1KHE=="; // "s3cret!"

QString iniPath(const QString &name)
{
    return QString::fromStdString(CommonDirUtils::instance()->getIniDir()) + QLatin1Char('/') +
           name;
}

// Asks the store itself for the path, so files planted by a test lie exactly where the store looks
// for them.
QString settingPath(int n)
{
    return QString::fromStdString(ScriptSettingFileAccess::filePath(n));
}

// A file that cannot be opened gives an empty array, the same as an empty file; tests that care
// about the difference use QFile::exists().
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY here returns from this helper alone: the test is marked as failed, but its
// remaining lines still run. The bytes reach the disk when the QFile is destroyed at the end.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Returns the permission bits without the file type, or 0 when the file cannot be examined, which
// no expected mode in these tests equals.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A complete settings file as written by hand, with one key left out.
QByteArray handWritten(int number, int priority, const char *omit = nullptr)
{
    // Several values are deliberately awkward: blanks around the name, a protocol outside the
    // enumeration, a host OS that is no number and an empty piece in the event list.
    // readsHandWrittenValues() states what each one turns into.
    const QList<QPair<QByteArray, QByteArray>> keys = {
        {"SCRIPT_NUM", QByteArray::number(number)},
        {"SCRIPT_NAME", "  hand made "},
        {"PROTOCOL", "7"},
        {"HOSTNAME", "host.example"},
        {"HOST_OS", "x2"},
        {"CHAR_SET", "EUC-JP"},
        {"GENERAL_USER_NAME", kRootEncrypted},
        {"GENERAL_USER_PASS", kSecretEncrypted},
        {"ADMIN_USER_NAME", kAdminEncrypted},
        {"ADMIN_USER_PASS", kUmlautEncrypted},
        {"MAX_RETRY", "3"},
        {"CONNECTION_TIMEOUT", "30"},
        {"SCRIPT_PATH", "down.usc"},
        {"SHUTDOWN_TIME", "120"},
        {"ENABLED_EXEC_SHUTDOWN", "1"},
        {"REGISTERED_EVENT_LIST", "1001,,1004"},
        {"PRIORITY", QByteArray::number(priority)},
    };
    QByteArray text = "[SCRIPT_SETTING]\n";
    for (const auto &key : keys) {
        // The comparison is by content, since key.first is a QByteArray. A null omit keeps every
        // key.
        if (!omit || key.first != omit)
            text += key.first + "=" + key.second + "\n";
    }
    return text;
}

// Leaves number, priority and the administrator's credentials unset; create() supplies the first
// two.
ScriptSetting sample(const QString &name)
{
    ScriptSetting s;
    s.setScriptName(name);
    s.setProtocol(ScriptSetting::ProtocolSSH2);
    s.setHostName(QStringLiteral("server1"));
    s.setHostOS(ScriptSetting::HostOSLinux);
    s.setCharSetName(QStringLiteral("UTF-8"));
    s.setEncryptedGeneralUserName(kRootEncrypted);
    s.setEncryptedGeneralUserPass(kSecretEncrypted);
    s.setScriptPath(QStringLiteral("linux.usc"));
    s.setShutdownTime(60);
    s.setEventListString(QStringLiteral("2001"));
    return s;
}
} // namespace

class TestScriptSettingFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void createTakesLowestFreeNumberAndLastPlace();
    void createFailsWhenAllNumbersAreTaken();
    void incompleteFileIsSkippedAndReused();
    void readsHandWrittenValues();
    void writeKeepsWhatItMust();
    void writeOfMissingSettingCreatesNothing();
    void swapPriorityExchangesExactlyTwo();
    void prioritySortedList();
    void removeDeletesFileAndBackup();
    void refusesUnstorableValues_data();
    void refusesUnstorableValues();
    void filesAreOwnerOnly();
    void credentialsDecryptWithKeySetting();
    void eventList_data();
    void eventList();
    void storedValuesOutOfRangeAreHeld_data();
    void storedValuesOutOfRangeAreHeld();

private:
    // Held by pointer because the directory is made in initTestCase(); it is removed again when
    // the test object is destroyed.
    std::unique_ptr<QTemporaryDir> root;
    // Constructed together with the test object, before initTestCase() sets VYX_ROOT. The tests
    // stay inside the temporary directory as long as the store does not fix its path on
    // construction.
    ScriptSettingFileAccess store;
};

// Runs once, before the first init(), so the variable is in place by the time these tests first
// ask for the ini directory.
void TestScriptSettingFileAccess::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxss-XXXXXX")));
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
}

void TestScriptSettingFileAccess::init()
{
    // Leftover files would shift the numbers that create() hands out. Backups and the key setting
    // file go as well.
    QDir dir(QString::fromStdString(CommonDirUtils::instance()->getIniDir()));
    for (const QString &name : dir.entryList(QDir::Files))
        QVERIFY(dir.remove(name));
    // The key is static and outlives a test, so the one loaded by
    // credentialsDecryptWithKeySetting() must not leak into the next.
    CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY;
}

void TestScriptSettingFileAccess::createTakesLowestFreeNumberAndLastPlace()
{
    ScriptSetting first = sample(QStringLiteral("a"));
    // create() returns the number and also writes number and priority back into the object passed
    // in, hence the non-const variable.
    QCOMPARE(store.create(first), 1);
    QCOMPARE(first.getScriptNum(), 1);
    QCOMPARE(first.getPriority(), 1);

    for (int expected = 2; expected <= 4; ++expected) {
        ScriptSetting s = sample(QStringLiteral("n%1").arg(expected));
        // Number and priority handed in are not used.
        s.setScriptNum(17);
        s.setPriority(99);
        QCOMPARE(store.create(s), expected);
    }
    // Priorities 1, 2, 3, 4; raise setting 2's so that max+1 is visible.
    ScriptSetting two = store.read(2);
    // Leaves priorities 1, 10 and 4 once setting 3 is removed. The next setting fills the gap at
    // number 3 but runs last, with 10 + 1 = 11.
    two.setPriority(10);
    store.write(two, true);
    QVERIFY(store.remove(3));

    ScriptSetting next = sample(QStringLiteral("again"));
    QCOMPARE(store.create(next), 3);
    QCOMPARE(next.getPriority(), 11);
    QCOMPARE(store.read(3).getScriptName(), QStringLiteral("again"));
    QCOMPARE(store.read(3).getPriority(), 11);
}

void TestScriptSettingFileAccess::createFailsWhenAllNumbersAreTaken()
{
    // Numbers run from 1 to 20. With all of them in use create() throws, and it must not go on to
    // a file 21.
    for (int n = 1; n <= 20; ++n) {
        ScriptSetting s = sample(QStringLiteral("s"));
        QCOMPARE(store.create(s), n);
    }
    ScriptSetting extra = sample(QStringLiteral("extra"));
    try {
        store.create(extra);
        QFAIL("create succeeded with 20 settings");
    } catch (const ScriptSettingFileAccessError &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("Script Setting File Access Error"));
    }
    QCOMPARE(store.readAll().size(), 20);
    QVERIFY(!QFile::exists(settingPath(21)));
}

void TestScriptSettingFileAccess::incompleteFileIsSkippedAndReused()
{
    writeFile(settingPath(1), handWritten(1, 5));
    // The priority 6 passed here never reaches the file, because its key is the one left out.
    writeFile(settingPath(2), handWritten(2, 6, "PRIORITY"));
    writeFile(settingPath(3), handWritten(3, 7));

    QCOMPARE(store.readAll().size(), 2);
    // A single read reports the incomplete file as an error, whereas readAll() above passes over
    // it.
    QVERIFY_EXCEPTION_THROWN(store.read(2), ScriptSettingFileAccessError);

    ScriptSetting s = sample(QStringLiteral("reuses two"));
    QCOMPARE(store.create(s), 2);
    // The highest readable priority is 7, from file 3, so the new setting gets 8.
    QCOMPARE(s.getPriority(), 8);
    const ScriptSetting stored = store.read(2);
    QCOMPARE(stored.getScriptName(), QStringLiteral("reuses two"));
    QCOMPARE(store.readAll().size(), 3);
}

void TestScriptSettingFileAccess::readsHandWrittenValues()
{
    // Stored number 9 in file 4: the setting reports what is stored.
    writeFile(settingPath(4), handWritten(9, 2));
    const ScriptSetting s = store.read(4);
    QCOMPARE(s.getScriptNum(), 9);
    // The INI store drops the blanks after "="; trailing ones stay.
    QCOMPARE(s.getScriptName(), QStringLiteral("hand made "));
    // Out of its enumeration: read as "none" (and logged), never kept as 7.
    QCOMPARE(int(s.getProtocol()), 0);
    QCOMPARE(int(s.getHostOS()), 0); // "x2" is no number
    QCOMPARE(s.getCharSetName(), QStringLiteral("EUC-JP"));
    QCOMPARE(s.getEncryptedAdminUserPass(), kUmlautEncrypted);
    QCOMPARE(s.getMaxRetry(), 3);
    QCOMPARE(s.getConnectionTimeout(), 30);
    QCOMPARE(s.getScriptPath(), QStringLiteral("down.usc"));
    QCOMPARE(s.getShutdownTime(), 120);
    QCOMPARE(s.getEnabledExecShutdown(), 1);
    // An empty piece is no event: left out.
    QCOMPARE(s.getEventListString(), QStringLiteral("1001,1004"));
    QCOMPARE(s.getPriority(), 2);
    // Both replacements are numbers, but outside the accepted values: a host OS of -1 and a switch
    // of 2 are read as 0, while the 1 in file 4 was kept.
    writeFile(settingPath(6), handWritten(6, 3)
                                  .replace("HOST_OS=x2", "HOST_OS=-1")
                                  .replace("ENABLED_EXEC_SHUTDOWN=1", "ENABLED_EXEC_SHUTDOWN=2"));
    QCOMPARE(int(store.read(6).getHostOS()), 0);
    QCOMPARE(store.read(6).getEnabledExecShutdown(), 0);

    // A stored value longer than the read area fails the read.
    writeFile(settingPath(5), handWritten(5, 1).replace("host.example", QByteArray(4096, 'h')));
    QVERIFY_EXCEPTION_THROWN(store.read(5), ScriptSettingFileAccessError);
    // 4095 bytes is the longest value that can be read back; the 4096 above were one too many.
    writeFile(settingPath(5), handWritten(5, 1).replace("host.example", QByteArray(4095, 'h')));
    QCOMPARE(store.read(5).getHostName().size(), 4095);
}

void TestScriptSettingFileAccess::writeKeepsWhatItMust()
{
    ScriptSetting s = sample(QStringLiteral("orig"));
    s.setEventListString(QStringLiteral("1001,2001"));
    // Fills in number 1 and priority 1, so the copy made next addresses the same file.
    store.create(s);

    ScriptSetting change = s;
    change.setScriptName(QStringLiteral("renamed"));
    // A priority of 0 means "leave as stored": the file keeps 1 although the name changes.
    change.setPriority(0);
    change.setEventListString(QStringLiteral("3001"));
    // With true as second argument the stored event list wins over the one in the object, so
    // "1001,2001" survives and "3001" is ignored. The later call with false stores "3001".
    store.write(change, true);
    ScriptSetting stored = store.read(1);
    QCOMPARE(stored.getScriptName(), QStringLiteral("renamed"));
    QCOMPARE(stored.getPriority(), 1);
    QCOMPARE(stored.getEventListString(), QStringLiteral("1001,2001"));

    change.setPriority(4);
    store.write(change, false);
    stored = store.read(1);
    QCOMPARE(stored.getPriority(), 4);
    QCOMPARE(stored.getEventListString(), QStringLiteral("3001"));
    QVERIFY(contents(settingPath(1)).contains("VERSION=1.0.0\n"));
}

void TestScriptSettingFileAccess::writeOfMissingSettingCreatesNothing()
{
    ScriptSetting s = sample(QStringLiteral("ghost"));
    s.setScriptNum(6);
    // Writing is for existing settings; a valid but unused number is refused just like number 0
    // further down.
    QVERIFY_EXCEPTION_THROWN(store.write(s, false), ScriptSettingFileAccessError);
    QVERIFY(!QFile::exists(settingPath(6)));
    s.setScriptNum(0);
    QVERIFY_EXCEPTION_THROWN(store.write(s, false), ScriptSettingFileAccessError);
    // An empty directory also shows that the refused writes left no temporary or backup file
    // behind.
    QVERIFY(QDir(QString::fromStdString(CommonDirUtils::instance()->getIniDir()))
                .entryList(QDir::Files)
                .isEmpty());
}

void TestScriptSettingFileAccess::swapPriorityExchangesExactlyTwo()
{
    for (int n = 1; n <= 3; ++n) {
        ScriptSetting s = sample(QStringLiteral("s%1").arg(n));
        store.create(s);
    }
    // Gives a file's lines without the priority, so that everything else can be compared before
    // and after the swap.
    auto withoutPriority = [](int n) {
        QList<QByteArray> lines = contents(settingPath(n)).split('\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QByteArray &l) { return l.startsWith("PRIORITY="); }),
                    lines.end());
        return lines;
    };
    const auto before1 = withoutPriority(1);
    const auto before3 = withoutPriority(3);
    // Taken as raw bytes, priority included: a setting not named in the swap must not be rewritten
    // in any way.
    const QByteArray untouched = contents(settingPath(2));

    store.swapPriority(1, 3);
    QCOMPARE(store.read(1).getPriority(), 3);
    QCOMPARE(store.read(3).getPriority(), 1);
    QCOMPARE(withoutPriority(1), before1);
    QCOMPARE(withoutPriority(3), before3);
    QCOMPARE(contents(settingPath(2)), untouched);

    // Setting 7 does not exist. Setting 1 still has priority 3 afterwards, so a failed swap must
    // not leave half of the exchange on disk.
    QVERIFY_EXCEPTION_THROWN(store.swapPriority(1, 7), ScriptSettingFileAccessError);
    QCOMPARE(store.read(1).getPriority(), 3);
}

void TestScriptSettingFileAccess::prioritySortedList()
{
    writeFile(settingPath(1), handWritten(1, 30));
    writeFile(settingPath(2), handWritten(2, 10));
    writeFile(settingPath(5), handWritten(5, 20));
    QList<int> order;
    for (const ScriptSetting &s : store.readPrioritySortedList())
        order << s.getScriptNum();
    // Ascending priority 10, 20, 30 belongs to settings 2, 5 and 1, while readAll() below goes by
    // number.
    QCOMPARE(order, (QList<int>{2, 5, 1}));
    order.clear();
    for (const ScriptSetting &s : store.readAll())
        order << s.getScriptNum();
    QCOMPARE(order, (QList<int>{1, 2, 5}));
}

void TestScriptSettingFileAccess::removeDeletesFileAndBackup()
{
    ScriptSetting s = sample(QStringLiteral("x"));
    store.create(s);
    // A change saved over the first version leaves it as the backup.
    s.setHostName(QStringLiteral("server2"));
    store.write(s, false);
    QVERIFY(QFile::exists(settingPath(1) + QStringLiteral(".back")));
    QVERIFY(store.remove(1));
    QVERIFY(!QFile::exists(settingPath(1)));
    QVERIFY(!QFile::exists(settingPath(1) + QStringLiteral(".back")));
    // Removing a setting that is already gone is reported by the return value, not by an
    // exception.
    QVERIFY(!store.remove(1));
}

void TestScriptSettingFileAccess::refusesUnstorableValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Written unchecked, the text after the line feed would become a key line of its own and
    // replace the script path.
    QTest::newRow("LF in name forging a key") << "name"
                                              << "evil\nSCRIPT_PATH=/etc/passwd";
    QTest::newRow("CR in host") << "host"
                                << "h\rx";
    // The NUL is appended as a QChar because a plain C string would end at it.
    QTest::newRow("NUL in script path") << "path" << QStringLiteral("a.usc") + QChar(0) + "b";
    QTest::newRow("end-of-file byte in events") << "events"
                                                << "1001\x1a";
    // One character past the 4095 that a read accepts; stored, it would make the whole setting
    // unreadable.
    QTest::newRow("longer than the read area") << "name" << QString(4096, QLatin1Char('n'));
}

void TestScriptSettingFileAccess::refusesUnstorableValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    ScriptSetting good = sample(QStringLiteral("good"));
    store.create(good);
    const QByteArray before = contents(settingPath(1));

    // The copy carries number 1, so write() aims at the good setting's file, which must keep its
    // bytes.
    ScriptSetting bad = good;
    if (field == QLatin1String("name"))
        bad.setScriptName(value);
    else if (field == QLatin1String("host"))
        bad.setHostName(value);
    else if (field == QLatin1String("path"))
        bad.setScriptPath(value);
    else
        bad.setEventListString(value);

    QVERIFY_EXCEPTION_THROWN(store.write(bad, false), ScriptSettingFileAccessError);
    QCOMPARE(contents(settingPath(1)), before);
    QVERIFY_EXCEPTION_THROWN(store.create(bad), ScriptSettingFileAccessError);
    QVERIFY(!QFile::exists(settingPath(2)));
    // A successful create() would have stored 2 here; after a refusal the caller's object keeps
    // its old number.
    QCOMPARE(bad.getScriptNum(), 1);
}

void TestScriptSettingFileAccess::filesAreOwnerOnly()
{
    ScriptSetting s = sample(QStringLiteral("modes"));
    store.create(s);
    QCOMPARE(modeOf(settingPath(1)), mode_t(0600));

    // A file from an older installation, readable by all, is tightened by
    // the next write, and its backup is owner-only as well.
    writeFile(settingPath(2), handWritten(2, 2));
    // Set explicitly, since the mode of a newly made file depends on the umask of the process.
    QVERIFY(::chmod(QFile::encodeName(settingPath(2)).constData(), 0644) == 0);
    ScriptSetting two = store.read(2);
    store.write(two, false);
    QCOMPARE(modeOf(settingPath(2)), mode_t(0600));
    QCOMPARE(modeOf(settingPath(2) + QStringLiteral(".back")), mode_t(0600));
}

void TestScriptSettingFileAccess::credentialsDecryptWithKeySetting()
{
    writeFile(iniPath(QStringLiteral("CryptSettings.ini")),
              QByteArray("[CRYPT]\nENCRYPT_KEY=") + kTestKey + "\n");
    // The key file has to be written first; from here on the getters decrypt with the test key.
    QVERIFY(CryptCodec::loadKeySetting());
    writeFile(settingPath(1), handWritten(1, 1));
    const ScriptSetting s = store.read(1);
    QCOMPARE(s.getGeneralUserName(), QStringLiteral("root"));
    QCOMPARE(s.getGeneralUserPass(), QStringLiteral("s3cret!"));
    QCOMPARE(s.getAdminUserName(), QStringLiteral("admin"));
    QCOMPARE(s.getAdminUserPass(), QString::fromUtf8("pässwörd"));

    // A setting without credentials gives an empty string instead of an error.
    ScriptSetting empty;
    QCOMPARE(empty.getGeneralUserPass(), QString());

    // The built-in key does not open values made with another key.
    CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY;
    // The same object now gives another result, so decryption happens at each call of the getter,
    // with the key in force at that moment, and not when the file is read.
    QVERIFY(s.getAdminUserName() != QStringLiteral("admin"));
}

void TestScriptSettingFileAccess::eventList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    // Empty text counts as one empty piece, and a piece that is no number becomes 0. The list
    // therefore has as many entries as the text has pieces, unlike the event text read from a
    // file, where empty pieces are dropped.
    QTest::newRow("empty") << "" << QList<int>{0};
    QTest::newRow("two") << "1001,2001" << QList<int>{1001, 2001};
    QTest::newRow("empty piece") << "1001,,1004" << QList<int>{1001, 0, 1004};
    QTest::newRow("not a number") << "abc,3001" << QList<int>{0, 3001};
}

void TestScriptSettingFileAccess::eventList()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    ScriptSetting s;
    s.setEventListString(text);
    QCOMPARE(s.getEventList(), ids);
}

// A hand-edited number past what the console offers is read as the nearest
// bound; an event list keeps only the distinct ids of events.
void TestScriptSettingFileAccess::storedValuesOutOfRangeAreHeld_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");
    // The rows show the bounds: retries 0 to 9, a connection time-out of at most 120, and an
    // execution time from 0 to 36000.
    QTest::newRow("retry -1") << QByteArray("MAX_RETRY") << QByteArray("-1") << "0";
    QTest::newRow("retry 10") << QByteArray("MAX_RETRY") << QByteArray("10") << "9";
    QTest::newRow("time-out 2^31-1")
        << QByteArray("CONNECTION_TIMEOUT") << QByteArray("2147483647") << "120";
    QTest::newRow("exec time -1") << QByteArray("SHUTDOWN_TIME") << QByteArray("-1") << "0";
    QTest::newRow("exec time 36001")
        << QByteArray("SHUTDOWN_TIME") << QByteArray("36001") << "36000";
    // 99999 and -1 are dropped and the second 2001 is merged with the first, leaving two ids in
    // their original order.
    QTest::newRow("events: no event, repeats")
        << QByteArray("REGISTERED_EVENT_LIST") << QByteArray("99999,2001,2001,-1,3026")
        << "2001,3026";
}

void TestScriptSettingFileAccess::storedValuesOutOfRangeAreHeld()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);
    QByteArray text = handWritten(1, 1);
    // Searching with the preceding line feed finds the key at the start of a line; adding 1 then
    // steps over that line feed. The section header comes first, so each key has one before it.
    const int start = text.indexOf("\n" + key + "=") + 1;
    const int end = text.indexOf('\n', start);
    // Replaces the line up to, but not including, its line feed, which keeps the next key on its
    // own line.
    text.replace(start, end - start, key + "=" + stored);
    writeFile(settingPath(1), text);
    // Must be announced before the read. It also makes the test fail if no such warning appears,
    // so the change of value has to be logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^script1\\.ini: .* read as"));
    const ScriptSetting s = store.read(1);
    // The row's key selects the getter; anything but the three numeric keys falls through to the
    // event list.
    const QString got = key == "MAX_RETRY"            ? QString::number(s.getMaxRetry())
                        : key == "CONNECTION_TIMEOUT" ? QString::number(s.getConnectionTimeout())
                        : key == "SHUTDOWN_TIME"      ? QString::number(s.getShutdownTime())
                                                      : s.getEventListString();
    QCOMPARE(got, read);
}

QTEST_GUILESS_MAIN(TestScriptSettingFileAccess)
#include "tst_scriptsettingfileaccess.moc"
