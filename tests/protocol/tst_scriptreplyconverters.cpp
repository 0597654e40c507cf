/*
 * Tests how replies from the script and scheduler side are turned into the item and list maps of a
 * CommandClass. Each data function streams rows in the order command name, raw reply, expected
 * success, result code, items, lists, and checkRow() runs one row against the shared registry. The
 * helpers at the top build replies and the maps expected from them, so a change in the field order
 * has to be made on both sides. The credential test stands apart: it changes the process
 * environment and a static key, and puts both back.
 */
#include "CommonDirUtils.h"
#include "ConverterTable.h"
#include "CryptCodec.h"
#include "EscapeSequence.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ConverterTable;

namespace {

// Expected map for one script in a list reply. The arguments stand in wire order, so
// {1,"first",1,"host-a",0} corresponds to scriptRow(1, "first", 1, "host-a", 0).
QVariantMap scriptRow(qint64 number, const QString &name, qint64 use, const QString &host,
                      qint64 protocol)
{
    return fields({{"STRUCT_SCRIPT_NO", ll(number)},
                   {"STRUCT_SCRIPT_NAME", text(name)},
                   {"STRUCT_SCRIPT_USE", ll(use)},
                   {"STRUCT_SCRIPT_DEVICE_ID", text(host)},
                   {"STRUCT_SCRIPT_COMMAND_TYPE", ll(protocol)}});
}

// Expected lists map holding a single entry. With rows({}) the entry is present but empty, which
// differs from the empty map used where no list may be produced.
QVariantMap list(const char *name, const QVariant &rowList)
{
    return fields({{name, rowList}});
}

// settingReply() puts the result straight behind a comma and adds no quotation marks of its own.
QByteArray quoted(const QByteArray &text)
{
    return QByteArray::fromStdString(EscapeSequence::encode(text.toStdString()));
}

// Used twice: settingItems() fills these names with empty texts, and the credential test looks
// each of them up again.
const QStringList credentialItems = {
    "ITEM_SCRIPT_SETTING_LOGIN_USER_ID_GET", "ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET",
    "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_GET", "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_GET"};

// A script-settings reply with the four credential fields given.
QByteArray settingReply(const QList<QByteArray> &credentials, bool withPriority = true)
{
    // Five fields stand before the credentials and five behind them. With four credentials and the
    // priority that makes 5 + 4 + 5 + 1 = 15.
    QByteArray reply = "RES_GET_SCRIPT_SETTING{0}{\"shut down\",2,\"10.0.0.9\",1,\"UTF-8\"";
    for (const QByteArray &credential : credentials)
        reply += "," + quoted(credential);
    reply += ",3,30,\"/scripts/a.txt\",60,1";
    if (withPriority)
        reply += ",4";
    return reply + "}";
}

// Items expected from settingReply(). The fifteen fields yield fourteen items, because the last
// number, the priority 4, has no item here.
QVariantMap settingItems()
{
    QVariantMap items =
        fields({{"ITEM_SCRIPT_SETTING_SCRIPT_NAME_GET", text("shut down")},
                {"ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET", ll(2)},
                {"ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_GET", text("10.0.0.9")},
                {"ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_GET", ll(1)},
                {"ITEM_SCRIPT_SETTING_CHAR_CODE_GET", text("UTF-8")},
                {"ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_GET", ll(3)},
                {"ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET", ll(30)},
                {"ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET", text("/scripts/a.txt")},
                {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_GET", ll(60)},
                {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_GET", ll(1)}});
    for (const QString &name : credentialItems)
        items.insert(name, text(""));
    return items;
}

// Differs from the default key, so the comparison after loading shows that the key came from the
// file.
const char testKey[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

} // namespace

class tst_ScriptReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void scriptLists_data();
    void scriptLists();
    void scriptSetting_data();
    void scriptSetting();
    void storedCredentialsNeverReachTheConsole();
    void simulationAndNextShutdown_data();
    void simulationAndNextShutdown();

private:
    // One converter registry serves every row, since Qt Test runs all slots on the same object.
    ConvertUIData registry;
};

void tst_ScriptReplyConverters::scriptLists_data()
{
    addColumns();
    const QVariantMap none;
    const QString info = "GET_SCRIPT_INFO_LIST", files = "GET_SCRIPT_LIST";
    // The second name travels as se\"cond and must arrive unescaped as se"cond.
    const QByteArray two = "{1,\"first\",1,\"host-a\",0}{2,\"se\\\"cond\",0,\"host-b\",2}";
    const QVariant twoRows =
        rows({scriptRow(1, "first", 1, "host-a", 0), scriptRow(2, "se\"cond", 0, "host-b", 2)});
    QTest::newRow("no scripts") << info << QByteArray("RES_GET_SCRIPT_INFO_LIST{0}") << true
                                << ll(0) << none << list("ITEM_SCRIPT_SETTING_INFO_LIST", rows({}));
    QTest::newRow("two scripts in reply order")
        << info << "RES_GET_SCRIPT_INFO_LIST{0}" + two << true << ll(0) << none
        << list("ITEM_SCRIPT_SETTING_INFO_LIST", twoRows);
    // Both scripts are well formed, yet one trailing character fails the whole reply. The result
    // code 0 has been read by then and stays.
    QTest::newRow("blank behind the last script: no list")
        << info << "RES_GET_SCRIPT_INFO_LIST{0}" + two + " " << false << ll(0) << none << none;
    // A short second row discards the first one too, so no partial list is handed on.
    QTest::newRow("second script without its last number")
        << info << QByteArray("RES_GET_SCRIPT_INFO_LIST{0}{1,\"a\",1,\"h\",0}{2,\"b\",0,\"h\"}")
        << false << ll(0) << none << none;
    // A state word carries no {code} block, so the result stays unset instead of becoming 0 or -1.
    QTest::newRow("script list refused")
        << info << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;

    QTest::newRow("dialogue files")
        << files << QByteArray("RES_GET_SCRIPT_LIST{0}{\"/s/a.txt\"}{\"/s/b c.txt\"}") << true
        << ll(0) << none
        << list("ITEM_SCRIPT_SETTING_FILE_LIST",
                rows({fields({{"STRUCT_SCRIPT_FILE_PATH", text("/s/a.txt")}}),
                      fields({{"STRUCT_SCRIPT_FILE_PATH", text("/s/b c.txt")}})}));
    // A -1 still converts successfully here and gives an empty list, unlike GET_SCRIPT_SETTING,
    // where -1 makes the conversion fail.
    QTest::newRow("dialogue files cannot be listed")
        << files << QByteArray("RES_GET_SCRIPT_LIST{-1}") << true << ll(-1) << none
        << list("ITEM_SCRIPT_SETTING_FILE_LIST", rows({}));
}

void tst_ScriptReplyConverters::scriptLists()
{
    checkRow(registry);
}

void tst_ScriptReplyConverters::scriptSetting_data()
{
    addColumns();
    const QVariantMap none;
    const QString setting = "GET_SCRIPT_SETTING";
    QTest::newRow("fifteen fields, empty credentials")
        << setting << settingReply({"", "", "", ""}) << true << ll(0) << settingItems() << none;
    QTest::newRow("fourteen fields")
        << setting << settingReply({"", "", "", ""}, false) << false << ll(0) << none << none;
    // Also fourteen fields, but the gap is in the middle: the number 3 lands where the fourth
    // credential text belongs.
    QTest::newRow("three credential fields")
        << setting << settingReply({"", "", ""}) << false << ll(0) << none << none;
    // The items equal those for empty credentials, so the content of these fields neither fails
    // the conversion nor shows up in it.
    QTest::newRow("credential fields that are no cipher text")
        << setting << settingReply({"plain", "!!", "x", "\\"}) << true << ll(0) << settingItems()
        << none;
    QTest::newRow("setting refused")
        << setting << QByteArray("RES_GET_SCRIPT_SETTING{-1}") << false << ll(-1) << none << none;
}

void tst_ScriptReplyConverters::scriptSetting()
{
    checkRow(registry);
}

// The script component sends the credentials as stored, encrypted with the
// deployment's key. Under a key of the test's own they are real cipher texts
// of known plain texts, yet neither plain nor cipher text reaches the reply.
void tst_ScriptReplyConverters::storedCredentialsNeverReachTheConsole()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Has to be set before the ini directory is asked for, so that the key file written below lies
    // under the temporary root.
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    const QString keyFile = QString::fromStdString(CommonDirUtils::instance()->concatPath(
        CommonDirUtils::instance()->getIniDir(), CryptCodec::CRYPT_SETTINGS_FILE_NAME));
    {
        // The enclosing block destroys the QFile, which flushes and closes it before
        // loadKeySetting() reads the file.
        QFile file(keyFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[CRYPT]\nENCRYPT_KEY=") + testKey + "\n");
    }
    // The outcome is kept and checked only after the variable is removed, because a failing
    // QVERIFY leaves the function at once.
    const bool loaded = CryptCodec::loadKeySetting();
    qunsetenv("VYX_ROOT");
    QVERIFY(loaded);
    QCOMPARE(CryptCodec::ENCRYPT_KEY, QByteArray(testKey));

    // One text contains a quotation mark and one a two-byte UTF-8 character. None is empty, as an
    // empty text would count as contained in every value below.
    const QList<QByteArray> plain = {"operator", "s3cret\"pw", "root", QByteArray("p\xc3\xa4ss")};
    const CryptCodec codec;
    QList<QByteArray> stored;
    for (const QByteArray &text : plain) {
        stored.append(codec.encrypt(text));
        // The round trip proves that the stored bytes are real cipher text under the test key, so
        // the converter could have decrypted them.
        QCOMPARE(codec.decrypt(stored.last()), text);
    }

    CommandClass command = requestCommand("GET_SCRIPT_SETTING");
    QVERIFY(registry.converter("GET_SCRIPT_SETTING")
                ->convert(settingReply(stored).toStdString(), command));
    // The key is static and outlives this test. It is put back ahead of the loops, so a failing
    // check there cannot skip it.
    CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY;

    for (const QString &name : credentialItems)
        QVERIFY2(same(command.itemMap.value(name), text("")), qPrintable(name));
    // Searches every item, not just the four credential names, in case a text slipped into another
    // field.
    for (auto it = command.itemMap.cbegin(); it != command.itemMap.cend(); ++it) {
        const QByteArray value = it.value().toString().toUtf8();
        for (int i = 0; i < plain.size(); ++i) {
            QVERIFY2(!value.contains(plain[i]), qPrintable(it.key()));
            QVERIFY2(!value.contains(stored[i]), qPrintable(it.key()));
        }
    }
}

void tst_ScriptReplyConverters::simulationAndNextShutdown_data()
{
    addColumns();
    const QVariantMap none;
    const QString simulation = "EXEC_SCRIPT_SIMULATION", next = "GET_NEXT_SHUTDOWN_INFO";
    auto simulated = [](const QString &value) {
        return fields({{"ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT", text(value)}});
    };
    auto nextItems = [](const QString &shutdown, const QString &startup) {
        return fields(
            {{"ITEM_NEXT_SHUTDOWN", text(shutdown)}, {"ITEM_NEXT_STARTUP", text(startup)}});
    };
    // On success the text block is dropped: "ignored" becomes an empty result text.
    QTest::newRow("test run started")
        << simulation << QByteArray("RES_EXEC_SCRIPT_SIMULATION{0}{\"ignored\"}") << true << ll(0)
        << simulated("") << none;
    QTest::newRow("test run busy")
        << simulation << QByteArray("RES_EXEC_SCRIPT_SIMULATION{-1}{\"Busy Error\"}") << true
        << ll(-1) << simulated("Busy Error") << none;
    // With -1 the text block is required. The code is still reported although the conversion
    // fails.
    QTest::newRow("test run refused without its text")
        << simulation << QByteArray("RES_EXEC_SCRIPT_SIMULATION{-1}") << false << ll(-1) << none
        << none;

    // A missing schedule block is a valid answer and gives two empty texts.
    QTest::newRow("nothing scheduled") << next << QByteArray("RES_GET_NEXT_SHUTDOWN_INFO{0}")
                                       << true << ll(0) << nextItems("", "") << none;
    // Month, day, hour and minute are padded to two digits: 2017-3-5 7:0 becomes 2017-03-05 07:00.
    QTest::newRow("shutdown and start-up, padded")
        << next << QByteArray("RES_GET_NEXT_SHUTDOWN_INFO{0}{2017-3-5 7:0,2017-3-6 8:30}") << true
        << ll(0) << nextItems("2017-03-05 07:00", "2017-03-06 08:30") << none;
    QTest::newRow("shutdown alone")
        << next << QByteArray("RES_GET_NEXT_SHUTDOWN_INFO{0}{2017-03-05 07:00}") << true << ll(0)
        << nextItems("2017-03-05 07:00", "") << none;
    // Only the shape is checked. The year is padded to four digits, while 30 February and 25:61
    // pass through unchanged.
    QTest::newRow("no calendar check")
        << next << QByteArray("RES_GET_NEXT_SHUTDOWN_INFO{0}{17-2-30 25:61}") << true << ll(0)
        << nextItems("0017-02-30 25:61", "") << none;
    QTest::newRow("date without time")
        << next << QByteArray("RES_GET_NEXT_SHUTDOWN_INFO{0}{2017-03-05}") << false << ll(0) << none
        << none;
    QTest::newRow("blank behind the result")
        << next << QByteArray("RES_GET_NEXT_SHUTDOWN_INFO{0} ") << false << ll(0) << none << none;
    QTest::newRow("next shutdown refused")
        << next << QByteArray("STATE_IS_SHUTDOWN") << false << unset() << none << none;
}

void tst_ScriptReplyConverters::simulationAndNextShutdown()
{
    checkRow(registry);
}

// Runs with a core application and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(tst_ScriptReplyConverters)
#include "tst_scriptreplyconverters.moc"
