/*
 * Checks the log of account changes by writing entries and then looking at the file itself and at
 * the reply text that read extends. init gives each test run a fresh temporary directory through
 * VYX_ROOT, so no entry carries over. Replies go through parseEntries, which splits them into
 * fields with Parse, so most checks compare an entry's kind and subject and not raw text.
 */
#include "CommonDirUtils.h"
#include "MessageGrammar.h"
#include "UserAccessLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {
QByteArray fileContent(const UserAccessLog &log)
{
    // A file that can't be opened gives a text that matches no expected line, which tells it apart
    // from an empty file.
    QFile file(QString::fromStdString(log.filePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const std::string &path)
{
    // lstat looks at a link itself and not at its target. A failure gives mode_t(-1), which no
    // mode masked with 07777 can equal.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

struct Entry
{
    // In milliseconds, the scale of GetNowTime.
    long long time;
    long long kind;
    std::string subject;
};

// The entries as the console reads the log reply: groups of a time, a number
// and a text, one after another.
std::vector<Entry> parseEntries(const std::string &reply)
{
    std::vector<Entry> entries;
    // Parse gets a writable cursor into the text, so the reply is copied. The zero byte added here
    // is what ends the loop.
    std::vector<char> text(reply.begin(), reply.end());
    text.push_back('\0');
    // Reused for every group: out starts again at its beginning, and Entry keeps its own copy of
    // the text.
    std::vector<char> area(reply.size() + 1);
    char *cursor = text.data();
    while (*cursor) {
        parameter values[4];
        char *out = area.data();
        // One unreadable group discards the entries found so far. The single entry returned has -1
        // for time and kind, and its text shows where reading stopped.
        if (Parse(&cursor, "{%t,%n,%s}", values, &out) != 0)
            return {{-1, -1, "<unreadable at " + std::string(cursor) + ">"}};
        entries.push_back({values[0].value.number, values[1].value.number, values[2].value.text});
    }
    return entries;
}

std::time_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // With -1, mktime works out by itself whether daylight saving time applies to the date; a
    // fixed 0 could shift a summer time by an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}
} // namespace

class TestUserAccessLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entryLineFormat_data();
    void entryLineFormat();
    void dateTimeForm_data();
    void dateTimeForm();
    void userIdReadsBackUnchanged_data();
    void userIdReadsBackUnchanged();
    void entriesFollowInWrittenOrder();
    void missingFileReadsEmpty();
    void unknownKindWritesNothing();
    void fileModeWithoutTouchingUmask();
    void linkUnderLogNameIsNotFollowed();
    void oldestLinesDroppedPastBound();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestUserAccessLog::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void TestUserAccessLog::cleanup()
{
    // Destroying the QTemporaryDir deletes the directory and the log in it.
    root.reset();
}

void TestUserAccessLog::entryLineFormat_data()
{
    QTest::addColumn<bool>("atSecondStart");
    QTest::newRow("any moment") << false;
    // time() reads a coarser clock, still in the last second for a few
    // milliseconds after the agent's clock has left it.
    QTest::newRow("first millisecond of a second") << true;
}

void TestUserAccessLog::entryLineFormat()
{
    QFETCH(bool, atSecondStart);
    UserAccessLog log;
    // Spins until the clock enters a new second, so the entry is written right after the change.
    if (atSecondStart)
        while (GetNowTime() % 1000 != 0) {
        }
    // Rounded down because the entry carries full seconds: one written at 5250 ms reads as 5000,
    // which is below the unrounded start time.
    const long long before = GetNowTime() / 1000 * 1000;
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_ADDED, "Bob"), 0);
    const long long after = GetNowTime();

    const QByteArray line = fileContent(log);
    QVERIFY2(QRegularExpression(
                 "^\\{\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.000,0,\"\\[Bob\\]\"\\}\n$")
                 .match(QString::fromUtf8(line))
                 .hasMatch(),
             line.constData());
    const std::vector<Entry> entries = parseEntries(line.trimmed().toStdString());
    QCOMPARE(entries.size(), size_t(1));
    QVERIFY(entries[0].time >= before && entries[0].time <= after);
    QCOMPARE(entries[0].subject, std::string("[Bob]"));
}

void TestUserAccessLog::dateTimeForm_data()
{
    QTest::addColumn<qlonglong>("time");
    QTest::addColumn<QString>("text");
    // The expected texts are local time, so the instants are built from local time as well and the
    // rows hold in any time zone.
    QTest::newRow("morning") << qlonglong(localTime(2017, 3, 5, 9, 4, 2))
                             << "2017-03-05 09:04:02.000";
    QTest::newRow("year end") << qlonglong(localTime(2024, 12, 31, 23, 59, 59))
                              << "2024-12-31 23:59:59.000";
    QTest::newRow("midnight") << qlonglong(localTime(2030, 1, 1, 0, 0, 0))
                              << "2030-01-01 00:00:00.000";
}

void TestUserAccessLog::dateTimeForm()
{
    QFETCH(qlonglong, time);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(UserAccessLog::formatDateTime(std::time_t(time))), text);
}

void TestUserAccessLog::userIdReadsBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("userId");
    QTest::newRow("quote") << QByteArray("Bo\"b");
    QTest::newRow("backslash") << QByteArray("a\\b");
    // The id imitates a second entry. If its line feed reached the file as it is, the rest would
    // read as an entry of its own.
    QTest::newRow("line feed") << QByteArray("x\n{2020-01-01 00:00:00.000,2,\"[y]\"}");
    QTest::newRow("controls") << QByteArray("t\tr\re\x1b z\x1a");
    QTest::newRow("braces") << QByteArray("{}[],");
    QTest::newRow("utf-8") << QByteArray("J\xc3\xbcrgen");
}

