/*
 * Drives a UserAccessSetting store against real ini files and checks both its answers and the
 * bytes it leaves on disk. Most tests write a whole file with accountFile(), start a store with
 * initUserAccessSetting(), make a change or try a logon, then compare the file text or open a
 * second store on the same file. init() puts each test in a new temporary root before a store
 * exists, and cleanup() disarms the rename faults and removes the root. Tests that install an
 * IniFileWriter see saves fail later through the queue, and those that install an
 * AccountsFileWatch have the store take the watch's reads instead of looking at the file.
 */
#include "AccountsFileWatch.h"
#include "FaultyRename.h"
#include "IniFileWriter.h"
#include "IniFiles.h"
#include "StoredPassword.h"
#include "UserAccessSetting.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Record = UserAccessSetting::Record;

// Lower-case hex digest, the form the tests hand to verifyPassword(). setAccount() is given the
// plain password instead, so "bob-pw" is set as it stands and then checked as md5("bob-pw").
std::string md5(const QByteArray &password)
{
    return QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex().toStdString();
}

// Asks readIni() at every call and keeps nothing, so the text can be compared with an earlier copy
// after the store has acted.
QByteArray accountFileText()
{
    return readIni(USER_ACCESS_SETTING_FILE_NAME);
}

// The mask drops the file type bits, so a regular file's 0100600 becomes 0600. A failed stat gives
// mode_t(-1), which no masked mode can equal, so a missing file fails the comparison instead of
// passing by chance.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Holds just what the tests vary; accountFile() derives the other keys. In level, 0 is full
// access, 1 read-only and 2 custom, as the rows of accountRules_data() use them.
struct Account
{
    QByteArray id;
    QByteArray password; // as stored
    int level;
    // Selects ACCOUNT_TYPE=0 with MODIFIBLE_DATA=1; an ordinary account gets 1 and 0.
    bool builtIn;
};

// A whole account file in the layout the store writes: the accounts in the
// first slots, the rest free.
QByteArray accountFile(const QVector<Account> &accounts)
{
    // Tests compare this text with the saved file byte for byte, so the order of the keys, the
    // blank line after a group and the closing version group are part of the expectation. A change
    // in the layout the store writes must be repeated here.
    QByteArray text;
    for (int slot = 0; slot < UserAccessSetting::SLOT_COUNT; ++slot) {
        const bool valid = slot < accounts.size();
        // A free slot is written with level 0, ordinary type and empty texts. That is also what
        // the store has to leave behind in a slot it frees, as the delete test compares the two.
        // With three accounts, slots 0 to 2 get VALIDITY=1 and the rest 0.
        const Account a = valid ? accounts[slot] : Account{"", "", 0, false};
        text += "[USER_ACCESS_AUTH_" + QByteArray::number(slot) + "]\n";
        text += "ACCESS_AUTHORITY=" + QByteArray::number(a.level) + "\n";
        text += QByteArray("ACCOUNT_TYPE=") + (a.builtIn ? "0" : "1") + "\n";
        text += "CUSTOM_AUTHORITY_LIST=\n";
        text += "LIST_ID=0\n";
        text += QByteArray("MODIFIBLE_DATA=") + (a.builtIn ? "1" : "0") + "\n";
        text += "PASSWORD=" + a.password + "\n";
        text += "USER_ID=" + a.id + "\n";
        text += QByteArray("VALIDITY=") + (valid ? "1" : "0") + "\n\n";
    }
    text += "[USER_ACCESS_INFO]\nVERSION=1.0.0\n\n";
    return text;
}

// The unsalted digest as it can stand in a file, before a successful logon replaces it with the
// salted form.
QByteArray bare(const QByteArray &password)
{
    return QByteArray::fromStdString(md5(password));
}

// Tests address these rows by number: 0 is the built-in administrator, 1 a second account with
// full access, 2 a read-only one. Op can be deleted because Admin still has full access.
const QVector<Account> STANDARD = {{"Admin", bare("admin-pw"), 0, true},
                                   {"Op", bare("op-pw"), 0, false},
                                   {"Ro", bare("ro-pw"), 1, false}};
// Without the built-in row, Op is the one account with full access, which the last-administrator
// rules need. Every row also moves up by one, so finding Op in slot 0 proves that this file was
// read after STANDARD.
const QVector<Account> NO_BUILT_IN = {{"Op", bare("op-pw"), 0, false},
                                      {"Ro", bare("ro-pw"), 1, false}};

// Fills the slots after STANDARD with valid read-only accounts, User3 onwards, so that an add
// finds no free slot.
QVector<Account> fullStore()
{
    QVector<Account> accounts = STANDARD;
    for (int i = accounts.size(); i < UserAccessSetting::SLOT_COUNT; ++i)
        accounts.append({"User" + QByteArray::number(i), bare("pw"), 1, false});
    return accounts;
}

// Key-derivation rounds of the stores under test; one test checks the
// delivered count.
constexpr int FAST = 1000;
// Matches, for a FAST store, pbkdf2-sha256$1000$ followed by 32 hex digits of salt (16 bytes), a
// dollar sign and 64 digits of hash (32 bytes). Capture 1 is the round count.
const QRegularExpression SALTED("^pbkdf2-sha256\\$(\\d+)\\$[0-9a-f]{32}\\$[0-9a-f]{64}$");

// Everything written to standard output and to Qt's message handler while
// it lives.
class LogCapture
{
public:
    // Redirects descriptor 1 itself and not just the stdio stream, so direct writes to the
    // descriptor are caught as well.
    LogCapture()
    {
        // Text already buffered belongs to the time before the capture; without this flush it
        // would end up in the temporary file.
        std::fflush(stdout);
        m_file = std::tmpfile();
        // The duplicate must be taken before descriptor 1 is replaced, as it is the way back to
        // the real standard output.
        m_saved = ::dup(1);
        ::dup2(fileno(m_file), 1);
        // The message buffer is static and outlives a capture, so it still holds the messages of
        // the one before. For the same reason two captures must not be alive at once.
        messages().clear();
        m_previous = qInstallMessageHandler(collect);
    }
    // Gives standard output and the message handler back when a failed check leaves the test
    // early. After text() it has nothing left to do.
    ~LogCapture() { stop(); }

