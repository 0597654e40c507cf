// What a settings change does beyond its values runs once the saves it
// queued are on the disk, and never for a save the disk refused or for an
// owner that has gone; with nothing on its way it runs at once.

#include "AfterSave.h"
#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFile.h"
#include "IniFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

namespace {

int save(const std::string &path, const char *value)
{
    IniFile::fileinfo fi;
    const int opened = IniFile::open(path.c_str(), &fi);
    if (opened == IniFile::RESULT_NOT_EXIST && IniFile::create(path.c_str(), &fi) != 0)
        return -1;
    if (opened != IniFile::RESULT_OK && opened != IniFile::RESULT_NOT_EXIST)
        return opened;
    IniFile::writeData(&fi, "A", "X", value);
    return IniFile::close(&fi);
}

} // namespace

class tst_AfterSave : public QObject
{
    Q_OBJECT

private slots:
    void effectFollowsTheDisk_data();
    void effectFollowsTheDisk();
};

void tst_AfterSave::effectFollowsTheDisk_data()
{
    QTest::addColumn<bool>("withWriter");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("ownerGoes");
    // What happened: "at once", "late", "refused" or "".
    QTest::addColumn<QString>("outcome");
    QTest::newRow("saved at once, no writer") << false << true << false << false << "at once";
    QTest::newRow("nothing queued") << true << false << false << false << "at once";
    QTest::newRow("on the disk later") << true << true << false << false << "late";
    QTest::newRow("refused by the disk") << true << true << true << false << "refused";
    QTest::newRow("owner gone before the disk") << true << true << false << true << "";
}

void tst_AfterSave::effectFollowsTheDisk()
{
    QFETCH(bool, withWriter);
    QFETCH(bool, saves);
    QFETCH(bool, refused);
    QFETCH(bool, ownerGoes);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("A.ini").toStdString();
    std::unique_ptr<IniFileWriter> writer;
    if (withWriter) {
        writer = std::make_unique<IniFileWriter>();
        writer->install();
    }
    if (refused)
        FaultyRename::armFor(FaultyRename::Fault::Fail, "A.ini");
    // The writer's saves wait at the disk until the effect has been asked
    // for; without one the save is made on this thread.
    if (writer)
        GatedFsync::close();
    auto owner = std::make_unique<AfterSave>();
    const AfterSave::Mark begun = AfterSave::begin();
    if (saves)
        QCOMPARE(save(path, "1"), 0);
    QString happened;
    owner->run(
        begun, [&happened](bool late) { happened = late ? "late" : "at once"; },
        [&happened] { happened = "refused"; });
    if (!writer || writer->lastQueued() <= begun)
        QCOMPARE(happened, outcome);
    // Not before the disk has it.
    QCoreApplication::processEvents();
    QVERIFY(happened.isEmpty() || outcome == "at once");
    if (ownerGoes)
        owner.reset();
    bool ended = !writer;
    if (writer)
        writer->whenDone(begun, writer->lastQueued(), [&ended](bool) { ended = true; });
    GatedFsync::open();
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QCOMPARE(happened, outcome);
    FaultyRename::arm(FaultyRename::Fault::None);
}

QTEST_GUILESS_MAIN(tst_AfterSave)
#include "tst_aftersave.moc"
