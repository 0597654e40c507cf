/*
 * Checks the language picked from three offered ones, the path built for the manual, and the
 * shortest time two logging calls may take. The program plays two roles: as the test runner it
 * starts itself again for each language row with a changed environment, and as that child it
 * prints one index and exits. The row's language travels in through environment variables, and the
 * answer comes back through standard output.
 */
#include "DiagnosticPause.h"
#include "common/LangselDllWrapper.h"
#include "common/Manualpathfile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// The system's languages are read once per process, so each case asks a
// fresh copy of this program, started with this variable set.
const char *const PROBE = "LANGSEL_PROBE";

int probeLanguage()
{
    // The answer is a position in this array, or -1 when nothing fits, so the order here fixes the
    // numbers in the table: "zh_CN" gives 2.
    const char *names[] = {"en", "ja", "zh-Hans"};
    return LangselDllWrapper::instance()->wrap_findCurrentLanguage(names, 3);
}

} // namespace

class tst_ManualPathAndLanguage : public QObject
{
    Q_OBJECT
private slots:
    void currentLanguage_data();
    void currentLanguage();
    void manualPathFollowsTheWorkingDirectory();
    void pausesTakeTenMilliseconds();
};

void tst_ManualPathAndLanguage::currentLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::newRow("ja") << "ja" << 1;
    QTest::newRow("zh_CN") << "zh_CN" << 2;
    QTest::newRow("fr") << "fr" << -1;
    QTest::newRow("en_US") << "en_US" << 0;
    QTest::newRow("traditional Chinese") << "zh_TW" << -1;
    QTest::newRow("first preference not offered") << "fr:ja" << 1;
}

void tst_ManualPathAndLanguage::currentLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, index);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(PROBE, "1");
    environment.insert("LANGUAGE", language);
    environment.insert("LC_ALL", "C");
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(probe.waitForFinished(30000));
    // Compared before the output, because empty output would turn into 0, which is what the
    // "en_US" row expects.
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(probe.readAllStandardOutput().trimmed().toInt(), index);
}

void tst_ManualPathAndLanguage::manualPathFollowsTheWorkingDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    Manualpathfile manual;
    const QString path = manual.getPath();
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // process in the temporary directory.
    QDir::setCurrent(before);
    QCOMPARE(path, dir.path() + "/resource/QZMV51_Hollowmark_UsersManual.pdf");
    QVERIFY(!QFile::exists(path));
}

void tst_ManualPathAndLanguage::pausesTakeTenMilliseconds()
{
    QElapsedTimer elapsed;
    elapsed.start();
    handleLog(QString());
    QVERIFY(elapsed.elapsed() >= 10);
    elapsed.restart();
    newLine();
    QVERIFY(elapsed.elapsed() >= 10);
}

int main(int argc, char **argv)
{
    // Without this branch the child would run the tests itself and start children of its own.
    if (qEnvironmentVariableIsSet(PROBE)) {
        QCoreApplication app(argc, argv);
        std::printf("%d\n", probeLanguage());
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_ManualPathAndLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_manualpathandlanguage.moc"