    // Ends the capture: what is printed afterwards is not recorded, and a second call returns the
    // same text. Standard output comes first and the Qt messages after it, so the order between
    // the two is lost.
    QByteArray text()
    {
        stop();
        return m_text;
    }

private:
    // A Qt message handler is a plain function with no pointer to an object, so the text it
    // gathers has to be reachable statically.
    static QByteArray &messages()
    {
        static QByteArray text;
        return text;
    }
    // Does not pass the message on, so the test's own handler sees nothing while a capture lives.
    // The type is dropped, hence text() cannot tell a warning from a debug message.
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        messages() += message.toUtf8() + '\n';
    }
    void stop()
    {
        // A null file marks a capture already stopped, so text() followed by the destructor
        // restores and closes just once.
        if (!m_file)
            return;
        // Must come before descriptor 1 is switched back, or output still in the stdio buffer
        // would go to the real standard output and be missing from the text.
        std::fflush(stdout);
        ::dup2(m_saved, 1);
        ::close(m_saved);
        qInstallMessageHandler(m_previous);
        // Descriptor 1 was a duplicate of this file's descriptor and shared its offset, which now
        // stands behind the last byte written. Reading without the rewind would find nothing.
        std::rewind(m_file);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            m_text.append(buffer, int(n));
        std::fclose(m_file);
        m_file = nullptr;
        // Added last and once; the guard at the top keeps a repeated stop from adding the messages
        // again.
        m_text += messages();
    }

    // Null once the capture has stopped.
    FILE *m_file = nullptr;
    int m_saved = -1;
    QtMessageHandler m_previous = nullptr;
    QByteArray m_text;
};
// Counts the warnings holding a text while it lives; the messages go on to
// the handler before it (the test's, which ignores what it was told to).
// Lives on the test's thread, and the last made goes first.
class WarningCount
{
public:
    // One handler serves every counter. If a second counter installed collect() again, previous()
    // would become collect() itself and the next message would recurse without end.
    explicit WarningCount(const QString &text) : m_text(text)
    {
        counts().push_back(this);
        if (counts().size() == 1)
            previous() = qInstallMessageHandler(collect);
    }
    // Takes the last entry off the list without checking that it is its own, so counters must go
    // in the reverse order of their making, as local variables do. The old handler returns when
    // the list is empty.
    ~WarningCount()
    {
        counts().pop_back();
        if (counts().empty())
            qInstallMessageHandler(previous());
    }
    // The list holds addresses. A copy would not be listed, yet its destructor would take another
    // counter's entry away.
    WarningCount(const WarningCount &) = delete;
    WarningCount &operator=(const WarningCount &) = delete;
    // Grows as messages arrive, so a test can poll it while the event loop runs.
    int count() const { return m_count; }

private:
    static std::vector<WarningCount *> &counts()
    {
        static std::vector<WarningCount *> all;
        return all;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // A message raises each counter whose text it contains, and is then passed on once. Other
    // message types are passed on uncounted.
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        for (WarningCount *count : counts()) {
            if (type == QtWarningMsg && message.contains(count->m_text))
                ++count->m_count;
        }
        // Needed for QTest::ignoreMessage(), whose expectations are met in the handler installed
        // before the counters.
        previous()(type, context, message);
    }
    const QString m_text;
    int m_count = 0;
};

} // namespace

// Qt Test runs the private slots as tests, and init() and cleanup() around each of them, once per
// row where a _data slot supplies a table. A row therefore starts without the files of the row
// before.
class TestUserAccessSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWritesDefaultAccounts();
    void defaultsTheDiskRefusedStayInForce();
    void initialPasswordSetting_data();
    void initialPasswordSetting();
    void existingFileWithoutAccountsIsKept();
    void slotValidity_data();
    void slotValidity();
    void droppedKeyIsNotWrittenBack();
    void accountsFollowTheFile();
    void accountsFollowTheWatchsReads();

    void bareDigestLogsInAndIsStoredSalted();
    void wrongPasswordRefused_data();
    void wrongPasswordRefused();
    void malformedStoredPasswordMatchesNothing_data();
    void malformedStoredPasswordMatchesNothing();

    void addTakesFirstFreeSlotInOneSave();
    void changeWithEmptyPasswordKeepsStoredOne();
    void deleteMovesLaterAccountsUp();
    void addInterruptedBySaveFailureKeepsFile();
    void addWhoseQueuedSaveFailsLeavesNoAccount_data();
    void addWhoseQueuedSaveFailsLeavesNoAccount();
    void accountRules_data();
    void accountRules();
    void gapLeftByHandEditIsClosed();
    void fileSizeBound_data();
    void fileSizeBound();

private:
    // Held by pointer so that init() can replace the directory for each test and cleanup() can
    // delete it together with its files.
    std::unique_ptr<QTemporaryDir> root;
};

void TestUserAccessSetting::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Set before a test makes its store, so that the paths looked up from here on belong to this
    // test's directory.
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void TestUserAccessSetting::cleanup()
{
    // Runs after a failed test too. A fault that was armed but not used up would otherwise strike
    // the first save of the next test.
    FaultyRename::arm(FaultyRename::Fault::None);
    root.reset();
}

void TestUserAccessSetting::firstStartWritesDefaultAccounts()
{
    UserAccessSetting store(FAST);
    // Started after the store is constructed but before it is initialised, so the messages of the
    // first start are in the text.
    LogCapture capture;
    store.initUserAccessSetting();
    QVERIFY(store.holdsInitialAdminPassword());
    QVERIFY(store.verifyPassword(0, md5("admin")));
    const QByteArray log = capture.text();

    QByteArray text = accountFileText();
    // The salt differs at every run, so the stored password is picked out by pattern, checked by
    // itself and then replaced with X. The remainder can then be compared with a fixed file, byte
    // for byte.
    const QRegularExpression password("PASSWORD=(pbkdf2[^\n]*)\n");
    const QRegularExpressionMatch match = password.match(QString::fromLatin1(text));
    QVERIFY(match.hasMatch());
    const QString stored = match.captured(1);
    QVERIFY2(SALTED.match(stored).hasMatch(), qPrintable(stored));
    QCOMPARE(SALTED.match(stored).captured(1), QString::number(FAST));
    text.replace(stored.toLatin1(), "X");
    QCOMPARE(text, accountFile({{"Admin", "X", 0, true}}));
    QCOMPARE(modeOf(iniPath(USER_ACCESS_SETTING_FILE_NAME)), mode_t(0600));

    // The warning has to appear, but neither the digest, which is enough to log on with, nor the
    // stored form may stand in the log.
    QVERIFY2(log.contains("initial administrator password"), log.constData());
    QVERIFY(!log.contains(QByteArray::fromStdString(md5("admin"))));
    QVERIFY(!log.contains(stored.toLatin1()));

    // Changing the password ends the warning.
    bool added = true;
    // added starts as true, so the check below shows that setAccount() wrote false for a change to
    // an existing row.
    QCOMPARE(store.setAccount(0, "Admin", "n3w-secret", 0, "", ACCESS_LEVEL_FULL, &added), 0);
    QVERIFY(!added);
    QVERIFY(!store.holdsInitialAdminPassword());
    // The change moved the former version to the backup, which holds a stored password as well and
    // so needs the same narrow mode.
    QCOMPARE(modeOf(iniPath(USER_ACCESS_SETTING_FILE_NAME) + ".back"), mode_t(0600));
}