void TestUserAccessLog::userIdReadsBackUnchanged()
{
    QFETCH(QByteArray, userId);
    UserAccessLog log;
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_CHANGED, userId.toStdString()), 0);
    // The one line feed is the end of the entry, so a line feed in the id must have been stored in
    // another form.
    QCOMPARE(fileContent(log).count('\n'), 1);

    std::string reply;
    log.read(reply);
    const std::vector<Entry> entries = parseEntries(reply);
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].kind, 1LL);
    QCOMPARE(QByteArray::fromStdString(entries[0].subject), "[" + userId + "]");
}

void TestUserAccessLog::entriesFollowInWrittenOrder()
{
    UserAccessLog log;
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_CHANGED, "Bob"), 0);
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_DELETED, "Bob"), 0);

    // read appends to what the reply already holds, so the head must survive and is cut off before
    // the entries are parsed.
    std::string reply = "RES_GET_USER_PERMISSION_LOG{0}";
    log.read(reply);
    QVERIFY(reply.find('\n') == std::string::npos);
    const std::vector<Entry> entries =
        parseEntries(reply.substr(std::string("RES_GET_USER_PERMISSION_LOG{0}").size()));
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].kind, 1LL);
    QCOMPARE(entries[1].kind, 2LL);
    QCOMPARE(entries[1].subject, std::string("[Bob]"));
}

void TestUserAccessLog::missingFileReadsEmpty()
{
    UserAccessLog log;
    std::string reply = "RES_GET_USER_PERMISSION_LOG{0}";
    log.read(reply);
    QCOMPARE(reply, std::string("RES_GET_USER_PERMISSION_LOG{0}"));
    QVERIFY(!QFile::exists(QString::fromStdString(log.filePath())));
}

void TestUserAccessLog::unknownKindWritesNothing()
{
    UserAccessLog log;
    // The kinds run from 0 to 2; 3 and -1 are the nearest values outside. A refused entry must not
    // even create the file.
    QCOMPARE(log.write(3, "Bob"), -1);
    QCOMPARE(log.write(-1, "Bob"), -1);
    QVERIFY(!QFile::exists(QString::fromStdString(log.filePath())));
}

void TestUserAccessLog::fileModeWithoutTouchingUmask()
{
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t previous = ::umask(0);
    ::umask(previous);

    UserAccessLog log;
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_ADDED, "Bob"), 0);
    QCOMPARE(modeOf(log.filePath()), mode_t(0600));
    // umask returns the mask it replaces, which shows here that write left the process's mask
    // alone.
    QCOMPARE(::umask(previous), previous);

    // A file an older version left readable is narrowed at the next entry.
    QVERIFY(::chmod(log.filePath().c_str(), 0644) == 0);
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_DELETED, "Bob"), 0);
    QCOMPARE(modeOf(log.filePath()), mode_t(0600));
}

void TestUserAccessLog::linkUnderLogNameIsNotFollowed()
{
    UserAccessLog log;
    const QString target = root->filePath("victim");
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("keep\n");
    victim.close();
    // Mode 0604 differs from the 0600 of the log file, so a mode change made through the link
    // would show at the end.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadOther));
    QVERIFY(QFile::link(target, QString::fromStdString(log.filePath())));

    // The link goes out of the way and a file of our own takes the entry.
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_ADDED, "Bob"), 0);
    std::string reply;
    log.read(reply);
    QVERIFY(QString::fromStdString(reply).contains("[Bob]"));
    QVERIFY(!QFileInfo(QString::fromStdString(log.filePath())).isSymLink());
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("keep\n"));
    QCOMPARE(modeOf(target.toStdString()), mode_t(0604));
}

void TestUserAccessLog::oldestLinesDroppedPastBound()
{
    // A line with a three-digit user number takes 40 bytes, so about 50 lines fit, while the 200
    // entries come to nearly 8000 bytes.
    const long bound = 2000;
    UserAccessLog log(bound);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(log.write(UserAccessLog::ACCOUNT_ADDED, "user" + std::to_string(i)), 0);

    const QByteArray content = fileContent(log);
    QVERIFY2(content.size() <= bound, QByteArray::number(content.size()).constData());
    QVERIFY(content.endsWith("\"[user199]\"}\n"));
    QCOMPARE(modeOf(log.filePath()), mode_t(0600));

    std::string reply;
    log.read(reply);
    const std::vector<Entry> entries = parseEntries(reply);
    QVERIFY(entries.size() >= 10);
    // The entries left must be the newest ones without a gap: if 50 are left, the first is user150
    // and the last user199.
    for (size_t i = 0; i < entries.size(); ++i)
        QCOMPARE(entries[i].subject, "[user" + std::to_string(200 - entries.size() + i) + "]");

    // A single entry longer than the bound is still kept whole.
    const std::string huge(3000, 'h');
    // This entry alone exceeds the 2000 bytes, so all the older ones go and it stays as the only
    // one.
    QCOMPARE(log.write(UserAccessLog::ACCOUNT_CHANGED, huge), 0);
    std::string last;
    log.read(last);
    QCOMPARE(parseEntries(last).size(), size_t(1));
    QCOMPARE(parseEntries(last)[0].subject, "[" + huge + "]");
}

QTEST_GUILESS_MAIN(TestUserAccessLog)
#include "tst_useraccesslog.moc"
