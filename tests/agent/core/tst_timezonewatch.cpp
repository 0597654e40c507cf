// The agent reads the time zone from the zone file once at its start and
// follows changes of that file from a thread of its own: what TZ becomes for
// each kind of zone file (UTC without one), and a zone changed while the
// agent runs, by a new link or by a file copied over, or a zone file that
// comes where there was none, is in force for the next local time and is
// logged once.

#include "LocalTimeZone.h"
#include "TimeZoneWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

const QString kZones = QStringLiteral("/usr/share/zoneinfo/");

// Local time minus UTC at a winter instant, in hours.
int hoursAhead()
{
    const time_t winter = 1737000000; // mid-January 2025
    tm local{};
    localtime_r(&winter, &local);
    return int(local.tm_gmtoff / 3600);
}

// Replaces path by a link to target as the system's tools do: a new link
// renamed over the old one.
bool relink(const QString &target, const QString &path)
{
    const QString fresh = path + ".new";
    QFile::remove(fresh);
    return QFile::link(target, fresh) &&
           ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

// Writes source's zone over path in place. The C library takes a file of
// the same inode and modification second for the one it read: each copy
// here is a minute apart from the one before, as changes made by hand are.
bool copyOver(const QString &source, const QString &path)
{
    QFile from(source);
    QFile to(path);
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::ReadWrite))
        return false;
    const QDateTime modified = to.fileTime(QFileDevice::FileModificationTime).addSecs(60);
    const QByteArray zone = from.readAll();
    return to.resize(0) && to.write(zone) == zone.size() && to.flush() &&
           to.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The zone changes the watch logged, counted from the last reset.
QAtomicInt zoneChangesLogged;
QtMessageHandler previousHandler = nullptr;

void countZoneChanges(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg && message.startsWith(QLatin1String("Time zone now")))
        zoneChangesLogged.fetchAndAddOrdered(1);
    previousHandler(type, context, message);
}

} // namespace

class TestTimeZoneWatch : public QObject
{
    Q_OBJECT

    QByteArray m_savedZone;
    bool m_hadZone = false;

private slots:
    void init();
    void cleanup();
    void zoneFromFile_data();
    void zoneFromFile();
    void zoneOfTheEnvironmentWins();
    void noZoneFileRunsInUtc();
    void changeIsFollowed_data();
    void changeIsFollowed();
    void zoneFileThatComesIsLoggedOnce();
};

void TestTimeZoneWatch::init()
{
    m_hadZone = qEnvironmentVariableIsSet("TZ");
    m_savedZone = qgetenv("TZ");
    QVERIFY2(QFile::exists(kZones + "Europe/Berlin"), "tzdata is not installed");
}

void TestTimeZoneWatch::cleanup()
{
    if (m_hadZone)
        qputenv("TZ", m_savedZone);
    else
        qunsetenv("TZ");
    tzset();
}

void TestTimeZoneWatch::zoneFromFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // "@" stands for the zone file's path
    QTest::newRow("link into the zone folder") << "zone link"
                                               << "Europe/Berlin";
    QTest::newRow("link by a relative path") << "relative link"
                                             << "Asia/Tokyo";
    QTest::newRow("link to a file elsewhere") << "other link"
                                              << ":@.copy";
    QTest::newRow("file of its own") << "copy"
                                     << ":@";
    QTest::newRow("dangling link") << "dangling"
                                   << "";
    QTest::newRow("no file") << "none"
                             << "";
}

void TestTimeZoneWatch::zoneFromFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.path() + "/localtime";
    if (kind == "zone link")
        QVERIFY(QFile::link(kZones + "Europe/Berlin", file));
    else if (kind == "relative link")
        QVERIFY(QFile::link(QDir(dir.path()).relativeFilePath(kZones + "Asia/Tokyo"), file));
    else if (kind == "other link")
        QVERIFY(QFile::copy(kZones + "Europe/Berlin", file + ".copy") &&
                QFile::link(file + ".copy", file));
    else if (kind == "copy")
        QVERIFY(QFile::copy(kZones + "Europe/Berlin", file));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.path() + "/gone", file));
    QCOMPARE(QString::fromLocal8Bit(zoneFromLocaltime(file)), expected.replace("@", file));
}

