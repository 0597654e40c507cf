// The real console on its own X display, logged on to the real agent with the
// UPS simulator: the administrator adds a read-only and a custom account on
// the user access rights screen; the read-only account then sees the
// changing controls of the UPS setting and shutdown parameter pages disabled
// and the agent refuses a write it sends anyway; the custom account's menu
// offers its one screen; the built-in administrator keeps its id and level
// and cannot be deleted; the access log lists the additions. Screenshots of
// the screen in English, Japanese and Chinese under artefacts/.

#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleSession.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QtTest>

namespace {

const QString SCREEN = QStringLiteral("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING");
const QString UPS_SETTING = QStringLiteral("SCREEN_ID_UPS_SETTING");
const QString SHUTDOWN = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING");

template <typename Check> bool waitUntil(Check done, int timeoutMs, int stepMs = 300)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}

QString md5(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Points of the screen in main-window coordinates.
const QRect CONTENTS(200, 0, 800, 730);
const QRect MENU(0, 40, 200, 660);
const QPoint REGISTER(919, 105);
const QPoint LOG(834, 105);
const QPoint LOGIN_FIELD(506, 402);
const QPoint PASS_FIELD(506, 433);
const QPoint CONFIRM_FIELD(506, 463);
const QPoint READ_ONLY(433, 526);
const QPoint CUSTOM(433, 557);
const QPoint FIRST_RIGHT(602, 409); // Shutdown Parameter Setting
const QPoint SUBMIT(839, 608);
const QPoint ROW0(260, 154);
const QPoint ROW0_MODIFY(435, 154);
const QPoint ROW0_DELETE(475, 154);

} // namespace

class tst_UserAccessScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void administratorAddsAccounts();
    void builtInAdministratorStays();
    void readOnlyAccountSeesNoChangingControl();
    void customAccountSeesItsScreen();
    void accessLogListsTheAdditions();
    void screenInEveryLanguage_data();
    void screenInEveryLanguage();

private:
    bool waitStill();
    QImage area(const QRect &rect)
    {
        return session->grab().copy(rect.translated(session->mainWindow().geometry.topLeft()));
    }
    QImage page(const QString &screenId)
    {
        return session->openScreen(screenId) && waitStill() ? area(CONTENTS) : QImage();
    }
    QString accounts() const
    {
        QFile ini(session->agent().iniDir() + "/UserAccessSetting.ini");
        return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
    }
    bool addAccount(const QString &id, const QString &password, const QPoint &kind,
                    const QString &shot);
    // The agent's console socket, logged on as `id`; null when refused.
    std::unique_ptr<QLocalSocket> directLogon(const QString &id, const QString &password);

    std::unique_ptr<ConsoleSession> session;
    ConsoleRecordExchange records;
    QImage adminUpsSetting;
    QImage adminShutdown;
    QImage adminMenu;
};

void tst_UserAccessScreens::initTestCase()
{
    registerRecordMetaTypes();
    records.init();
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    qputenv("VYX_ROOT", session->agent().root().toLocal8Bit());
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

bool tst_UserAccessScreens::waitStill()
{
    const QRect onScreen = CONTENTS.translated(session->mainWindow().geometry.topLeft());
    QImage last;
    return waitUntil(
        [&] {
            const QImage now = session->grab().copy(onScreen);
            const bool still = !now.isNull() && now == last;
            last = now;
            return still;
        },
        20000, 500);
}

bool tst_UserAccessScreens::addAccount(const QString &id, const QString &password,
                                       const QPoint &kind, const QString &shot)
{
    if (!session->clickMain(REGISTER) || !waitStill())
        return false;
    for (const auto &field : {qMakePair(LOGIN_FIELD, id), qMakePair(PASS_FIELD, password),
                              qMakePair(CONFIRM_FIELD, password)}) {
        if (!session->clickMain(field.first) || !session->type(field.second))
            return false;
    }
    if (!session->clickMain(kind))
        return false;
    if (kind == CUSTOM && !session->clickMain(FIRST_RIGHT))
        return false;
    waitStill();
    session->screenshot(shot);
    if (!session->clickMain(SUBMIT))
        return false;
    return waitUntil([&] { return accounts().contains("USER_ID=" + id); }, 20000) && waitStill();
}

std::unique_ptr<QLocalSocket> tst_UserAccessScreens::directLogon(const QString &id,
                                                                 const QString &password)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(MAC_TEMPORARY() + LOCAL_SERVER_NAME + "UISERVER_SOCKETSERVER");
    if (!socket->waitForConnected(5000))
        return nullptr;
    const QList<ExternalCommunicationDataClass> reply = records.exchange(
        socket.get(), "DATA_ID_LOGIN", {{"ITEM_LOGIN_ID", id}, {"ITEM_LOGIN_PASS", md5(password)}});
    if (reply.size() != 1 || reply.first().getCommuError() != 0 ||
        reply.first().commandClassMap().value("LOGIN_AGENT").result.toInt() != 0)
        return nullptr;
    return socket;
}

