// The UPS operation screens of the real console on its own X display against
// the real agent with the UPS simulator: a buzzer test and a self test started
// from the manual operation screen reach the UPS, a battery date chosen on the
// UPS setting screen is written to the UPS and read back, and the start-up
// settings screen shows the UPS's settings. Each screen leaves a screenshot
// under artefacts/.

#include "CommandClass.h"
#include "ConsoleSession.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"

#include <QCryptographicHash>
#include <QtTest>

namespace {
// The contents area of the basic screen, right of the side menu.
QRect contentsArea()
{
    return QRect(210, 60, 780, 600);
}
// Controls of the screens, in the main window's coordinates.
const QPoint BUZZER_TEST(265, 207);
const QPoint SELF_TEST(264, 362);
const QPoint REPLACE_DATE_CALENDAR(679, 423);
const QPoint CALENDAR_MIDDLE_DAY(590, 542);
const QPoint DATES_SUBMIT(829, 516);
const QPoint OUTLET_B_START(264, 470);
const QPoint OUTLET_B_STOP(354, 470);
// A button's face, to tell enabled from disabled.
QRect buttonFace(const QPoint &centre)
{
    return QRect(centre - QPoint(36, 9), QSize(72, 18));
}
} // namespace

class tst_UpsScreensXvfb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void manualOperation();
    void outletBStopsAndStarts();
    void upsSetting();
    void upsStartupSetting();
    void batteryDateReachedTheUps();

private:
    // Logs on in this process, as the console does, and reads what the
    // agent and the UPS now hold; the console must have logged off.
    void readBackFromTheAgent(QString *agentDate, QString *upsDate);
    bool showScreen(const char *screenId);
    bool simulatorReported(const QString &line);
    bool clickAndSettle(const QPoint &point);
    bool changedAndSettled(const QImage &before);
    // The screen once two grabs a moment apart are the same (bounded).
    QImage settled();

    std::unique_ptr<ConsoleSession> session;
};

