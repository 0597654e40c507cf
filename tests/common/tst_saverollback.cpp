// A setting changed in memory at once, whose save fails later on the settings
// writer's thread, is put back to the value the disk kept, in memory and in
// its file, and what the change did beyond them is undone; a later change
// decides instead of an earlier failed one, and nothing runs for an owner
// that has gone.

#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFile.h"
#include "IniFileWriter.h"
#include "SaveRollback.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

namespace {

QByteArray readRaw(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QByteArray form(int value)
{
    return "[A]\nX=" + QByteArray::number(value) + "\n\n";
}

// A setter as the agent's components have them: the value in memory, one
// file, previous value put back when the file is refused.
class Setting
{
public:
    explicit Setting(std::string path) : m_path(std::move(path)) {}

    int value = 0;
    // What the undo of each change saw, in the order they ran.
    QStringList undone;

    bool change(int to)
    {
        const int old = value;
        const SaveRollback::Mark begun = m_rollback.begin();
        value = to;
        if (!write()) {
            value = old;
            return false;
        }
        m_rollback.arm(
            begun,
            [this, old] {
                value = old;
                return write();
            },
            [this, to] { return value == to; },
            [this, to] { undone << QString("%1 undone, %2 in force").arg(to).arg(value); });
        return true;
    }

    bool write()
    {
        IniFile::fileinfo fi;
        int result = IniFile::open(m_path.c_str(), &fi);
        if (result == IniFile::RESULT_NOT_EXIST)
            result = IniFile::create(m_path.c_str(), &fi);
        if (result != IniFile::RESULT_OK)
            return false;
        result = IniFile::writeData(&fi, "A", "X", std::to_string(value).c_str());
        return IniFile::close(&fi) == IniFile::RESULT_OK && result == IniFile::RESULT_OK;
    }

private:
    std::string m_path;
    SaveRollback m_rollback{"the test setting"};
};

int g_rollbackLines = 0;
QtMessageHandler g_previousHandler = nullptr;

void countRollbacks(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("the test setting could not be saved")))
        ++g_rollbackLines;
    g_previousHandler(type, context, message);
}

} // namespace

class tst_SaveRollback : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        path = dir->filePath("A.ini").toStdString();
        writer = std::make_unique<IniFileWriter>();
        writer->install();
        g_rollbackLines = 0;
        g_previousHandler = qInstallMessageHandler(countRollbacks);
    }
    void cleanup()
    {
        qInstallMessageHandler(g_previousHandler);
        GatedFsync::open();
        FaultyRename::arm(FaultyRename::Fault::None);
        writer.reset();
        dir.reset();
    }

    void failedSavePutsThePreviousValueBack_data();
    void failedSavePutsThePreviousValueBack();
    void ownerGoneBeforeTheFailureIsLeftAlone();

private:
    // Every save queued up to now has ended and been reported.
    bool settled();

    std::unique_ptr<QTemporaryDir> dir;
    std::string path;
    std::unique_ptr<IniFileWriter> writer;
};

bool tst_SaveRollback::settled()
{
    // A rollback's own save is queued from the report of the failure: wait
    // until a round of reports queues nothing further.
    for (int round = 0; round < 4; ++round) {
        const IniFileWriter::Ticket last = writer->lastQueued();
        bool reported = false;
        writer->whenDone(0, last, [&](bool) { reported = true; });
        if (!QTest::qWaitFor([&] { return reported; }, 30000))
            return false;
        QCoreApplication::processEvents();
        if (writer->lastQueued() == last)
            return true;
    }
    return false;
}

void tst_SaveRollback::failedSavePutsThePreviousValueBack_data()
{
    QTest::addColumn<QString>("fault");
    // A second change, made while the first's save is on its way.
    QTest::addColumn<bool>("secondChange");
    // The value set in memory by something else before the failure is known.
    QTest::addColumn<bool>("changedElsewhere");
    QTest::addColumn<int>("inMemory");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<int>("rollbacks");
    QTest::addColumn<QStringList>("undone");

    QTest::newRow("saved") << "none" << false << false << 1 << form(1) << 0 << QStringList();
    QTest::newRow("failed") << "first" << false << false << 0 << form(0) << 1
                            << QStringList{"1 undone, 0 in force"};
    // Its file holds the later value: the earlier failure undoes nothing.
    QTest::newRow("failed, a later change saved")
        << "first" << true << false << 2 << form(2) << 0 << QStringList();
    // Not back to 1, which never reached the disk either; both undone, the
    // latest first.
    QTest::newRow("both failed") << "all" << true << false << 0 << form(0) << 1
                                 << QStringList{"2 undone, 0 in force", "1 undone, 0 in force"};
    QTest::newRow("failed, changed elsewhere since")
        << "first" << false << true << 7 << form(0) << 0 << QStringList();
}

void tst_SaveRollback::failedSavePutsThePreviousValueBack()
{
    QFETCH(QString, fault);
    QFETCH(bool, secondChange);
    QFETCH(bool, changedElsewhere);
    QFETCH(int, inMemory);
    QFETCH(QByteArray, onDisk);
    QFETCH(int, rollbacks);
    QFETCH(QStringList, undone);

    Setting setting(path);
    QVERIFY(setting.write());
    QVERIFY(settled());
    QCOMPARE(readRaw(path), form(0));

    if (fault == "first")
        FaultyRename::armFor(FaultyRename::Fault::Fail, "A.ini");
    else if (fault == "all")
        FaultyRename::armFor(FaultyRename::Fault::FailAll, "A.ini");
    // Held at the disk, so that a second change is a save of its own and
    // not the same queued one.
    GatedFsync::close();
    const int arrivals = GatedFsync::arrivals();
    QVERIFY(setting.change(1));
    QCOMPARE(setting.value, 1);
    if (secondChange) {
        QVERIFY(GatedFsync::waitForArrivals(arrivals + 1, 10000));
        QVERIFY(setting.change(2));
    }
    if (changedElsewhere)
        setting.value = 7;
    GatedFsync::open();
    QVERIFY(settled());
    FaultyRename::arm(FaultyRename::Fault::None);

    QCOMPARE(setting.value, inMemory);
    QCOMPARE(readRaw(path), onDisk);
    QCOMPARE(g_rollbackLines, rollbacks);
    QCOMPARE(setting.undone, undone);
}

void tst_SaveRollback::ownerGoneBeforeTheFailureIsLeftAlone()
{
    auto setting = std::make_unique<Setting>(path);
    QVERIFY(setting->write());
    QVERIFY(settled());
    FaultyRename::armFor(FaultyRename::Fault::Fail, "A.ini");
    QVERIFY(setting->change(1));
    setting.reset();
    QVERIFY(settled());
    QCOMPARE(g_rollbackLines, 0);
    QCOMPARE(readRaw(path), form(0));
}

QTEST_GUILESS_MAIN(tst_SaveRollback)
#include "tst_saverollback.moc"
