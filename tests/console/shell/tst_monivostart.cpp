/*
 * Runs the console executable as a child process against a throwaway directory tree and checks
 * what it leaves there and what it draws. The entry point brings up a private X server before the
 * Qt application and passes its display name to the tests through a global. Each test run gets a
 * fresh root directory, starts one or more consoles pointed at it, then polls for the settings
 * file they write. One test goes on to read settings and logs on the offscreen platform; the other
 * needs the X display, grabs its screen and saves the picture.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A private X display for the screenshot, started before the application so
// that the test itself can grab that display; empty when there is no Xvfb.
QString startXvfb(QProcess &xvfb)
{
    // With -displayfd 1 the server picks a free display itself and writes its number and a newline
    // to standard output, so no fixed number can clash with a display already in use.
    xvfb.start(QStringLiteral("Xvfb"),
               {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(5000))
        return QString();
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    // Read until the line is whole or Xvfb ends: on a loaded machine it may
    // take longer than one wait to start listening.
    while (!number.contains('\n') && waited.elapsed() < 10000 &&
           xvfb.state() == QProcess::Running) {
        xvfb.waitForReadyRead(500);
        number += xvfb.readAllStandardOutput();
    }
    // Output of "99\n" becomes "99" here and ":99" as the returned display name.
    number = number.trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

QProcess *xvfbProcess = nullptr;
// Set in main() before any test runs; while it is empty the screenshot test is skipped.
QString xDisplay;

} // namespace

class MonivoStartTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsAndKeepsRunning_data();
    void startsAndKeepsRunning();
    void showsTheAgentList();

private:
    std::unique_ptr<QProcess> startConsole(const QStringList &arguments,
                                           const QProcessEnvironment &extra = {});
    QString iniPath() const { return root->path() + "/var/lib/KAVEX/VYX/1.0/INI/URL.ini"; }

    // Replaced by init() before every test function and data row, so settings and logs from an
    // earlier run cannot satisfy a later check.
    std::unique_ptr<QTemporaryDir> root;
    // Owned here; cleanup() stops and deletes them, also after a failed check has left the test
    // early.
    QList<QProcess *> consoles;
};

void MonivoStartTest::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
}

void MonivoStartTest::cleanup()
{
    for (QProcess *console : qAsConst(consoles)) {
        if (console->state() != QProcess::NotRunning) {
            // Ask first and kill only after five seconds; the last wait lets the process end
            // before its QProcess is deleted.
            console->terminate();
            if (!console->waitForFinished(5000))
                console->kill();
            console->waitForFinished(5000);
        }
    }
    qDeleteAll(consoles);
    consoles.clear();
}

std::unique_ptr<QProcess> MonivoStartTest::startConsole(const QStringList &arguments,
                                                        const QProcessEnvironment &extra)
{
    auto console = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VYX_ROOT", root->path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Inserted last so that the caller's values win: showsTheAgentList() replaces "offscreen" with
    // "xcb" this way.
    environment.insert(extra);
    console->setProcessEnvironment(environment);
    console->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    console->start(QStringLiteral(MONIVO_PATH), arguments);
    return console;
}

void MonivoStartTest::startsAndKeepsRunning_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("instances");
    QTest::newRow("plain") << QStringList{} << 1;
    // Accepted and without effect: the console starts as usual.
    QTest::newRow("--stop") << QStringList{"--stop"} << 1;
    // Plain arguments are ignored; an unknown option is refused (tst_commandlinecheck).
    QTest::newRow("not an option") << QStringList{"x", "stop"} << 1;
    QTest::newRow("two consoles side by side") << QStringList{} << 2;
}

void MonivoStartTest::startsAndKeepsRunning()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, instances);

    for (int i = 0; i < instances; ++i) {
        // The list takes ownership before the check below, which returns from the function when it
        // fails.
        consoles << startConsole(arguments).release();
        QVERIFY(consoles.last()->waitForStarted(5000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(iniPath()), 20000);
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        // The expression is evaluated again on each retry, so a new QSettings looks at the file
        // each time; the file may exist before its values are in it.
        QTRY_COMPARE_WITH_TIMEOUT(
            QSettings(iniPath(), QSettings::IniFormat).value("PAGEURL/VERSION").toString(),
            QString("1.0.0"), 5000);
        QCOMPARE(settings.value("PAGEURL/PRODUCT_PAGE").toString(),
                 QString("https://example.com/product"));
        QCOMPARE(settings.value("PAGEURL/REGISTER_PAGE").toString(),
                 QString("https://example.com/register"));
        QCOMPARE(settings.value("PAGEURL/HELP_PAGE").toString(),
                 QString("https://example.com/help"));
    }
    // Still running once the window is up.
    for (QProcess *console : qAsConst(consoles))
        QVERIFY(!console->waitForFinished(1500));

    // The window loaded: its diagnostic log names no document that failed.
    const QStringList logs = QDir(root->path() + "/var/lib/KAVEX/VYX/1.0/LOG")
                                 .entryList({"QLog_Monivo_*.log"}, QDir::Files);
    // One log per console: two side by side must leave two files.
    QCOMPARE(logs.size(), instances);
    for (const QString &name : logs) {
        QFile log(root->path() + "/var/lib/KAVEX/VYX/1.0/LOG/" + name);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY2(!text.contains("failed to load component"), text.constData());
        QVERIFY2(!text.contains("main.qml"), text.constData());
    }
}

void MonivoStartTest::showsTheAgentList()
{
    if (xDisplay.isEmpty())
        QSKIP("no Xvfb display");
    QProcessEnvironment extra;
    extra.insert("QT_QPA_PLATFORM", "xcb");
    extra.insert("DISPLAY", xDisplay);
    extra.insert("QT_QUICK_BACKEND", "software");
    consoles << startConsole({}, extra).release();
    QVERIFY(consoles.last()->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(iniPath()), 20000);

    // Wait until the window has drawn something on the black root window.
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    auto drawn = [&] {
        // Window 0 means the whole screen, which the console shares with this test.
        const QImage shot = screen->grabWindow(0).toImage();
        int lit = 0;
        for (int y = 0; y < shot.height(); y += 16)
            for (int x = 0; x < shot.width(); x += 16)
                lit += qGray(shot.pixel(x, y)) > 32;
        // A 1280x1024 screen sampled every 16 pixels gives 80 x 64 = 5120 points, so about two
        // percent must be brighter than 32. An empty grab counts none and is retried.
        return lit > 100;
    };
    QTRY_VERIFY_WITH_TIMEOUT(drawn(), 20000);
    QVERIFY(consoles.last()->state() == QProcess::Running);

    // Saving an image does not create missing directories.
    QDir().mkpath(QStringLiteral(ARTEFACTS_DIR));
    const QString file = QStringLiteral(ARTEFACTS_DIR) + "/agent_list.png";
    QVERIFY(screen->grabWindow(0).save(file));
}

int main(int argc, char *argv[])
{
    QProcess xvfb;
    xvfbProcess = &xvfb;
    xDisplay = startXvfb(xvfb);
    if (!xDisplay.isEmpty()) {
        // Must be set before QGuiApplication is constructed, which chooses its platform and
        // connects to the display then.
        qputenv("DISPLAY", xDisplay.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        // The inner scope destroys the application, and with it the X connection, before the
        // server is stopped below.
        QGuiApplication application(argc, argv);
        MonivoStartTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
    return result;
}

#include "tst_monivostart.moc"