void tst_UpsScreensXvfb::initTestCase()
{
    registerRecordMetaTypes();
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

void tst_UpsScreensXvfb::cleanupTestCase()
{
    session.reset();
}

bool tst_UpsScreensXvfb::showScreen(const char *screenId)
{
    const QImage before = session->grab().copy(contentsArea());
    if (!session->openScreen(QLatin1String(screenId)))
        return false;
    return changedAndSettled(before);
}

bool tst_UpsScreensXvfb::clickAndSettle(const QPoint &point)
{
    const QImage before = session->grab().copy(contentsArea());
    return session->clickMain(point) && changedAndSettled(before);
}

bool tst_UpsScreensXvfb::changedAndSettled(const QImage &before)
{
    // Changed, then the same in two grabs a moment apart: the page has read
    // what it shows. Bounded, so a loaded machine only makes it slower.
    QElapsedTimer waited;
    waited.start();
    QImage last = before;
    bool changed = false;
    while (waited.elapsed() < 30000) {
        QTest::qWait(300);
        const QImage now = session->grab().copy(contentsArea());
        if (!changed) {
            changed = now != before;
        } else if (now == last) {
            return true;
        }
        last = now;
    }
    return false;
}

QImage tst_UpsScreensXvfb::settled()
{
    QElapsedTimer waited;
    waited.start();
    QImage last = session->grab();
    while (waited.elapsed() < 30000) {
        QTest::qWait(300);
        const QImage now = session->grab();
        if (now == last)
            break;
        last = now;
    }
    return last;
}

bool tst_UpsScreensXvfb::simulatorReported(const QString &line)
{
    session->agent().pollSimulator();
    return session->agent().simulatorLines().contains(line);
}

void tst_UpsScreensXvfb::manualOperation()
{
    QVERIFY2(showScreen("SCREEN_ID_MANUAL_OPERATE"), qPrintable(session->lastError()));
    session->screenshot("01_manual_operation");

    QVERIFY(session->clickMain(BUZZER_TEST));
    QTRY_VERIFY_WITH_TIMEOUT(simulatorReported(QStringLiteral("ORDER Bt")), 30000);

    QVERIFY(session->clickMain(SELF_TEST));
    QTRY_VERIFY_WITH_TIMEOUT(simulatorReported(QStringLiteral("ORDER T")), 30000);
    // The notice that the UPS started its test.
    const QString notice = session->waitForMessageBox();
    session->screenshot("02_self_test_started");
    QVERIFY2(!notice.isEmpty(), "no notice of the started self test");
    QVERIFY(session->closeMessageBox());
}

// The outlet's buttons follow what the UPS reports: running, it offers Stop;
// Stop reaches the UPS as "Obf" (an outlet switched off without an "OBS"
// order), the outlet then reads stopped and the screen offers Start, which
// brings it back ("Obn").
void tst_UpsScreensXvfb::outletBStopsAndStarts()
{
    // Not while the message box of the test before fades out.
    const QImage running = settled();
    const QImage startFace = running.copy(buttonFace(OUTLET_B_START));
    const QImage stopFace = running.copy(buttonFace(OUTLET_B_STOP));
    auto faces = [&] {
        const QImage now = session->grab();
        return qMakePair(now.copy(buttonFace(OUTLET_B_START)), now.copy(buttonFace(OUTLET_B_STOP)));
    };

    QVERIFY(session->clickMain(OUTLET_B_STOP));
    QTRY_VERIFY_WITH_TIMEOUT(simulatorReported(QStringLiteral("OUTLET B OFF")), 30000);
    QVERIFY(!session->agent().simulatorLines().filter(QStringLiteral("ORDER OBS")).size());
    // Start offered, Stop no longer.
    QTRY_VERIFY_WITH_TIMEOUT(faces().first != startFace && faces().second != stopFace, 30000);
    QVERIFY(changedAndSettled(running.copy(contentsArea())));
    session->screenshot("02a_outlet_b_stopped");

    QVERIFY(session->clickMain(OUTLET_B_START));
    QTRY_VERIFY_WITH_TIMEOUT(simulatorReported(QStringLiteral("OUTLET B ON")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(faces() == qMakePair(startFace, stopFace), 30000);
    session->screenshot("02b_outlet_b_started");
}

void tst_UpsScreensXvfb::upsSetting()
{
    QVERIFY2(showScreen("SCREEN_ID_UPS_SETTING"), qPrintable(session->lastError()));
    session->screenshot("03_ups_setting");
    // A day of the calendar's middle row, which is always of the month it
    // shows (the current one), as the replacement date; then Submit.
    QVERIFY2(clickAndSettle(REPLACE_DATE_CALENDAR), "the calendar did not open");
    session->screenshot("04_calendar");
    QVERIFY2(clickAndSettle(CALENDAR_MIDDLE_DAY), "no date was picked");
    // The toast "Submitted" covers the section while it shows.
    QVERIFY2(clickAndSettle(DATES_SUBMIT), "nothing followed the submit");
    session->screenshot("05_battery_date_submitted");
}

void tst_UpsScreensXvfb::batteryDateReachedTheUps()
{
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    QString agentDate;
    QString upsDate;
    readBackFromTheAgent(&agentDate, &upsDate);
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    QVERIFY2(upsDate.startsWith(month), qPrintable(upsDate));
    QCOMPARE(agentDate, QDate::fromString(upsDate, QStringLiteral("yyyyMMdd"))
                            .toString(QStringLiteral("yyyy-MM-dd")));
}

void tst_UpsScreensXvfb::readBackFromTheAgent(QString *agentDate, QString *upsDate)
{
    DataClassController table;
    table.init();
    ExternalCommClientAdpter adapter;
    auto exchange = [&](const char *id) {
        DataClass *entry = table.dataClassMap.value(QLatin1String(id));
        QList<QVariant> reply;
        if (!entry ||
            adapter.dataToUIServer(0, {QVariant::fromValue(ExternalCommunicationDataClass(*entry))},
                                   reply) != 0 ||
            reply.size() != 1)
            return -99;
        const auto answer = reply.first().value<ExternalCommunicationDataClass>();
        answer.convertToDataClass(entry);
        return int(answer.getCommuError());
    };
    auto command = [&](const char *id, const char *name) {
        return table.dataClassMap.value(QLatin1String(id))->commandMap.value(QLatin1String(name));
    };
    // A refused reply replaces the command's items, so they are set anew.
    auto logIn = [&] {
        CommandClass *login = command("DATA_ID_LOGIN", "LOGIN_AGENT");
        login->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = QStringLiteral("Admin");
        login->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] =
            QString::fromLatin1(QCryptographicHash::hash("admin", QCryptographicHash::Md5).toHex());
        return exchange("DATA_ID_LOGIN");
    };
    // The agent may still be closing the console's logon; a refused login
    // closes the connection, so each try connects afresh.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            adapter.disconnectFromServer();
            if (adapter.connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 30000) != 0)
                return -98;
            return logIn();
        }(),
        0, 20000);
    QCOMPARE(exchange("DATA_ID_UPS_LIST"), 0);
    const QList<QVariant> units =
        command("DATA_ID_UPS_LIST", "GET_UPS_LIST")->listMap.value(QStringLiteral("ITEM_UPS_LIST"));
    QVERIFY(!units.isEmpty());
    const QString upsId = units.first()
                              .value<CommandClass>()
                              .itemMap.value(QStringLiteral("STRUCT_UPS_ID"))
                              .toString();

    CommandClass *dates = command("DATA_ID_GET_BATTERY_CHANGE_DATE", "GET_BATTERY_CHANGE_INFO");
    dates->argument1 = upsId;
    QCOMPARE(exchange("DATA_ID_GET_BATTERY_CHANGE_DATE"), 0);
    *agentDate = dates->itemMap.value(QStringLiteral("ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE"))
                     .toString();

    CommandClass *raw = command("DATA_ID_SEND_UPS_RAW_COMMAND", "SEND_UPS_RAW_COMMAND");
    raw->argument1 = upsId;
    raw->argument2 = QStringLiteral("BRR");
    QCOMPARE(exchange("DATA_ID_SEND_UPS_RAW_COMMAND"), 0);
    *upsDate = raw->itemMap.value(QStringLiteral("ITEM_COMMAND_SEND_RAW")).toString();
    exchange("DATA_ID_LOGOUT");
    adapter.disconnectFromServer();
}

void tst_UpsScreensXvfb::upsStartupSetting()
{
    QVERIFY2(showScreen("SCREEN_ID_UPS_STARTUP_SETTING"), qPrintable(session->lastError()));
    session->screenshot("06_ups_startup_setting");
}

QTEST_GUILESS_MAIN(tst_UpsScreensXvfb)
#include "tst_upsscreensxvfb.moc"