// A first start whose saves the disk refuses: the default administrator
// logs on all the same, a change the disk refuses leaves the defaults, and
// the save tried again once the disk takes writes writes the file. From then
// on the file alone holds the accounts. A logon while a save is on its way
// has its try once that save's result is in.
void TestUserAccessSetting::defaultsTheDiskRefusedStayInForce()
{
    // With the writer installed, a save is queued and its result comes later. That is why
    // setAccount() below can return 0 although the disk refuses the file.
    IniFileWriter writer;
    writer.install();
    // FailAll refuses every matching rename until it is disarmed, while Fail in the later tests is
    // used up by one. It is armed for the accounts file's name.
    FaultyRename::armFor(FaultyRename::Fault::FailAll,
                         QByteArray::fromStdString(USER_ACCESS_SETTING_FILE_NAME));
    UserAccessSetting store(FAST);
    const QString unsavedText = "the default accounts could not be saved in " +
                                QString::fromStdString(USER_ACCESS_SETTING_FILE_NAME) +
                                "; they are in force";
    // The start's save, the change's, and the logon's try behind it.
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(unsavedText));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the accounts are saved in"));
    // ignoreMessage() expects the warnings but cannot tell when one has come. The counters give
    // the test something to wait for between its steps.
    const WarningCount refusals(unsavedText);
    const WarningCount saved("the accounts are saved in");
    store.initUserAccessSetting();
    QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), 1, 5000);
    const QString path = iniPath(USER_ACCESS_SETTING_FILE_NAME);
    QVERIFY(!QFile::exists(path));
    // There is no file, yet slot 0 exists and logs on: the defaults are in force from memory.
    QCOMPARE(store.readAccountSlots(), std::vector<int>{0});
    QVERIFY(store.verifyPassword(0, md5("admin")));

    bool added = false;
    // Accepted because the save is merely queued; Bob is gone again once the refusal has arrived.
    QCOMPARE(store.setAccount(-1, "Bob", "bob-pw", 1, "", ACCESS_LEVEL_FULL, &added), 0);
    // A logon before the change's save has its result; the disk still
    // refuses both.
    const IniFileWriter::Ticket changeSave = writer.lastQueued();
    // Asked twice while the change's save is under way, and yet just one try follows it: one
    // refusal for the start, one for the change and one for the retry make 3. A try for each call
    // would make 4, which the count after the successful save would show.
    store.retryDefaultsSave();
    store.retryDefaultsSave();
    QTRY_VERIFY2_WITH_TIMEOUT(writer.lastQueued() > changeSave,
                              "the logon's try asked during the change's save never ran", 5000);
    QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), 3, 5000);
    QVERIFY(!QFile::exists(path));
    // The refused change falls back to the default accounts, not to an empty list.
    QCOMPARE(store.readAccountSlots(), std::vector<int>{0});

    FaultyRename::arm(FaultyRename::Fault::None);
    store.retryDefaultsSave();
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 5000);
    // What the retry saves are the defaults alone; Bob, refused earlier, must not come back with
    // them.
    const QByteArray text = accountFileText();
    QVERIFY2(text.contains("USER_ID=Admin\n") && !text.contains("USER_ID=Bob"), text.constData());
    QCOMPARE(refusals.count(), 3);

    // Lost behind the agent's back later, the file takes the accounts along.
    QVERIFY(QFile::remove(path));
    QTRY_COMPARE_WITH_TIMEOUT(store.readAccountSlots(), std::vector<int>{}, 5000);
}

// A missing key and an empty value differ: without the key the default password applies, while an
// empty value leaves the administrator with no password at all.
void TestUserAccessSetting::initialPasswordSetting_data()
{
    QTest::addColumn<QByteArray>("setting"); // file content, or "<dir>"
    QTest::addColumn<QByteArray>("logsIn");  // "" when no password logs in
    QTest::newRow("own value") << QByteArray("[USER_ACCESS_INITIAL]\nADMIN_PASSWORD=S3cret!x\n")
                               << QByteArray("S3cret!x");
    QTest::newRow("key missing") << QByteArray("[USER_ACCESS_INITIAL]\nOTHER=1\n")
                                 << QByteArray("admin");
    QTest::newRow("empty value") << QByteArray("[USER_ACCESS_INITIAL]\nADMIN_PASSWORD=\n")
                                 << QByteArray();
    // A directory in the file's place cannot be read by any user, root included, which removed
    // read permission would not ensure.
    QTest::newRow("unreadable") << QByteArray("<dir>") << QByteArray();
}

void TestUserAccessSetting::initialPasswordSetting()
{
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, logsIn);
    if (setting == "<dir>")
        QVERIFY(QDir().mkpath(iniPath(ADMIN_INITIAL_PASSWORD_FILE_NAME)));
    else
        writeIni(ADMIN_INITIAL_PASSWORD_FILE_NAME, setting);
    // Taken so that the end of the test can show that the store leaves the setting as it found it.
    const QByteArray before = readIni(ADMIN_INITIAL_PASSWORD_FILE_NAME);

    UserAccessSetting store(FAST);
    LogCapture capture;
    store.initUserAccessSetting();
    const QByteArray log = capture.text();

    if (logsIn.isEmpty()) {
        // An empty stored password must match nothing, so the digest of an empty password is tried
        // along with the default one.
        QCOMPARE(store.getUserAccessSettingData(0).at(KEY_PASSWORD), std::string());
        QVERIFY(!store.verifyPassword(0, md5("admin")));
        QVERIFY(!store.verifyPassword(0, md5("")));
        QVERIFY2(log.contains("gets no password"), log.constData());
    } else {
        QVERIFY(store.verifyPassword(0, md5(logsIn)));
        // Covers both cases in one line: "admin" must log on exactly when it is the expected
        // password, and must fail when the setting names another.
        QCOMPARE(store.verifyPassword(0, md5("admin")), logsIn == "admin");
        QVERIFY(!log.contains(QByteArray::fromStdString(md5(logsIn))));
        // The plain default cannot be looked for, because the log's own word "administrator"
        // contains "admin".
        if (logsIn != "admin")
            QVERIFY(!log.contains(logsIn));
    }
    QCOMPARE(readIni(ADMIN_INITIAL_PASSWORD_FILE_NAME), before);
}

// A file with every slot free is not a first start. Writing the defaults here would bring back an
// administrator with a known password, so the list stays empty and the bytes stay the same.
void TestUserAccessSetting::existingFileWithoutAccountsIsKept()
{
    const QByteArray empty = accountFile({});
    writeIni(USER_ACCESS_SETTING_FILE_NAME, empty);
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    QVERIFY(store.readAccountSlots().empty());
    QCOMPARE(accountFileText(), empty);
}

