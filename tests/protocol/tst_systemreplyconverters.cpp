/*
 * Feeds literal reply strings for the permission, administrator and system information commands to
 * the converters and states what each must yield. Every data function calls addColumns() and then
 * streams rows in one fixed order: command, reply, expected return value, expected result code,
 * expected items, expected lists. The test function of the same name passes the shared registry to
 * checkRow() for each row. In the replies the first group carries a code and the next one the
 * values.
 */
#include "ConverterTable.h"

#include <QtTest>

using namespace ConverterTable;

namespace {

// Wraps the whole string list in one QVariant, so that a list of screens can be the value of a
// single item.
QVariant names(const QStringList &list)
{
    return QVariant(list);
}

// The order is that of the values in the reply: text number i belongs to name i, so "t0" is the
// model and "t10" is ITEM_SYS_UAS. Moving a name changes what the rows below expect.
const QStringList upsInfoItems = {"ITEM_SYS_UPS_MODEL",
                                  "ITEM_SYS_UPSSERIAL_NUMBER",
                                  "ITEM_SYS_BATTERY_REPLACEMENT_LAST_DATE",
                                  "ITEM_SYS_EXPANSION_BATTERY",
                                  "ITEM_SYS_UAS0",
                                  "ITEM_SYS_UOS",
                                  "ITEM_SYS_DIC",
                                  "ITEM_SYS_RRTC",
                                  "ITEM_SYS_TOT",
                                  "ITEM_SYS_TBN",
                                  "ITEM_SYS_UAS"};

// Builds one value group of numbered quoted texts: a count of 2 gives {"t0","t1"}. As no two texts
// are equal, a value stored under the wrong name shows up.
QByteArray quotedTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QString("\"t%1\"").arg(i));
    return "{" + texts.join(",").toLatin1() + "}";
}

} // namespace

class tst_SystemReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void permissionsAndAdmin_data();
    void permissionsAndAdmin();
    void systemInformation_data();
    void systemInformation();

private:
    ConvertUIData registry;
};

void tst_SystemReplyConverters::permissionsAndAdmin_data()
{
    // The columns must exist before the first newRow(), and each row must stream its values in
    // their order.
    addColumns();
    const QVariantMap none;
    const QString ui = "GET_USER_PERMISSION_UI_INFO", admin = "GET_ADMIN_INFO";
    auto rights = [](qint64 level, const QStringList &screens, qint64 type) {
        return fields({{"ITEM_USER_ACCESS_AUTH", ll(level)},
                       {"ITEM_USER_ACCESS_SCREEN", names(screens)},
                       {"ITEM_USER_ACCESS_ACCOUNT_TYPE", ll(type)}});
    };
    // The screens arrive as one quoted text, so the comma inside the quotes does not separate
    // values of the group; it splits the text afterwards.
    QTest::newRow("two screens") << ui
                                 << QByteArray(
                                        "RES_GET_USER_PERMISSION_UI_INFO{0}{2,\"UA_SCR,UA_LOG\",1}")
                                 << true << ll(0) << rights(2, {"UA_SCR", "UA_LOG"}, 1) << none;
    QTest::newRow("no screen: one empty text")
        << ui << QByteArray("RES_GET_USER_PERMISSION_UI_INFO{0}{1,\"\",0}") << true << ll(0)
        << rights(1, {""}, 0) << none;
    QTest::newRow("empty part kept, case kept")
        << ui << QByteArray("RES_GET_USER_PERMISSION_UI_INFO{0}{0,\"UA_A,,ua_b\",0}") << true
        << ll(0) << rights(0, {"UA_A", "", "ua_b"}, 0) << none;
    // The code -1 still reaches the result although the conversion returns false.
    QTest::newRow("refused") << ui << QByteArray("RES_GET_USER_PERMISSION_UI_INFO{-1}") << false
                             << ll(-1) << none << none;

    QTest::newRow("admin") << admin
                           << QByteArray(
                                  "RES_GET_ADMIN_INFO{0}{\"J. Doe\",\"Room \\\"7\\\"\",\"+1 555\"}")
                           << true << ll(0)
                           << fields({{"ITEM_GET_ADMIN_ADMINISTRATOR", text("J. Doe")},
                                      {"ITEM_GET_ADMIN_LOCATION", text("Room \"7\"")},
                                      {"ITEM_GET_ADMIN_TEL_NUMBER", text("+1 555")}})
                           << none;
    // Here the code 0 is not handed on: without the three texts the result is marked(), just as
    // for a reply that is no answer to the command.
    QTest::newRow("admin without a value group")
        << admin << QByteArray("RES_GET_ADMIN_INFO{0}") << false << marked() << none << none;
    QTest::newRow("admin refused")
        << admin << QByteArray("STATE_IS_LOGOUT") << false << marked() << none << none;
}

