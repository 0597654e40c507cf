// The real console on its own X display, logged on to the real agent with the
// UPS simulator: the command-sending screen sends "Q1" to the simulator and
// shows its status line; the system-information screen has the agent save
// its archive; the administrator information is set and read back. Texts on
// the screen are read through the clipboard; each step leaves a screenshot
// under artefacts/.

#include "CommonDirUtils.h"
#include "ConsoleSession.h"

#include <QtTest>

namespace {

QStringList zipEntries(const QString &archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {"-Z1", archive});
    if (!unzip.waitForFinished(20000))
        return {};
    QStringList entries =
        QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    entries.sort();
    return entries;
}

// Rows of the detailed side menu, each 40 high, with a group's entries under
// it while it is open.
constexpr int DETAILED_SETTINGS_ROW = 0; // in the easy menu
constexpr int TOP_ROW = 1;
constexpr int OTHER_SETTINGS_ROW = 8;
constexpr int COMMAND_SENDING_ROW = OTHER_SETTINGS_ROW + 4;
constexpr int HELP_ROW = 10;
constexpr int SYSTEM_INFO_ROW = HELP_ROW + 3;
constexpr int ADMIN_INFO_ROW = HELP_ROW + 4;

// Points of the contents area, in main-window coordinates.
const QPoint COMMAND_FIELD(600, 306);
const QPoint ANSWER_AREA(600, 540);
const QPoint SAVE_BUTTON(929, 267);
const QPoint ADMIN_NAME_FIELD(672, 165);
const QPoint SET_BUTTON(844, 313);

} // namespace

class tst_MaintenanceScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void commandSending();
    void systemInformationSave();
    void administratorInformation();

private:
    // Opens a menu entry of the detailed menu: the group, then the entry once
    // the group has unfolded.
    bool openEntry(int groupRow, int entryRow);
    // The text of the focused control of the main window, by selecting all of
    // it and copying it.
    QString copyText(const QPoint &point);
    QString clipboard();
    bool regionChanges(const QRect &region, const std::function<bool()> &action)
    {
        return session->regionChanges(region, action);
    }
    bool waitStill(const QRect &region) { return session->waitStill(region, 10000); }

    std::unique_ptr<ConsoleSession> session;
};

void tst_MaintenanceScreens::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    // The system information names the operating system from here.
    QVERIFY(QDir().mkpath(session->agent().rooted(QStringLiteral("/etc"))));
    QFile osRelease(session->agent().rooted(QStringLiteral("/etc/os-release")));
    QVERIFY(osRelease.open(QIODevice::WriteOnly));
    osRelease.write("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    osRelease.close();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The detailed menu has the maintenance entries.
    const QRect menu(0, 36, 200, 600);
    QVERIFY(regionChanges(menu, [&] { return session->openMenu(DETAILED_SETTINGS_ROW); }));
    session->screenshot("00_detailed_menu");
}

bool tst_MaintenanceScreens::openEntry(int groupRow, int entryRow)
{
    // The top page's entry folds every group up, so the group is at its own
    // row; the group then unfolds with an animation.
    const QRect menu(0, 36, 200, 600);
    if (!session->openMenu(TOP_ROW) || !waitStill(menu))
        return false;
    const QRect entry(0, 36 + entryRow * 40, 200, 40);
    if (!regionChanges(entry, [&] { return session->openMenu(groupRow); }) || !waitStill(menu))
        return false;
    const QRect contents(220, 0, 780, 700);
    return regionChanges(contents, [&] { return session->openMenu(entryRow); });
}

QString tst_MaintenanceScreens::clipboard()
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", session->display());
    xclip.setProcessEnvironment(environment);
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
    if (!xclip.waitForFinished(5000)) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

QString tst_MaintenanceScreens::copyText(const QPoint &point)
{
    if (!session->clickMain(point) || !session->key("ctrl+a") || !session->key("ctrl+c"))
        return QString();
    return clipboard();
}

void tst_MaintenanceScreens::commandSending()
{
    QVERIFY2(openEntry(OTHER_SETTINGS_ROW, COMMAND_SENDING_ROW), "the screen did not open");
    session->screenshot("01_command_sending");
    QVERIFY(session->clickMain(COMMAND_FIELD));
    QVERIFY(session->type(QStringLiteral("Q1")));
    QVERIFY(session->key(QStringLiteral("Return")));
    // The simulator's status line: "(" and the input voltage first.
    QString answer;
    const bool shown = waitUntil(
        [&] {
            answer = copyText(ANSWER_AREA);
            return answer.startsWith(QLatin1Char('('));
        },
        30000, 1000);
    session->screenshot("02_command_answer");
    QVERIFY2(shown, qPrintable(answer));
    QVERIFY2(answer.startsWith(QStringLiteral("(100.0 ")), qPrintable(answer));
    QVERIFY2(!answer.contains(QLatin1Char('\n')), qPrintable(answer)); // one answer, one line
}

void tst_MaintenanceScreens::systemInformationSave()
{
    const QString archive =
        QString::fromStdString(CommonDirUtils::instance()->getImportExportDir()) +
        QStringLiteral("/SystemInformation.zip");
    QFile::remove(archive);
    QVERIFY2(openEntry(HELP_ROW, SYSTEM_INFO_ROW), "the screen did not open");
    session->screenshot("03_system_information");
    QVERIFY(session->clickMain(SAVE_BUTTON));
    const bool saved = waitUntil([&] { return QFileInfo::exists(archive); }, 60000, 500);
    session->screenshot("04_system_information_saved");
    QVERIFY2(saved, "no archive: the agent refused the save or did not answer");
    // The console names the agent's folder the file went to.
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    QVERIFY(session->closeMessageBox());
    // The UPS's information and the event log; the data log joins them once
    // it has a record.
    const QStringList entries = zipEntries(archive);
    QVERIFY2(entries.contains(QStringLiteral("UpsInfoLog.csv")) &&
                 entries.contains(QStringLiteral("EventLogCSV.zip")),
             qPrintable(entries.join(' ')));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {"-p", archive, "UpsInfoLog.csv"});
    QVERIFY(unzip.waitForFinished(20000));
    const QByteArray info = unzip.readAllStandardOutput();
    QVERIFY2(info.contains(",\"Debian GNU/Linux 12\",\"SIMUPS-1000\",\"SIM0000001\","),
             info.constData());
}

void tst_MaintenanceScreens::administratorInformation()
{
    QVERIFY2(openEntry(HELP_ROW, ADMIN_INFO_ROW), "the screen did not open");
    session->screenshot("05_administrator_information");
    const QString name = QStringLiteral("Ops desk, room 7");
    QVERIFY(session->clickMain(ADMIN_NAME_FIELD));
    QVERIFY(session->key("ctrl+a"));
    QVERIFY(session->type(name));
    QVERIFY(session->clickMain(SET_BUTTON));
    session->screenshot("06_administrator_information_set");

    // What the agent stored, read back by opening the screen afresh.
    QVERIFY2(openEntry(OTHER_SETTINGS_ROW, COMMAND_SENDING_ROW), "the other screen did not open");
    QVERIFY2(openEntry(HELP_ROW, ADMIN_INFO_ROW), "the screen did not open again");
    QString shown;
    QVERIFY2(waitUntil(
                 [&] {
                     shown = copyText(ADMIN_NAME_FIELD);
                     return shown == name;
                 },
                 20000, 1000),
             qPrintable(shown));
    session->screenshot("07_administrator_information_read_back");
}

QTEST_GUILESS_MAIN(tst_MaintenanceScreens)
#include "tst_maintenancescreens.moc"