// A slot counts as an account when the whole value is a number in range and not zero. So 2 and -1
// count, while 1x fails for its trailing letter and 99999999999 because it is larger than a 32-bit
// int can hold.
void TestUserAccessSetting::slotValidity_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("account");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("VALIDITY=\n") << false;
    QTest::newRow("abc") << QByteArray("VALIDITY=abc\n") << false;
    QTest::newRow("0") << QByteArray("VALIDITY=0\n") << false;
    QTest::newRow("1") << QByteArray("VALIDITY=1\n") << true;
    QTest::newRow("2") << QByteArray("VALIDITY=2\n") << true;
    QTest::newRow("-1") << QByteArray("VALIDITY=-1\n") << true;
    QTest::newRow("1x") << QByteArray("VALIDITY=1x\n") << false;
    QTest::newRow("out of range") << QByteArray("VALIDITY=99999999999\n") << false;
}

void TestUserAccessSetting::slotValidity()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, account);
    // Just one group with two keys at most, so the result depends on the VALIDITY line alone.
    writeIni(USER_ACCESS_SETTING_FILE_NAME, "[USER_ACCESS_AUTH_1]\nUSER_ID=Bob\n" + line);
    UserAccessSetting store(FAST);
    store.createDefaultUserAccessSetting();
    QCOMPARE(store.readUserAccessSetting(1), account);
    // The record is filled whether or not the slot counts as an account; callers must go by the
    // return value and not by the presence of a user id.
    QCOMPARE(store.getUserAccessSettingData(1).at(KEY_USER_ID), std::string("Bob"));
}

void TestUserAccessSetting::droppedKeyIsNotWrittenBack()
{
    QByteArray text = accountFile(STANDARD);
    // Takes the key out of slot 1 and nowhere else; the group name in the pattern keeps slot 0,
    // which has the same line, as it is.
    text.replace("[USER_ACCESS_AUTH_1]\nACCESS_AUTHORITY=0\n", "[USER_ACCESS_AUTH_1]\n");
    writeIni(USER_ACCESS_SETTING_FILE_NAME, text);

    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    QVERIFY(store.readUserAccessSetting(1));
    // count() is used because the key must be absent from the record. An empty or zero value in
    // its place would be written back as a line the file did not have.
    QVERIFY(!store.getUserAccessSettingData(1).count(KEY_ACCESS_AUTHORITY));
    QVERIFY(store.writeUserAccessSetting(1));
    QCOMPARE(accountFileText(), text);
}

// The accounts are kept in memory between reads; a change to the file, by
// hand or by the store itself, is seen at the next read, and a file that no
// longer loads leaves no account at all, not even the built-in one.
void TestUserAccessSetting::accountsFollowTheFile()
{
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));

    // Two accounts instead of three, with Op in slot 0: the list in memory must be replaced, not
    // merged with the new one.
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(NO_BUILT_IN));
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1}));
    QCOMPARE(store.getUserAccessSettingData(0).at(KEY_USER_ID), std::string("Op"));

    // A single key ahead of the first group makes the load fail, although the accounts behind it
    // are well formed. The store must not fall back to the list it read before.
    writeIni(USER_ACCESS_SETTING_FILE_NAME, "USER_ID=before any group\n" + accountFile(STANDARD));
    QVERIFY(store.readAccountSlots().empty());
    QVERIFY(!store.readUserAccessSetting(0));

    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));
    // A change made by the store itself has to show at the next read, just like one made by hand.
    bool added = false;
    QCOMPARE(store.setAccount(-1, "New", "new-pw", 1, "", ACCESS_LEVEL_FULL, &added), 0);
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2, 3}));

    // Once the file is older than the file times' tick, an unchanged file
    // is not read again, and a changed one still is.
    const QByteArray path = QFile::encodeName(iniPath(USER_ACCESS_SETTING_FILE_NAME));
    // Sets access and modification time a minute back, so the file's stamp is clearly older than
    // the moment it is read.
    const struct timespec old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, path.constData(), old, 0), 0);
    QCOMPARE(store.readAccountSlots().size(), size_t(4));
    // The new file gets a current time again, which has to end the use of the list in memory.
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(NO_BUILT_IN));
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1}));
}

// With the accounts file watch, the store takes what the watch's reads
// found, and what it wrote itself stands until the next read; it looks at
// the file itself no more.
void TestUserAccessSetting::accountsFollowTheWatchsReads()
{
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    const std::string path = iniPath(USER_ACCESS_SETTING_FILE_NAME).toStdString();
    // The watch covers both files, so that the initial password setting also counts as a change.
    // The reader takes its own copy of the path.
    AccountsFileWatch watch(CommonDirUtils::instance()->getIniDir(),
                            {USER_ACCESS_SETTING_FILE_NAME, ADMIN_INITIAL_PASSWORD_FILE_NAME},
                            [path] { return UserAccessSetting::readFile(path); });
    watch.install();
    // What a console request after a change waits for.
    const auto readIfChanged = [&watch] {
        if (watch.current())
            return true;
        bool done = false;
        watch.readThen([&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, 5000) && watch.current();
    };
    QVERIFY(readIfChanged());
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));

    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(NO_BUILT_IN));
    QVERIFY(!watch.current());
    // The file on disk has two accounts by now. The old count of three shows that the store waits
    // for the watch's read instead of looking for itself.
    QCOMPARE(store.readAccountSlots().size(), size_t(3));
    QVERIFY(readIfChanged());
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1}));
    QCOMPARE(store.getUserAccessSettingData(0).at(KEY_USER_ID), std::string("Op"));

    writeIni(USER_ACCESS_SETTING_FILE_NAME, "USER_ID=before any group\n" + accountFile(STANDARD));
    QVERIFY(readIfChanged());
    // A failed load found by the watch has the same effect as one found by the store: no accounts,
    // and a file reported as not loadable.
    QVERIFY(store.readAccountSlots().empty());
    QVERIFY(!store.isUserAccessSettingFileLoadable());
    QVERIFY(!store.readUserAccessSetting(0));

    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    QVERIFY(readIfChanged());
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));
    bool added = false;
    QCOMPARE(store.setAccount(-1, "New", "new-pw", 1, "", ACCESS_LEVEL_FULL, &added), 0);
    // Asked before the watch has been given time to read, so this list comes from the store's own
    // write. The same question after the read must give the same answer.
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2, 3}));
    QVERIFY(readIfChanged());
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2, 3}));

    // The initial administrator password setting comes with the read too.
    writeIni(ADMIN_INITIAL_PASSWORD_FILE_NAME, "[USER_ACCESS_INITIAL]\nADMIN_PASSWORD=changed\n");
    QVERIFY(!watch.current());
    QVERIFY(readIfChanged());
    // The setting is part of the watch's result, so a changed password arrives with the read and
    // the accounts file need not change for it.
    QCOMPARE(watch.lastRead().initialPassword, std::string("changed"));
}