void tst_UserAccessScreens::administratorAddsAccounts()
{
    QVERIFY2(session->openScreen(SCREEN), qPrintable(session->lastError()));
    QVERIFY(waitStill());
    session->screenshot("01_account_list");
    QVERIFY(addAccount("viewer", "viewpw", READ_ONLY, "02_new_read_only_account"));
    QVERIFY(addAccount("shutdowner", "shutpw", CUSTOM, "03_new_custom_account"));
    session->screenshot("04_three_accounts");
    const QString stored = accounts();
    QVERIFY(stored.contains("CUSTOM_AUTHORITY_LIST=UA_STD\n") ||
            stored.contains("CUSTOM_AUTHORITY_LIST=UA_STD\r"));
    QVERIFY2(!stored.contains("viewpw") && !stored.contains(md5("viewpw")), "stored as typed");
}

// The Delete button of the built-in administrator stays disabled, its edit
// form offers only the password; the agent refuses what a console might send.
void tst_UserAccessScreens::builtInAdministratorStays()
{
    QVERIFY(session->openScreen(SCREEN) && waitStill());
    QVERIFY(session->clickMain(ROW0));
    QVERIFY(waitStill());
    QVERIFY(session->clickMain(ROW0_DELETE));
    QVERIFY(waitStill());
    QVERIFY(accounts().contains("USER_ID=Admin"));
    QVERIFY(session->clickMain(ROW0_MODIFY));
    QVERIFY(waitStill());
    session->screenshot("05_built_in_administrator_edit");
    // The administrator's pages, to compare the read-only account's with.
    adminUpsSetting = page(UPS_SETTING);
    adminShutdown = page(SHUTDOWN);
    QVERIFY(!adminUpsSetting.isNull() && !adminShutdown.isNull());
    adminMenu = area(MENU);

    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    std::unique_ptr<QLocalSocket> link = directLogon("Admin", "admin");
    QVERIFY(link);
    const auto result = [&](const QString &dataId, const char *command, const QVariantMap &items) {
        const QList<ExternalCommunicationDataClass> reply =
            records.exchange(link.get(), dataId, items);
        return reply.size() == 1 ? reply.first().commandClassMap().value(command).result.toInt()
                                 : -99;
    };
    // Deleting it (the last full-access account once the others are not).
    QCOMPARE(result("DATA_ID_DELETE_USER_ACCESS_RIGHTS", "DELETE_USER_PERMISSION_INFO",
                    {{"ITEM_USER_ACCESS_DELETE", 0}}),
             -1);
    // Making it read-only, or renaming it.
    for (const auto &change : {qMakePair(QString("Admin"), 1), qMakePair(QString("Boss"), 0)}) {
        QCOMPARE(result("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                        {{"ITEM_USER_ACCESS_LIST_ID_SET", 0},
                         {"ITEM_USER_ACCESS_LOGIN_ID_SET", change.first},
                         {"ITEM_USER_ACCESS_PASSWORD_SET", ""},
                         {"ITEM_USER_ACCESS_PREMISSION_SET", change.second},
                         {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}}),
                 -1);
    }
    // A second account named like the first.
    QCOMPARE(result("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                    {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                     {"ITEM_USER_ACCESS_LOGIN_ID_SET", "viewer"},
                     {"ITEM_USER_ACCESS_PASSWORD_SET", "x"},
                     {"ITEM_USER_ACCESS_PREMISSION_SET", 0},
                     {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}}),
             -1);
    records.exchange(link.get(), "DATA_ID_LOGOUT");
    link.reset();
    QVERIFY(accounts().contains("USER_ID=Admin"));
    QCOMPARE(accounts().count("USER_ID=viewer"), 1);
}

