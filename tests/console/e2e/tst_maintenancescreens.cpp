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
    // Opens a page of the menu from the top page, which folds every group
    // up, so that the page's group is at its own row.
    bool openEntry(const char *screenId);
    // The text of the focused control of the main window, by selecting all of
    // it and copying it.
    QString copyText(const QPoint &point);
    QString clipboard();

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
}

bool tst_MaintenanceScreens::openEntry(const char *screenId)
{
    // The session's clicks wait for each row to show what it should and click
    // again when the console dropped one while it asked the agent.
    if (session->openPage(QStringLiteral("SCREEN_ID_TOP")) &&
        session->openPage(QLatin1String(screenId)))
        return true;
    const QString shot =
        session->screenshot(QStringLiteral("failed_to_open_") + QLatin1String(screenId));
    qWarning("%s not opened: %s; what the display showed: %s", screenId,
             qPrintable(session->lastError()), qPrintable(shot));
    return false;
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
    QVERIFY2(openEntry("SCREEN_ID_COMMAND_SEND"), qPrintable(session->lastError()));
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
    QVERIFY2(openEntry("SCREEN_ID_SYSTEM_INFO"), qPrintable(session->lastError()));
    session->screenshot("03_system_information");
    QVERIFY(session->clickMain(SAVE_BUTTON));
    const bool saved = waitUntil([&] { return QFileInfo::exists(archive); }, 60000, 500);
    session->screenshot("04_system_information_saved");
    QVERIFY2(saved, "no archive: the agent refused the save or did not answer");
    // The console names the agent's folder the file went to.
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    // Until it is gone (the keys to the box itself), so that the next
    // test's clicks reach the window under it.
    QVERIFY2(session->closeMessageBoxes(), "the message box stayed open");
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
    QVERIFY2(openEntry("SCREEN_ID_ADMINISTRATOR_INFO"), qPrintable(session->lastError()));
    session->screenshot("05_administrator_information");
    const QString name = QStringLiteral("Ops desk, room 7");
    QVERIFY(session->clickMain(ADMIN_NAME_FIELD));
    QVERIFY(session->key("ctrl+a"));
    QVERIFY(session->type(name));
    QVERIFY(session->clickMain(SET_BUTTON));
    session->screenshot("06_administrator_information_set");

    // What the agent stored, read back by opening the screen afresh.
    QVERIFY2(openEntry("SCREEN_ID_COMMAND_SEND"), qPrintable(session->lastError()));
    QVERIFY2(openEntry("SCREEN_ID_ADMINISTRATOR_INFO"), qPrintable(session->lastError()));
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