void TestUserAccessSetting::bareDigestLogsInAndIsStoredSalted()
{
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    UserAccessSetting store(FAST);
    // Covers both stores, so a secret logged by the conversion or by the later logon would be
    // found.
    LogCapture capture;
    store.initUserAccessSetting();
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));
    QVERIFY(store.verifyPassword(1, md5("op-pw")));
    // Fetched after the logon, because it is the successful verifyPassword() that replaces the
    // bare digest with the salted form.
    const std::string salted = store.getUserAccessSettingData(1).at(KEY_PASSWORD);

    // Re-read from the file: the salted form is what is stored now, and it
    // still logs in.
    UserAccessSetting later(FAST);
    later.initUserAccessSetting();
    QVERIFY(later.readUserAccessSetting(1));
    QCOMPARE(later.getUserAccessSettingData(1).at(KEY_PASSWORD), salted);
    QVERIFY(later.verifyPassword(1, md5("op-pw")));
    QVERIFY(!later.verifyPassword(1, md5("ro-pw")));
    const QByteArray log = capture.text();

    QVERIFY2(SALTED.match(QString::fromStdString(salted)).hasMatch(), salted.c_str());
    // Op's password is the single difference. Admin and Ro have not logged on, so their bare
    // digests stay.
    QByteArray expected = accountFile(STANDARD);
    expected.replace(bare("op-pw"), QByteArray::fromStdString(salted));
    QCOMPARE(accountFileText(), expected);
    // Looks for the plain password, the bare digests, the whole stored string and also its hash
    // alone, which is the part after the last dollar sign.
    for (const QByteArray &secret :
         {QByteArray("op-pw"), bare("op-pw"), bare("admin-pw"), QByteArray::fromStdString(salted),
          QByteArray::fromStdString(salted.substr(salted.rfind('$') + 1))})
        QVERIFY2(!log.contains(secret), secret.constData());
}

void TestUserAccessSetting::wrongPasswordRefused_data()
{
    QTest::addColumn<bool>("salted");
    QTest::addColumn<QByteArray>("sent");
    // Five inputs against both stored forms, ten rows in all. The upper-case row asks for an exact
    // comparison even though both spellings name the same bytes.
    for (const bool salted : {false, true}) {
        const char *form = salted ? "salted" : "bare";
        QTest::addRow("%s: other digest", form) << salted << bare("other");
        QTest::addRow("%s: upper case", form) << salted << bare("op-pw").toUpper();
        QTest::addRow("%s: trailing blank", form) << salted << bare("op-pw") + " ";
        QTest::addRow("%s: plain password", form) << salted << QByteArray("op-pw");
        QTest::addRow("%s: empty", form) << salted << QByteArray();
    }
}

void TestUserAccessSetting::wrongPasswordRefused()
{
    QFETCH(bool, salted);
    QFETCH(QByteArray, sent);
    QVector<Account> accounts = STANDARD;
    // Row 0 of the pair keeps the bare digest from STANDARD, so a refusal is checked before and
    // after conversion to the salted form.
    if (salted)
        accounts[1].password = QByteArray::fromStdString(makeStoredPassword(md5("op-pw"), FAST));
    const QByteArray text = accountFile(accounts);
    writeIni(USER_ACCESS_SETTING_FILE_NAME, text);

    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    QVERIFY(!store.verifyPassword(1, sent.toStdString()));
    // A refused logon must not write: the conversion to the salted form belongs to a correct
    // password alone.
    QCOMPARE(accountFileText(), text);
}

// Takes a valid stored password apart and damages one part per row, so a match can be blamed on
// that part. The first row is the intact string, which shows that the parts themselves are right.
void TestUserAccessSetting::malformedStoredPasswordMatchesNothing_data()
{
    const std::string good = makeStoredPassword(md5("pw"), FAST);
    // scheme $ count $ salt $ hash
    const QStringList parts = QString::fromStdString(good).split('$');
    QCOMPARE(parts.size(), 4);
    const std::string count = parts[1].toStdString();
    const std::string salt = parts[2].toStdString();
    const std::string hash = parts[3].toStdString();
    QTest::addColumn<QString>("stored");
    QTest::newRow("good") << QString::fromStdString(good);
    QTest::newRow("empty") << QString();
    QTest::newRow("other scheme") << QString::fromStdString("pbkdf2-sha1$" + count + "$" + salt +
                                                            "$" + hash);
    QTest::newRow("no count") << QString::fromStdString("pbkdf2-sha256$$" + salt + "$" + hash);
    QTest::newRow("zero count") << QString::fromStdString("pbkdf2-sha256$0$" + salt + "$" + hash);
    QTest::newRow("huge count") << QString::fromStdString("pbkdf2-sha256$999999999999$" + salt +
                                                          "$" + hash);
    QTest::newRow("empty salt") << QString::fromStdString("pbkdf2-sha256$" + count + "$$" + hash);
    QTest::newRow("odd salt") << QString::fromStdString("pbkdf2-sha256$" + count + "$abc$" + hash);
    // Dropping two digits leaves 62, one byte short of the hash. The next row puts zz in their
    // place, so the length of 64 is right and just the digits are wrong.
    QTest::newRow("short hash") << QString::fromStdString("pbkdf2-sha256$" + count + "$" + salt +
                                                          "$" + hash.substr(2));
    QTest::newRow("bad hex") << QString::fromStdString("pbkdf2-sha256$" + count + "$" + salt +
                                                       "$zz" + hash.substr(2));
    // A bare digest with its first digit cut off; 31 digits are no digest, even though the rest is
    // correct.
    QTest::newRow("31 digits") << QString::fromStdString(md5("pw").substr(1));
}

void TestUserAccessSetting::malformedStoredPasswordMatchesNothing()
{
    QFETCH(QString, stored);
    // The row's name decides the expectation, so renaming the "good" row would turn its check
    // round.
    const bool good = QByteArray(QTest::currentDataTag()) == "good";
    QCOMPARE(storedPasswordMatches(stored.toStdString(), md5("pw")), good);
    if (good) {
        // A fresh salt every time, and the delivered count by default.
        QVERIFY(makeStoredPassword(md5("pw"), FAST) != stored.toStdString());
        const QString delivered = QString::fromStdString(makeStoredPassword(md5("pw")));
        QCOMPARE(SALTED.match(delivered).captured(1), QString::number(STORED_PASSWORD_ITERATIONS));
        QVERIFY(storedPasswordMatches(delivered.toStdString(), md5("pw")));
    }
}