void tst_UserAccessScreens::readOnlyAccountSeesNoChangingControl()
{
    QVERIFY2(session->logOn("viewer", "viewpw"), qPrintable(session->lastError()));
    // The same pages with the same values, drawn with their controls disabled.
    const QImage upsSetting = page(UPS_SETTING);
    session->screenshot("06_read_only_ups_setting");
    const QImage shutdown = page(SHUTDOWN);
    session->screenshot("07_read_only_shutdown_parameters");
    QVERIFY(!upsSetting.isNull() && upsSetting != adminUpsSetting);
    QVERIFY(!shutdown.isNull() && shutdown != adminShutdown);
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));

    // A write sent anyway is refused by the agent, which stores nothing.
    std::unique_ptr<QLocalSocket> link = directLogon("viewer", "viewpw");
    QVERIFY(link);
    const QList<ExternalCommunicationDataClass> reply =
        records.exchange(link.get(), "DATA_ID_SET_USER_ACCESS_RIGHTS_INFO",
                         {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                          {"ITEM_USER_ACCESS_LOGIN_ID_SET", "intruder"},
                          {"ITEM_USER_ACCESS_PASSWORD_SET", "x"},
                          {"ITEM_USER_ACCESS_PREMISSION_SET", 0},
                          {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}});
    QCOMPARE(reply.size(), 1);
    QVERIFY(reply.first().getCommuError() != 0 ||
            reply.first().commandClassMap().value("SET_USER_PERMISSION_INFO").result.toInt() < 0);
    records.exchange(link.get(), "DATA_ID_LOGOUT");
    link.reset();
    QVERIFY(!accounts().contains("intruder"));
}

// Its menu greys every entry but the top page and its one screen, which it
// can open.
void tst_UserAccessScreens::customAccountSeesItsScreen()
{
    QVERIFY2(session->logOn("shutdowner", "shutpw"), qPrintable(session->lastError()));
    QVERIFY(session->openScreen(SHUTDOWN) && waitStill());
    session->screenshot("08_custom_account_menu");
    QVERIFY(area(MENU) != adminMenu);
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
}

void tst_UserAccessScreens::accessLogListsTheAdditions()
{
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(session->openScreen(SCREEN) && waitStill());
    QVERIFY(session->clickMain(LOG));
    QVERIFY(waitStill());
    session->screenshot("09_access_log");
    QFile log(session->agent().findFile("userAccessLog.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(",0,\"[viewer]\"") && text.contains(",0,\"[shutdowner]\""),
             qPrintable(text));
    QVERIFY(!text.contains("intruder"));
}

void tst_UserAccessScreens::screenInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    QTest::newRow("English") << ""
                             << "en";
    QTest::newRow("Japanese") << "ja_JP"
                              << "ja";
    QTest::newRow("Chinese") << "zh_CN"
                             << "zh";
}

void tst_UserAccessScreens::screenInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty()) {
        session->stopConsole();
        session->setLocale(locale);
        QVERIFY2(session->startConsole(), qPrintable(session->lastError()));
        QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    }
    QVERIFY(session->openScreen(SCREEN) && waitStill());
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(session->clickMain(CUSTOM));
    QVERIFY(waitStill());
    session->screenshot("10_edit_form_" + tag);
    QVERIFY(session->clickMain(LOG));
    QVERIFY(waitStill());
    session->screenshot("11_access_log_" + tag);
}

QTEST_MAIN(tst_UserAccessScreens)
#include "tst_useraccessscreens.moc"