// A TZ of the environment is what the C library follows; the agent keeps it.
void TestTimeZoneWatch::zoneOfTheEnvironmentWins()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(root.path() + "/etc"));
    QVERIFY(QFile::link(kZones + "Asia/Tokyo", root.path() + "/etc/localtime"));
    const QByteArray savedRoot = qgetenv("VYX_ROOT");
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    qputenv("TZ", "Europe/Berlin");
    const bool set = setZoneFromSystem();
    const QByteArray zone = qgetenv("TZ");
    qunsetenv("TZ");
    const bool setUnset = setZoneFromSystem();
    const QByteArray found = qgetenv("TZ");
    const int ahead = hoursAhead();
    qputenv("VYX_ROOT", savedRoot);
    QVERIFY(!set);
    QCOMPARE(zone, QByteArray("Europe/Berlin"));
    QVERIFY(setUnset);
    QCOMPARE(found, QByteArray("Asia/Tokyo"));
    QCOMPARE(ahead, 9);
}

// The C library takes UTC then too, but with TZ unset it looks for the zone
// file at every local time it converts.
void TestTimeZoneWatch::noZoneFileRunsInUtc()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray savedRoot = qgetenv("VYX_ROOT");
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    qunsetenv("TZ");
    const bool set = setZoneFromSystem();
    qputenv("VYX_ROOT", savedRoot);
    QVERIFY(set);
    QCOMPARE(qgetenv("TZ"), QByteArray("UTC0"));
    QCOMPARE(hoursAhead(), 0);
}

void TestTimeZoneWatch::changeIsFollowed_data()
{
    QTest::addColumn<bool>("linked");
    // The usual way: a link replaced by another.
    QTest::newRow("new link") << true;
    // A zone file written over in place, twice: the C library reads it
    // again each time.
    QTest::newRow("file copied over") << false;
}

void TestTimeZoneWatch::changeIsFollowed()
{
    QFETCH(bool, linked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.path() + "/localtime";
    if (linked)
        QVERIFY(QFile::link(kZones + "Europe/Berlin", file));
    else
        QVERIFY(QFile::copy(kZones + "Europe/Berlin", file));
    const QByteArray start = zoneFromLocaltime(file);
    applyZone(start);
    QCOMPARE(hoursAhead(), 1);

    TimeZoneWatch watch(file, start);
    // Other files of the folder come and go unheeded.
    QFile other(dir.path() + "/other");
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("x") == 1);
    other.close();
    if (linked)
        QVERIFY(relink(kZones + "Asia/Tokyo", file));
    else
        QVERIFY(copyOver(kZones + "Asia/Tokyo", file));
    QTRY_COMPARE(hoursAhead(), 9);
    if (linked)
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo"));

    if (linked)
        QVERIFY(relink(kZones + "America/New_York", file));
    else
        QVERIFY(copyOver(kZones + "America/New_York", file));
    QTRY_COMPARE(hoursAhead(), -5);
}

// A zone file put where there was none: its creation, its writing and its
// time set are one change, and the same zone written again is none.
void TestTimeZoneWatch::zoneFileThatComesIsLoggedOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.path() + "/localtime";
    applyZone("UTC0");
    zoneChangesLogged = 0;
    previousHandler = qInstallMessageHandler(countZoneChanges);
    {
        TimeZoneWatch watch(file, "UTC0");
        QFile zone(kZones + "Europe/Berlin");
        QVERIFY(zone.open(QIODevice::ReadOnly));
        const QByteArray bytes = zone.readAll();
        // Created empty, then written, as cp does.
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly) && created.flush());
        QVERIFY(created.write(bytes) == bytes.size());
        created.close();
        QTRY_COMPARE(hoursAhead(), 1);
        QVERIFY(copyOver(kZones + "Europe/Berlin", file));
        QVERIFY(copyOver(kZones + "Asia/Tokyo", file));
        QTRY_COMPARE(hoursAhead(), 9);
        // The messages come in order: Tokyo's is the last one.
        QTRY_VERIFY(zoneChangesLogged.loadAcquire() >= 2);
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previousHandler);
    QCOMPARE(zoneChangesLogged.loadAcquire(), 2);
}

QTEST_GUILESS_MAIN(TestTimeZoneWatch)
#include "tst_timezonewatch.moc"