void TestUserAccessSetting::addTakesFirstFreeSlotInOneSave()
{
    const QByteArray before = accountFile(STANDARD);
    writeIni(USER_ACCESS_SETTING_FILE_NAME, before);
    // In Qt's flags this is read and write for owner, user, group and others, mode 0666. The 0600
    // checked at the end therefore comes from the save and not from how the file was made.
    QVERIFY(QFile::setPermissions(iniPath(USER_ACCESS_SETTING_FILE_NAME),
                                  QFileDevice::Permissions(0x6666)));
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();

    bool added = false;
    QCOMPARE(store.setAccount(-1, "Bob", "bob-pw", 2, "UA_TOP,UA_EVE", ACCESS_LEVEL_FULL, &added),
             0);
    QVERIFY(added);

    // Reads the file afresh, so the checks below are about what was saved and not about the first
    // store's memory.
    UserAccessSetting later(FAST);
    later.initUserAccessSetting();
    QCOMPARE(later.readAccountSlots(), (std::vector<int>{0, 1, 2, 3}));
    const Record bob = later.getUserAccessSettingData(3);
    QCOMPARE(bob.at(KEY_USER_ID), std::string("Bob"));
    QCOMPARE(bob.at(KEY_ACCESS_AUTHORITY), std::string("2"));
    QCOMPARE(bob.at(KEY_CUSTOM_AUTHORITY_LIST), std::string("UA_TOP,UA_EVE"));
    QCOMPARE(bob.at(KEY_ACCOUNT_TYPE), std::string("1"));
    QVERIFY(later.verifyPassword(3, md5("bob-pw")));
    // The password of a new account is salted from the start; the bare digest must not appear even
    // as a part of it.
    QVERIFY(!QByteArray::fromStdString(bob.at(KEY_PASSWORD)).contains(bare("bob-pw")));

    // One save: the backup is the file as it was before the add.
    QCOMPARE(readIni(USER_ACCESS_SETTING_FILE_NAME + ".back"), before);
    QCOMPARE(modeOf(iniPath(USER_ACCESS_SETTING_FILE_NAME)), mode_t(0600));
    QCOMPARE(modeOf(iniPath(USER_ACCESS_SETTING_FILE_NAME) + ".back"), mode_t(0600));
}

void TestUserAccessSetting::changeWithEmptyPasswordKeepsStoredOne()
{
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();

    // Both flags start with the opposite of what is expected, so the checks fail if setAccount()
    // leaves them alone.
    bool added = true;
    bool changed = false;
    QCOMPARE(store.setAccount(2, "Reader", "", 2, "UA_DAT", ACCESS_LEVEL_FULL, &added, &changed),
             0);
    QVERIFY(!added);
    QVERIFY(changed);
    QVector<Account> expected = STANDARD;
    expected[2] = {"Reader", bare("ro-pw"), 2, false};
    // accountFile() writes empty rights lists, so the expected one is put in here. The pattern
    // runs on to Ro's digest, which is what limits the replacement to slot 2.
    QCOMPARE(accountFileText(),
             accountFile(expected).replace("CUSTOM_AUTHORITY_LIST=\nLIST_ID=0\nMODIFIBLE_DATA=0\n"
                                           "PASSWORD=" +
                                               bare("ro-pw"),
                                           "CUSTOM_AUTHORITY_LIST=UA_DAT\nLIST_ID=0\n"
                                           "MODIFIBLE_DATA=0\nPASSWORD=" +
                                               bare("ro-pw")));
    // The same again changes nothing.
    const QByteArray saved = readIni(USER_ACCESS_SETTING_FILE_NAME + ".back");
    QCOMPARE(store.setAccount(2, "Reader", "", 2, "UA_DAT", ACCESS_LEVEL_FULL, &added, &changed),
             0);
    QVERIFY(!changed);
    QCOMPARE(readIni(USER_ACCESS_SETTING_FILE_NAME + ".back"), saved);
    // A password, even the stored one, is a change: it is salted anew.
    QCOMPARE(
        store.setAccount(2, "Reader", "ro-pw", 2, "UA_DAT", ACCESS_LEVEL_FULL, &added, &changed),
        0);
    QVERIFY(changed);
    // With the password left empty again there is nothing to change, even after the stored one was
    // salted anew.
    QCOMPARE(store.setAccount(2, "Reader", "", 2, "UA_DAT", ACCESS_LEVEL_FULL, &added, &changed),
             0);
    QVERIFY(!changed);
}

void TestUserAccessSetting::deleteMovesLaterAccountsUp()
{
    writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFile(STANDARD));
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();

    std::string deleted;
    QCOMPARE(store.deleteAccount(1, ACCESS_LEVEL_FULL, &deleted), 0);
    QCOMPARE(deleted, std::string("Op"));
    // Ro moves from slot 2 to slot 1 and slot 2 becomes free. Comparing with a file made of just
    // those two accounts also shows that no trace of Ro stays in the freed slot.
    QCOMPARE(accountFileText(), accountFile({STANDARD[0], STANDARD[2]}));
}

void TestUserAccessSetting::addInterruptedBySaveFailureKeepsFile()
{
    const QByteArray before = accountFile(STANDARD);
    writeIni(USER_ACCESS_SETTING_FILE_NAME, before);
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();

    // No writer is installed here, so the save runs inside setAccount() and its failure comes back
    // as -1. The fault is used up by this one rename, which is why the second add succeeds without
    // disarming it.
    FaultyRename::arm(FaultyRename::Fault::Fail);
    bool added = false;
    QCOMPARE(store.setAccount(-1, "Bob", "bob-pw", 1, "", ACCESS_LEVEL_FULL, &added), -1);
    // The new version was complete when the save broke off...
    QVERIFY(FaultyRename::lastSource().contains("USER_ID=Bob\n"));
    // ...and the file still holds the previous one, also in memory.
    QCOMPARE(accountFileText(), before);
    QCOMPARE(store.getUserAccessSettingData(3).at(KEY_VALIDITY), std::string("0"));

    QCOMPARE(store.setAccount(-1, "Bob", "bob-pw", 1, "", ACCESS_LEVEL_FULL, &added), 0);
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2, 3}));
}

// Read while its save was on its way, the account is in force; once the
// disk refused it, it is not, although the file on the disk never changed.
void TestUserAccessSetting::addWhoseQueuedSaveFailsLeavesNoAccount_data()
{
    QTest::addColumn<bool>("watched");
    QTest::newRow("the store looks at the file") << false;
    QTest::newRow("the watch reads the file") << true;
}

