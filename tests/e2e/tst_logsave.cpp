// The log saves in the real agent: after the simulator's mains fail, the
// event-log save in Japanese and the system-information save, as a console
// asks for them, produce the archives in the import/export directory.

#include "AgentFixture.h"

#include "CommonDirUtils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Output of one unzip run. A start failure, a run over 10 s and a nonzero exit code all give an
// empty array, the same as an empty entry, so callers notice a failure only when their check of
// the content fails.
QByteArray unzip(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Entry names of an archive, one per line from unzip's -Z1 mode. They are sorted so that a
// comparison with a fixed list does not depend on the order in which the archive was packed.
QStringList entries(const QString &archive)
{
    QStringList names =
        QString::fromUtf8(unzip({QStringLiteral("-Z1"), archive})).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

} // namespace

class TestLogSave : public QObject
{
    Q_OBJECT

private slots:
    void savesAfterMainsFailure();
};

void TestLogSave::savesAfterMainsFailure()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    // The countdown outlasts the test: only the saves are looked at.
    QVERIFY(fixture.writeShutdownTimes(600, 1, 1, 14));
    // The computer's description names the operating system.
    QDir().mkpath(fixture.rooted(QStringLiteral("/etc")));
    QFile osRelease(fixture.rooted(QStringLiteral("/etc/os-release")));
    QVERIFY(osRelease.open(QIODevice::WriteOnly));
    osRelease.write("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    osRelease.close();
    // The simulator comes first, because the port set for the agent is the one it returns.
    const QString slave = fixture.startSimulator(QStringLiteral("mains-fails.scn"));
    QVERIFY(!slave.isEmpty());
    QVERIFY(fixture.useSimulatorPort(slave));
    // A measurement every 5 s, so the data log has records to save.
    QFile upsParam(fixture.iniDir() + QStringLiteral("/UPSParam.ini"));
    // Appended, so that the settings already in the file stay.
    QVERIFY(upsParam.open(QIODevice::Append));
    upsParam.write("PARAM_DATA_LOG_RECODE_INT_NORMAL=5\nPARAM_DATA_LOG_RECODE_INT_BACK=5\n");
    upsParam.close();
    QVERIFY(fixture.installShutdownStub());
    QVERIFY(fixture.startAgent());
    QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());

    const QString saves = fixture.root() + QStringLiteral("/saves.txt");
    // Reads the file afresh at each call and gives an empty list while it does not exist, so the
    // polling below can begin before the first reply is written.
    auto lines = [&saves]() {
        QFile file(saves);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    QTRY_VERIFY_WITH_TIMEOUT(lines().contains(QStringLiteral("done")), 60000);
    const QStringList replies = lines();
    // The identifier, three replies and "done".
    QCOMPARE(replies.size(), 5);
    QVERIFY2(replies[0].size() > 4, qPrintable(replies[0])); // "ups " and the identifier
    QCOMPARE(replies[1], QStringLiteral("SAVE_EVENTLOG(\"ja_JP\") -> RES_SAVE_EVENTLOG{0} none"));
    // An unknown UPS gives -1 and leaves no bundle, while the identifier of the connected one,
    // below, gives 0 and a bundle.
    QCOMPARE(replies[2], QStringLiteral("SAVE_SYSTEM_INFO(\"no such UPS\",\"ja_JP\") -> "
                                        "RES_SAVE_SYSTEM_INFO{-1} none"));
    QVERIFY2(replies[3].endsWith(QStringLiteral(" -> RES_SAVE_SYSTEM_INFO{0} bundle")),
             qPrintable(replies[3]));

    const QString exportDir =
        QString::fromStdString(CommonDirUtils::instance()->getImportExportDir());
    const QStringList archives =
        QDir(exportDir).entryList({QStringLiteral("EventLogCSV*.zip")}, QDir::Files);
    // Also guards first() below, since a failed comparison leaves the test here.
    QCOMPARE(archives.size(), 1);
    const QString archive = exportDir + QLatin1Char('/') + archives.first();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QVERIFY(entries(archive).contains(QStringLiteral("EventLog") + today + ".csv"));
    const QByteArray bytes =
        unzip({QStringLiteral("-p"), archive, QStringLiteral("EventLog") + today + ".csv"});
    // The UTF-16 little-endian byte order mark. With it present there are at least two bytes, so
    // the length below cannot go negative: 10 bytes give (10 - 2) / 2 = 4 code units.
    QVERIFY(bytes.startsWith("\xff\xfe"));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The mains failure in the console's language.
    QVERIFY2(text.contains(QStringLiteral("入力電源異常")), qPrintable(text.right(2000)));

    // In sorted order, as entries() returns them.
    QCOMPARE(entries(exportDir + QStringLiteral("/SystemInformation.zip")),
             (QStringList{"DataLogCSV.zip", "EventLogCSV.zip", "UpsInfoLog.csv"}));
    const QByteArray info = unzip({QStringLiteral("-p"), exportDir + "/SystemInformation.zip",
                                   QStringLiteral("UpsInfoLog.csv")});
    // The system's name joins NAME and VERSION_ID from the os-release written above. The quotes
    // and commas around the values make each match a whole field.
    QVERIFY2(info.contains(",\"Debian GNU/Linux 12\",\"SIMUPS-1000\",\"SIM0000001\","),
             info.constData());
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLogSave)
#include "tst_logsave.moc"