void tst_SystemReplyConverters::permissionsAndAdmin()
{
    checkRow(registry);
}

void tst_SystemReplyConverters::systemInformation_data()
{
    addColumns();
    const QVariantMap none;
    QVariantMap upsInfo;
    for (int i = 0; i < upsInfoItems.size(); ++i)
        upsInfo.insert(upsInfoItems[i], text(QString("t%1").arg(i)));
    // The bytes c3 a9 are one character in UTF-8. Read as Latin-1 they would become two, and the
    // name would not match.
    QTest::newRow("computer")
        << "GET_SYSTEM_PC_INFO"
        << QByteArray("RES_GET_SYSTEM_PC_INFO{0}{\"host\xc3\xa9\",\"Debian 12\"}") << true << ll(0)
        << fields({{"ITEM_SYS_PC_NAME", text(QString::fromUtf8("host\xc3\xa9"))},
                   {"ITEM_SYS_OS", text("Debian 12")}})
        << none;
    QTest::newRow("UPS, eleven texts")
        << "GET_SYSTEM_UPS_INFO"
        << "RES_GET_SYSTEM_UPS_INFO{0}" + quotedTexts(11) << true << ll(0) << upsInfo << none;
    // One text short fails the whole group: none of the ten texts is kept, but the code 0 is.
    QTest::newRow("UPS, ten texts")
        << "GET_SYSTEM_UPS_INFO"
        << "RES_GET_SYSTEM_UPS_INFO{0}" + quotedTexts(10) << false << ll(0) << none << none;
    // Empty texts still produce their items, so all eleven names are expected here too.
    QTest::newRow("UPS, replacement date not reformatted")
        << "GET_SYSTEM_UPS_INFO"
        << QByteArray("RES_GET_SYSTEM_UPS_INFO{0}{\"M\",\"S\",\"20170315\",\"\",\"\",\"\",\"\","
                      "\"\",\"\",\"\",\"\"}")
        << true << ll(0)
        << QVariantMap({{"ITEM_SYS_UPS_MODEL", text("M")},
                        {"ITEM_SYS_UPSSERIAL_NUMBER", text("S")},
                        {"ITEM_SYS_BATTERY_REPLACEMENT_LAST_DATE", text("20170315")},
                        {"ITEM_SYS_EXPANSION_BATTERY", text("")},
                        {"ITEM_SYS_UAS0", text("")},
                        {"ITEM_SYS_UOS", text("")},
                        {"ITEM_SYS_DIC", text("")},
                        {"ITEM_SYS_RRTC", text("")},
                        {"ITEM_SYS_TOT", text("")},
                        {"ITEM_SYS_TBN", text("")},
                        {"ITEM_SYS_UAS", text("")}})
        << none;
    QTest::newRow("hypervisor service")
        << "GET_HYPERV_SERVICE_INSTALLED" << QByteArray("RES_GET_HYPERV_SERVICE_INSTALLED{0}{0}")
        << true << ll(0) << fields({{"ITEM_GET_HYPERV_SERVICE_INSTALLED", ll(0)}}) << none;
    QTest::newRow("OS shutdown mode grey-out")
        << "GET_OSSHUTDOWNMODE_GRAYOUT" << QByteArray("RES_GET_OSSHUTDOWNMODE_GRAYOUT{0}{1}")
        << true << ll(0) << fields({{"ITEM_OSSHUTDOWNMODE_GRAYOUT_INFO", ll(1)}}) << none;
    QTest::newRow("OS shutdown mode, no group")
        << "GET_OSSHUTDOWNMODE_GRAYOUT" << QByteArray("RES_GET_OSSHUTDOWNMODE_GRAYOUT{0}") << false
        << ll(0) << none << none;
}

void tst_SystemReplyConverters::systemInformation()
{
    checkRow(registry);
}

QTEST_GUILESS_MAIN(tst_SystemReplyConverters)
#include "tst_systemreplyconverters.moc"