void TestUserAccessSetting::addWhoseQueuedSaveFailsLeavesNoAccount()
{
    QFETCH(bool, watched);
    const QByteArray before = accountFile(STANDARD);
    writeIni(USER_ACCESS_SETTING_FILE_NAME, before);
    // Old enough that an unchanged stamp means an unchanged file.
    QFile file(QString::fromStdString(CommonDirUtils::instance()->concatPath(
        CommonDirUtils::instance()->getIniDir(), USER_ACCESS_SETTING_FILE_NAME)));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();
    IniFileWriter writer;
    writer.install();
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    // Lets any save queued by the start finish first, so that the fault armed below meets the save
    // of the added account.
    writer.waitFor(writer.lastQueued());
    std::unique_ptr<AccountsFileWatch> watch;
    if (watched) {
        const std::string path = iniPath(USER_ACCESS_SETTING_FILE_NAME).toStdString();
        watch = std::make_unique<AccountsFileWatch>(
            CommonDirUtils::instance()->getIniDir(),
            std::vector<std::string>{USER_ACCESS_SETTING_FILE_NAME},
            [path] { return UserAccessSetting::readFile(path); });
        watch->install();
        // The watch needs one finished read before the store can work from it. The list is checked
        // here so that the later change is known to come from the add.
        bool done = false;
        watch->readThen([&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));
    }

    FaultyRename::armFor(FaultyRename::Fault::Fail,
                         QByteArray::fromStdString(USER_ACCESS_SETTING_FILE_NAME));
    bool added = false;
    // Success means queued at this point. Bob is in the list right away, before the disk has
    // answered.
    QCOMPARE(store.setAccount(-1, "Bob", "bob-pw", 1, "", ACCESS_LEVEL_FULL, &added), 0);
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2, 3}));
    // A console request would have the file read first once the watch
    // no longer covers it.
    const auto accountSlots = [&] {
        if (watch && !watch->current() && !watch->reading())
            watch->readThen([] {});
        return store.readAccountSlots();
    };
    // The file never took Bob, so its time and content give no sign of a change. The refused save
    // itself has to make the store give up the list it holds.
    QTRY_COMPARE_WITH_TIMEOUT(accountSlots(), (std::vector<int>{0, 1, 2}), 10000);
    writer.waitFor(writer.lastQueued());
    QCOMPARE(accountFileText(), before);
}

// Each row is one request on a fresh file. caller is the access level of the one who asks, result
// is 0 for accepted and -1 for refused, and a position of -1 with "add" asks for a new account.
void TestUserAccessSetting::accountRules_data()
{
    QTest::addColumn<int>("fixture"); // 0 standard, 1 no built-in account, 2 full store
    QTest::addColumn<QString>("op");  // add, change, delete
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("result");

    // The built-in administrator keeps its user id and level.
    QTest::newRow("delete built-in") << 0 << "delete" << 0 << ""
                                     << "" << 0 << 0 << -1;
    QTest::newRow("rename built-in") << 0 << "change" << 0 << "Root"
                                     << "" << 0 << 0 << -1;
    QTest::newRow("demote built-in") << 0 << "change" << 0 << "Admin"
                                     << "" << 1 << 0 << -1;
    // The same id and level with a new password is the one kind of change to the built-in account
    // that is accepted here.
    QTest::newRow("built-in password") << 0 << "change" << 0 << "Admin"
                                       << "new" << 0 << 0 << 0;
    // User ids stay unique and non-empty.
    QTest::newRow("add used id") << 0 << "add" << -1 << "Ro"
                                 << "x" << 1 << 0 << -1;
    QTest::newRow("rename onto used id") << 0 << "change" << 2 << "Op"
                                         << "" << 1 << 0 << -1;
    QTest::newRow("add empty id") << 0 << "add" << -1 << ""
                                  << "x" << 1 << 0 << -1;
    // The uniqueness check must leave out the row being changed, or an account could not keep its
    // own id while its level goes from 1 to 2.
    QTest::newRow("keep own id") << 0 << "change" << 2 << "Ro"
                                 << "" << 2 << 0 << 0;
    // Levels are those the console offers.
    QTest::newRow("add level 3") << 0 << "add" << -1 << "New"
                                 << "x" << 3 << 0 << -1;
    QTest::newRow("add level -1") << 0 << "add" << -1 << "New"
                                  << "x" << -1 << 0 << -1;
    // Only full access grants or touches full access.
    QTest::newRow("custom grants full") << 0 << "add" << -1 << "New"
                                        << "x" << 0 << 2 << -1;
    QTest::newRow("custom sets full password") << 0 << "change" << 1 << "Op"
                                               << "mine" << 0 << 2 << -1;
    QTest::newRow("custom demotes full") << 0 << "change" << 1 << "Op"
                                         << "" << 1 << 2 << -1;
    QTest::newRow("custom deletes full") << 0 << "delete" << 1 << ""
                                         << "" << 0 << 2 << -1;
    QTest::newRow("custom adds read-only") << 0 << "add" << -1 << "New"
                                           << "x" << 1 << 2 << 0;
    QTest::newRow("custom deletes read-only") << 0 << "delete" << 2 << ""
                                              << "" << 0 << 2 << 0;
    QTest::newRow("full grants full") << 0 << "add" << -1 << "New"
                                      << "x" << 0 << 0 << 0;
    // Positions name rows of the account list.
    QTest::newRow("change past end") << 0 << "change" << 3 << "New"
                                     << "x" << 1 << 0 << -1;
    QTest::newRow("change -2") << 0 << "change" << -2 << "New"
                               << "x" << 1 << 0 << -1;
    QTest::newRow("delete past end") << 0 << "delete" << 3 << ""
                                     << "" << 0 << 0 << -1;
    QTest::newRow("delete -1") << 0 << "delete" << -1 << ""
                               << "" << 0 << 0 << -1;
    QTest::newRow("add to full store") << 2 << "add" << -1 << "New"
                                       << "x" << 1 << 0 << -1;
    // Someone must be left who can manage the accounts.
    QTest::newRow("delete last full") << 1 << "delete" << 0 << ""
                                      << "" << 0 << 0 << -1;
    QTest::newRow("demote last full") << 1 << "change" << 0 << "Op"
                                      << "" << 1 << 0 << -1;
    QTest::newRow("delete other full") << 0 << "delete" << 1 << ""
                                       << "" << 0 << 0 << 0;
    // The rights text for this row contains a line break, which would split the value over two
    // lines of the ini file.
    QTest::newRow("unwritable rights") << 0 << "add" << -1 << "New"
                                       << "x" << 2 << 0 << -1;
}

