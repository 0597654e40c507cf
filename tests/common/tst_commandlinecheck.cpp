#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Every entry below a directory, hidden ones included.
QStringList entriesBelow(const QString &directory)
{
    QStringList entries;
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(directory.size());
    entries.sort();
    return entries;
}

// The processes whose parent is this one. The test is the subreaper of what
// it starts, so a child left behind by a program that has ended is one of them.
QList<pid_t> ownChildren()
{
    QList<pid_t> children;
    const QString self = QString::number(::getpid());
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile status("/proc/" + entry + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpression parent("^PPid:\\s*(\\d+)$", QRegularExpression::MultilineOption);
        if (parent.match(QString::fromLatin1(status.readAll())).captured(1) == self)
            children << pid;
    }
    return children;
}

// Each expected line is the whole line, or its beginning when it ends in
// "..."; a last "..." alone stands for any further lines.
bool linesMatch(const QByteArray &output, const QStringList &expected)
{
    if (!output.isEmpty() && !output.endsWith('\n'))
        return false;
    QStringList lines = QString::fromLocal8Bit(output).split('\n');
    lines.removeLast();
    for (int i = 0; i < expected.size(); ++i) {
        const QString &line = expected[i];
        if (line == "...")
            return true;
        if (i >= lines.size())
            return false;
        if (line.endsWith("...") ? !lines[i].startsWith(line.chopped(3)) : lines[i] != line)
            return false;
    }
    return lines.size() == expected.size();
}

} // namespace

// Each program refuses an option it does not know before it starts anything,
// prints its usage for --help and, where it has one, its version; the forms
// it is specified to take stay accepted.
class TestCommandLineCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programs_data();
    void programs();
};

void TestCommandLineCheck::initTestCase()
{
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QVERIFY(ownChildren().isEmpty());
}

void TestCommandLineCheck::programs_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // As linesMatch reads them; "{root}" is the run's data root.
    QTest::addColumn<QStringList>("standardOutput");
    QTest::addColumn<QStringList>("standardError");

    struct Program
    {
        const char *name;
        const char *path;
        QString usage;
        QString version;
    };
    const QList<Program> programs{
        {"Sentrel", SENTREL_PROGRAM, "usage: Sentrel ...", "Sentrel 1.0"},
        {"Traykeeper", TRAYKEEPER_PROGRAM, "usage: Traykeeper ...", "Traykeeper 1.0"},
        {"Traylet", TRAYLET_PROGRAM, "usage: Traylet ...", ""},
        {"Monivo", MONIVO_PROGRAM, "usage: Monivo ...", ""},
        {"Passwick", PASSWICK_PROGRAM, "usage: Passwick ...", ""},
        {"Keyfell", KEYFELL_PROGRAM,
         "[Usage] Keyfell -Z {SHA1-of-Certificate} [-t keychain-path] [-h]", ""},
        {"upssim", UPSSIM_PROGRAM, "usage: upssim [--times] [--stdin] SCENARIO-FILE", ""},
        {"vyxbench", VYXBENCH_PROGRAM, "usage: vyxbench ...", ""},
        {"qmlshot", QMLSHOT_PROGRAM, "usage: qmlshot ...", ""},
        {"screengrab", SCREENGRAB_PROGRAM, "usage: screengrab ...", ""},
        {"vyxconsolelink", VYXCONSOLELINK_PROGRAM,
         "usage: vyxconsolelink <user> <password> <seconds>", ""},
        {"SentrelPdfWriter", SENTRELPDFWRITER_PROGRAM,
         "usage: SentrelPdfWriter OUTPUT.pdf < document.html", ""},
    };
    auto refused = [](const Program &p, const QString &why) {
        return QStringList{QString::fromLatin1(p.name) + ": " + why, p.usage};
    };

    for (const Program &p : programs) {
        const QString name = QString::fromLatin1(p.name);
        // Passwick takes one argument of any form, its prompt: a second one
        // shows that ssh did not start it.
        const QStringList unknown = name == "Passwick" ? QStringList{"--no-such-option", "prompt"}
                                                       : QStringList{"--no-such-option"};
        QTest::newRow(qPrintable(name + " unknown option"))
            << p.path << unknown << 2 << QStringList()
            << refused(p, "unknown option '--no-such-option'");
        QTest::newRow(qPrintable(name + " --help"))
            << p.path << QStringList{"--help"} << 0 << QStringList{p.usage, "..."} << QStringList();
        if (!p.version.isEmpty())
            QTest::newRow(qPrintable(name + " --version"))
                << p.path << QStringList{"--version"} << 0 << QStringList{p.version}
                << QStringList();
    }
    auto named = [&](const char *name) {
        for (const Program &p : programs)
            if (qstrcmp(p.name, name) == 0)
                return p;
        qFatal("no program %s", name);
    };
    const Program sentrel = named("Sentrel");
    const Program keyfell = named("Keyfell");
    const Program upssim = named("upssim");
    const Program bench = named("vyxbench");
    const Program qmlshot = named("qmlshot");
    const Program screengrab = named("screengrab");

    // Typos of the stop command: none of them may start an agent.
    QTest::newRow("Sentrel --STOP") << sentrel.path << QStringList{"--STOP"} << 2 << QStringList()
                                    << refused(sentrel, "unknown option '--STOP'");
    QTest::newRow("Sentrel one argument with a comma")
        << sentrel.path << QStringList{"--stop,--start"} << 2 << QStringList()
        << refused(sentrel, "unknown option '--stop,--start'");
    QTest::newRow("Sentrel stop without dashes")
        << sentrel.path << QStringList{"stop"} << 2 << QStringList()
        << refused(sentrel, "unexpected argument 'stop'");
    QTest::newRow("Sentrel --stop and a typo")
        << sentrel.path << QStringList{"--stop", "--strat"} << 2 << QStringList()
        << refused(sentrel, "unknown option '--strat'");
    // With no agent running the stop request finds nobody, as before.
    QTest::newRow("Sentrel --stop --start") << sentrel.path << QStringList{"--stop", "--start"}
                                            << 255 << QStringList() << QStringList("...");

    // Qt's own options are taken before the check.
    for (const Program &p : {named("Traylet"), named("Monivo")}) {
        const QString name = QString::fromLatin1(p.name);
        QTest::newRow(qPrintable(name + " -platform and an unknown option"))
            << p.path << QStringList{"-platform", "offscreen", "--verbose"} << 2 << QStringList()
            << refused(p, "unknown option '--verbose'");
        QTest::newRow(qPrintable(name + " -platform and --help"))
            << p.path << QStringList{"-platform", "offscreen", "--help"} << 0
            << QStringList{p.usage, "..."} << QStringList();
    }

    // ssh's prompt is the askpass helper's argument, whatever it begins with;
    // with no agent asking, the answer is empty.
    QTest::newRow("Passwick prompt beginning with dashes")
        << QString(PASSWICK_PROGRAM) << QStringList{"--Password for root@host: "} << 0
        << QStringList() << QStringList();

    // Keyfell's values are whatever follows -Z or -t, unless it is one of its
    // options; a lower-case -z is a typo now, not an ignored value.
    QTest::newRow("Keyfell lower-case -z")
        << keyfell.path << QStringList{"-z", "00"} << 2 << QStringList()
        << refused(keyfell, "unknown option '-z'");
    QTest::newRow("Keyfell joined -Zdigest")
        << keyfell.path << QStringList{"-Z00"} << 2 << QStringList()
        << refused(keyfell, "unknown option '-Z00'");
    QTest::newRow("Keyfell -h between -Z and its value")
        << keyfell.path << QStringList{"-Z", "-h", "00"} << 0 << QStringList{keyfell.usage}
        << QStringList();
    QTest::newRow("Keyfell -Z last")
        << keyfell.path << QStringList{"-Z"} << 0 << QStringList{keyfell.usage} << QStringList();
    QTest::newRow("Keyfell digest beginning with a dash")
        << keyfell.path << QStringList{"-t", "{root}/none.pem", "-Z", "-0a"} << 0
        << QStringList{"Lookup Keychain : {root}/none.pem", "Check Certificate SHA1..",
                       "No Identity found."}
        << QStringList();

    QTest::newRow("upssim without its file")
        << upssim.path << QStringList{"--times"} << 2 << QStringList()
        << refused(upssim, "missing argument");
    QTest::newRow("vyxbench value out of range")
        << bench.path << QStringList{"--runs", "0"} << 2 << QStringList()
        << refused(bench, "missing or bad value for '--runs'");
    QTest::newRow("qmlshot --name=value") << qmlshot.path << QStringList{"--lang=ja", "--help"} << 0
                                          << QStringList{qmlshot.usage, "..."} << QStringList();
    QTest::newRow("screengrab one argument too many")
        << screengrab.path << QStringList{"a.png", "0x1", "b"} << 2 << QStringList()
        << refused(screengrab, "unexpected argument 'b'");
}