void TestUserAccessSetting::accountRules()
{
    QFETCH(int, fixture);
    QFETCH(QString, op);
    QFETCH(int, position);
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(int, level);
    QFETCH(int, caller);
    QFETCH(int, result);
    const QByteArray before = accountFile(fixture == 0   ? STANDARD
                                          : fixture == 1 ? NO_BUILT_IN
                                                         : fullStore());
    writeIni(USER_ACCESS_SETTING_FILE_NAME, before);
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();

    // Chosen by the row's name because no other row needs rights; the table has no column for
    // them.
    const std::string rights =
        QByteArray(QTest::currentDataTag()) == "unwritable rights" ? "UA_TOP\nUA_EVE" : "";
    bool added = false;
    std::string deleted;
    const int actual =
        op == "delete" ? store.deleteAccount(position, caller, &deleted)
                       : store.setAccount(position, userId.toStdString(), password.toStdString(),
                                          level, rights, caller, &added);
    QCOMPARE(actual, result);
    // A refusal must leave the file untouched to the byte, and an accepted request must have
    // reached the disk.
    if (result != 0)
        QCOMPARE(accountFileText(), before);
    else
        QVERIFY(accountFileText() != before);
}

void TestUserAccessSetting::gapLeftByHandEditIsClosed()
{
    // Turns VALIDITY to 0 in slot 1 and leaves Op's id and password in place, as an edit by hand
    // might. A slot freed by the store would be blank instead.
    writeIni(USER_ACCESS_SETTING_FILE_NAME,
             accountFile(STANDARD).replace(
                 "MODIFIBLE_DATA=0\nPASSWORD=" + bare("op-pw") + "\nUSER_ID=Op\nVALIDITY=1",
                 "MODIFIBLE_DATA=0\nPASSWORD=" + bare("op-pw") + "\nUSER_ID=Op\nVALIDITY=0"));
    UserAccessSetting store(FAST);
    store.initUserAccessSetting();
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 2}));

    bool added = false;
    // The add also closes the gap: Ro moves from slot 2 to 1 and New takes slot 2, so the list
    // grows from two accounts to three without a hole.
    QCOMPARE(store.setAccount(-1, "New", "x", 1, "", ACCESS_LEVEL_FULL, &added), 0);
    QCOMPARE(store.readAccountSlots(), (std::vector<int>{0, 1, 2}));
    QCOMPARE(store.getUserAccessSettingData(1).at(KEY_USER_ID), std::string("Ro"));
    QCOMPARE(store.getUserAccessSettingData(2).at(KEY_USER_ID), std::string("New"));
    // The free record keeps no trace of the old account.
    QCOMPARE(store.getUserAccessSettingData(3).at(KEY_PASSWORD), std::string());
}

// The bound itself still loads and one byte more does not. Size 0 stands for the generated file
// without any padding.
void TestUserAccessSetting::fileSizeBound_data()
{
    QTest::addColumn<qint64>("size"); // 0: the largest set of accounts as it stands
    QTest::addColumn<bool>("loads");

    QTest::newRow("the largest set of accounts") << qint64(0) << true;
    QTest::newRow("at the bound") << qint64(UserAccessSetting::MAX_FILE_BYTES) << true;
    QTest::newRow("a byte past the bound")
        << qint64(UserAccessSetting::MAX_FILE_BYTES + 1) << false;
    QTest::newRow("100 MB") << qint64(100) * 1000 * 1000 << false;
}

// An accounts file larger than any set of accounts is refused unread, and
// said once however often logons ask; one within the bound loads.
void TestUserAccessSetting::fileSizeBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, loads);

    // Every account with the longest id, stored password and rights list.
    QVector<Account> accounts;
    const QByteArray salt(128, 'a');
    const QByteArray hash(64, 'b');
    // Padding the number on the left gives ids of 16 characters that still differ, such as fifteen
    // U and a 7.
    for (int i = 0; i < UserAccessSetting::SLOT_COUNT; ++i)
        accounts.append({QByteArray::number(i).rightJustified(16, 'U'),
                         "pbkdf2-sha256$10000000$" + salt + "$" + hash, i == 0 ? 0 : 2, i == 0});
    QByteArray rights;
    // 21 names of 10 characters and 20 commas make a rights list of 230 characters.
    for (int r = 0; r < 21; ++r)
        rights += (r ? "," : "") + QByteArray("UA_USE_ACC");
    QByteArray text = accountFile(accounts).replace("CUSTOM_AUTHORITY_LIST=\n",
                                                    "CUSTOM_AUTHORITY_LIST=" + rights + "\n");
    text.replace("PASSWORD=" + accounts[0].password, "PASSWORD=" + bare("admin-pw"));
    // The generated file must fit into the bound twice over, so that a somewhat longer record
    // would not bring it near the limit.
    QVERIFY2(text.size() * 2 <= UserAccessSetting::MAX_FILE_BYTES,
             qPrintable(QString::number(text.size())));
    writeIni(USER_ACCESS_SETTING_FILE_NAME, text);
    if (size > 0) {
        // Comment lines up to the size, as a hand edit or a runaway writer
        // would leave; past a megabyte the rest is a hole, never read.
        QFile file(iniPath(USER_ACCESS_SETTING_FILE_NAME));
        QVERIFY(file.open(QIODevice::Append));
        // Two characters, 1021 dashes and the line end make 1024 bytes, so the padding grows in
        // even steps.
        const QByteArray comment = "; " + QByteArray(1021, '-') + "\n";
        while (file.size() + comment.size() <= std::min<qint64>(size, 1 << 20))
            file.write(comment);
        // Fills what is left with one comment line. With 300 bytes to go it is 299 semicolons and
        // a line end, so the padding stays valid ini text and the size is exact.
        if (file.size() < std::min<qint64>(size, 1 << 20))
            file.write(QByteArray(int(std::min<qint64>(size, 1 << 20) - file.size() - 1), ';') +
                       "\n");
        // Extends the file without writing data, which keeps the 100 MB row quick and small on
        // disk.
        QVERIFY(file.resize(size));
        QCOMPARE(file.size(), size);
    }

    UserAccessSetting store(FAST);
    LogCapture capture;
    store.initUserAccessSetting();
    // Asks three times over, so that the single log entry expected below is proof of a message
    // given once and not once per logon.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(store.isUserAccessSettingFileLoadable(), loads);
        QCOMPARE(store.verifyPassword(0, md5("admin-pw")), loads);
        QCOMPARE(store.readAccountSlots().size(), loads ? size_t(10) : size_t(0));
    }
    const QByteArray log = capture.text();
    QCOMPARE(int(log.count("larger than any set of accounts")), loads ? 0 : 1);
    QCOMPARE(int(log.count("every logon is refused")), loads ? 0 : 1);
    // A refused file is left at its full size; the store neither cuts it nor replaces it with
    // defaults.
    if (!loads)
        QCOMPARE(QFileInfo(iniPath(USER_ACCESS_SETTING_FILE_NAME)).size(), size);
}

// Runs without a display but with an application object, whose event loop the waiting checks need
// for queued saves and watch reads.
QTEST_GUILESS_MAIN(TestUserAccessSetting)
#include "tst_useraccesssetting.moc"