void TestCommandLineCheck::programs()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, standardOutput);
    QFETCH(QStringList, standardError);

    // The data root, and a home, working, runtime and temporary folder of the
    // run's own, so that whatever it writes shows.
    QTemporaryDir root;
    QTemporaryDir scratch;
    QVERIFY(root.isValid() && scratch.isValid());
    for (const char *folder : {"home", "work", "runtime", "tmp"})
        QVERIFY(QDir(scratch.path()).mkdir(folder));
    QVERIFY(QFile::setPermissions(scratch.filePath("runtime"), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner));
    const QStringList scratchBefore = entriesBelow(scratch.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VYX_ROOT", root.path());
    environment.insert("HOME", scratch.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", scratch.filePath("home/.config"));
    environment.insert("XDG_CACHE_HOME", scratch.filePath("home/.cache"));
    environment.insert("XDG_DATA_HOME", scratch.filePath("home/.local/share"));
    environment.insert("XDG_RUNTIME_DIR", scratch.filePath("runtime"));
    environment.insert("TMPDIR", scratch.filePath("tmp"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    for (QStringList *texts : {&arguments, &standardOutput})
        for (QString &text : *texts)
            text.replace("{root}", root.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch.filePath("work"));
    process.start(program, arguments);
    QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));
    // A program that took the command line and started would not end here.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the program did not end");
    }

    const QList<pid_t> left = ownChildren();
    for (pid_t pid : left) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    QVERIFY2(left.isEmpty(), "a child process was left behind");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);

    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(linesMatch(out, standardOutput), out.constData());
    QVERIFY2(linesMatch(err, standardError), err.constData());

    // Nothing made: no log, socket, pipe or settings file anywhere it could go.
    if (exitCode != 255)
        QCOMPARE(entriesBelow(root.path()), QStringList());
    QCOMPARE(entriesBelow(scratch.path()), scratchBefore);
}

QTEST_GUILESS_MAIN(TestCommandLineCheck)
#include "tst_commandlinecheck.moc"
