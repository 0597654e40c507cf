// The terminal processes against stub programs: the exact ssh and telnet
// argument vectors, refused hosts and users, the askpass path of the
// password and its absence from every log, the local script run as a file
// from the scripts folder only, and how a local script's end is judged.

#include "CommonDirUtils.h"
#include "LocalIpcNames.h"
#include "MacBotException.h"
#include "MacSHScriptKickProcessAccessor.h"
#include "MacSSHProcessAccessor.h"
#include "MacTelnetProcessAccessor.h"
#include "ScriptShutdownParams.h"
#include "TerminalProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {
// Guards logged, since Qt calls a message handler on whichever thread logs.
QMutex logMutex;
QStringList logged;

// Drops the message type and context and keeps the bare text, which is what the secrecy checks
// search.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&logMutex);
    logged << message;
}

// Joins under the lock, so the caller gets a snapshot that later messages do not change.
QString allLogged()
{
    QMutexLocker locker(&logMutex);
    return logged.join(QLatin1Char('\n'));
}

QString scriptDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
}

// The mode is set by chmod after writing, so the umask has no say in it. A QVERIFY that fails here
// returns from this helper alone: the failure is recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

// The mask strips the file type and keeps the permission, set-id and sticky bits: 0100600 becomes
// 0600. A file that can't be examined gives 0, so a comparison with a real mode fails for a
// missing file.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Fills two accounts. The tests vary the first, while the second has fixed values, so a mix-up of
// the two would show in the recorded arguments or password.
ScriptShutdownParams params(const QString &user, const QString &password = QString())
{
    ScriptShutdownParams p;
    p.setParam(QStringLiteral("u1"), user);
    p.setParam(QStringLiteral("p1"), password);
    p.setParam(QStringLiteral("u2"), QStringLiteral("superuser"));
    p.setParam(QStringLiteral("p2"), QStringLiteral("second-secret"));
    return p;
}

// Records its arguments one per line and the askpass environment, fetches
// the password through SSH_ASKPASS, complains on standard error with what it
// got, prompts, and records the line it is sent.
const QByteArray kSshStub = R"(#!/bin/bash
rec="$VYX_ROOT/record"
printf '%s\n' "$@" > "$rec/args"
if [ "$1" = "-F" ]; then cp "$2" "$rec/config"; stat -c %a "$2" > "$rec/configmode"; fi
{ echo "SSH_ASKPASS=$SSH_ASKPASS"; echo "DISPLAY=$DISPLAY"
  echo "SSH_ASKPASS_REQUIRE=$SSH_ASKPASS_REQUIRE"; } > "$rec/env"
if [ -p "$(dirname "$SSH_ASKPASS")/../../../../../../var/lib/KAVEX/VYX/1.0/tmp/askps.in" ]; then
  echo yes > "$rec/pipes"; else echo no > "$rec/pipes"; fi
pw=$("$SSH_ASKPASS" "password: ")
printf '%s' "$pw" > "$rec/password"
echo "Permission denied for $pw" >&2
printf 'login: '
read -r line
printf '%s' "$line" > "$rec/stdin"
)";

// Prints one line and exits with 0 without reading its input. That line is what
// telnetArgumentVectors() expects to read back.
const QByteArray kRecordingStub = R"(#!/bin/bash
printf '%s\n' "$@" > "$VYX_ROOT/record/args"
printf 'Trying...\n'
)";

// A shell that records that it ran, then is the real shell.
const QByteArray kShellStub = R"(#!/bin/bash
printf '%s\n' "$@" > "$VYX_ROOT/record/args"
exec /bin/bash "$@"
)";
} // namespace

// The stubs are written once into a temporary root, and each run leaves its traces in the record
// folder there. init() empties that folder before every test function and data row, so a missing
// record file shows that a stub did not run. The tests therefore judge a terminal both by its own
// signals and return values and by what the started program saw.
class TestTerminalProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void sshArgumentVectors_data();
    void sshArgumentVectors();
    void telnetArgumentVectors_data();
    void telnetArgumentVectors();
    void refusedHostsAndUsers_data();
    void refusedHostsAndUsers();
    void passwordOnlyThroughAskpass();
    void noPasswordNoPipes();
    void failedStartsThrow_data();
    void failedStartsThrow();
    void standardErrorAndCharacterSet();
    void localScriptRunsAsFile();
    void terminalHasNoControllingTerminal();
    void localScriptPathsRefused_data();
    void localScriptPathsRefused();
    void localScriptEnd_data();
    void localScriptEnd();
    void programSettings();

private:
    QString path(const QString &relative) const { return root->path() + '/' + relative; }
    // A file that is missing and one that is empty both give an empty array, so tests that must
    // tell them apart use QFile::exists() instead.
    QByteArray recorded(const QString &name) const;
    QStringList recordedArgs() const;
    bool runToEnd(RemoteTerminalProcessAccessor &terminal, const ScriptShutdownParams &p);

    // Owns the temporary folder and deletes it with everything in it when this object goes. It is
    // empty until initTestCase() has run, so path() must not be called before that.
    std::unique_ptr<QTemporaryDir> root;
};

// Builds the tree that the tests share. A failed check here makes Qt Test skip the test functions.
void TestTerminalProcesses::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxtp-XXXXXX")));
    QVERIFY(root->isValid());
    // Set before the paths below are asked for: the askpass program is expected under this folder,
    // and the stubs, which inherit the environment, find their record folder through it.
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
    QVERIFY(QDir().mkpath(path("bin")));
    writeFile(path("bin/ssh"), kSshStub, 0700);
    writeFile(path("bin/telnet"), kRecordingStub, 0700);
    writeFile(path("bin/bash"), kShellStub, 0700);
    // The askpass helper where the ssh terminal points SSH_ASKPASS.
    QCOMPARE(MacSSHProcessAccessor::askPassProgram(), path("usr/local/bin/KAVEX/VYX/1.0/Passwick"));
    QVERIFY(QDir().mkpath(path("usr/local/bin/KAVEX/VYX/1.0")));
    // QFile::copy() carries the permissions over, so the helper stays executable for the ssh stub
    // that calls it.
    QVERIFY(QFile::copy(QStringLiteral(FAKE_ASKPASS), MacSSHProcessAccessor::askPassProgram()));
    QVERIFY(QDir().mkpath(MAC_TEMPORARY()));
    // From here on Qt's messages go to the list instead of the test output, until
    // cleanupTestCase() puts the default handler back.
    qInstallMessageHandler(recordMessage);
}

void TestTerminalProcesses::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
}

// Runs before each test function and again before each data row, so no row sees the files or log
// lines of the one before.
void TestTerminalProcesses::init()
{
    QDir(path("record")).removeRecursively();
    QVERIFY(QDir().mkpath(path("record")));
    // Removing the whole folder also clears links and odd modes left by a row; QFile::link() in
    // localScriptPathsRefused() would fail if its link were still there.
    QDir(scriptDir()).removeRecursively();
    QVERIFY(QDir().mkpath(scriptDir()));
    // This file is the marker that the injection cases would create if their text were ever run as
    // a command.
    QFile::remove(path("pwned"));
    QMutexLocker locker(&logMutex);
    logged.clear();
}

QByteArray TestTerminalProcesses::recorded(const QString &name) const
{
    QFile file(path("record/" + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stub ends each argument with a line feed, so splitting leaves one empty piece at the end.
// Just that one is dropped: "a\n\n" gives "a" and an empty argument. An argument with a line feed
// inside would come back as two.
QStringList TestTerminalProcesses::recordedArgs() const
{
    QStringList args = QString::fromUtf8(recorded("args")).split('\n');
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

// Opens the terminal, sends one line and waits up to ten seconds for its end. An exception from
// open() passes through to the caller. Programs that read before they end can count on that one
// line.
bool TestTerminalProcesses::runToEnd(RemoteTerminalProcessAccessor &terminal,
                                     const ScriptShutdownParams &p)
{
    // The spy has to exist before open(), or the end of a quick program could be missed. closed is
    // overloaded, so the variant with an int must be named.
    QSignalSpy ended(&terminal, QOverload<int>::of(&RemoteTerminalAccessor::closed));
    terminal.open(p);
    // Answers a stub that waits for a line.
    terminal.write(QStringLiteral("\n"));
    // wait() sees just the signals that come while it waits; the count covers an end already
    // signalled during open() or write().
    return ended.wait(10000) || ended.count() == 1;
}

void TestTerminalProcesses::sshArgumentVectors_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("expected");
    // The double dash ends option parsing, so the host after it can't be taken for an option.
    const QStringList tail{"-o", "StrictHostKeyChecking=accept-new", "--", "h"};
    // CONFIG stands for the path of the temporary config file, which differs from run to run;
    // sshArgumentVectors() puts the word in its place before comparing. Without a user there is no
    // such file and the list starts at -tt.
    QTest::newRow("user and port")
        << 2 << "u"
        << "p" << QStringList{"-F", "CONFIG", "-tt", "-2", "-p", "p"} + tail;
    QTest::newRow("no user") << 2 << ""
                             << "p" << QStringList{"-tt", "-2", "-p", "p"} + tail;
    QTest::newRow("no port") << 2 << "u"
                             << "" << QStringList{"-F", "CONFIG", "-tt", "-2"} + tail;
    // The version picks -1 or -2; with neither user nor port nothing else varies, which leaves
    // -tt, -1 and the fixed tail.
    QTest::newRow("version 1, neither") << 1 << ""
                                        << "" << QStringList{"-tt", "-1"} + tail;
}

void TestTerminalProcesses::sshArgumentVectors()
{
    QFETCH(int, version);
    QFETCH(QString, user);
    QFETCH(QString, port);
    QFETCH(QStringList, expected);
    MacSSHProcessAccessor ssh(root->path(), path("bin/ssh"),
                              MacSSHProcessAccessor::hostArguments(version, port, "h"));
    QVERIFY(runToEnd(ssh, params(user)));
    QStringList args = recordedArgs();
    // The user name is never an argument: it is in an owner-only config file
    // that goes with the run.
    if (args.size() > 1 && args.first() == "-F") {
        // The file must be gone once the run has ended, so its content and mode are checked on
        // what the stub saved while it still existed.
        QVERIFY(!QFile::exists(args.at(1)));
        args[1] = "CONFIG";
        // ssh takes the first value it finds for a setting, so the User line has to stand before
        // the includes to win over them. Both usual files are included by hand because ssh skips
        // the system-wide one when it is given -F.
        QCOMPARE(recorded("config"),
                 QByteArray("User \"" + user.toUtf8() +
                            "\"\nInclude ~/.ssh/config\nInclude /etc/ssh/ssh_config\n"));
        QCOMPARE(recorded("configmode"), QByteArray("600\n"));
    }
    QCOMPARE(args, expected);
    // Compares whole arguments, not parts of them. The row without a user has nothing to look for.
    QVERIFY(!args.contains(user) || user.isEmpty());
    // With force, ssh asks the helper even when it has a terminal; ssh versions that don't know
    // that setting want DISPLAY to be set before they use a helper.
    QCOMPARE(recorded("env"),
             "SSH_ASKPASS=" + path("usr/local/bin/KAVEX/VYX/1.0/Passwick").toUtf8() +
                 "\nDISPLAY=dummy:0\nSSH_ASKPASS_REQUIRE=force\n");
    if (!user.isEmpty()) {
        // The user is the single letter u, which would turn up in almost any log text, so the
        // quoted form used for logged arguments is searched. The next check shows that the
        // arguments were logged at all, without which this one would prove nothing.
        QVERIFY(!allLogged().contains(QStringLiteral("'u'")));
        QVERIFY(allLogged().contains(QStringLiteral("MacSSHProcessAccessor : processArgs='-F'")));
    }
}

void TestTerminalProcesses::telnetArgumentVectors_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("expected");
    // telnet takes the user through -l and the port as a plain word after the host, so an empty
    // port must add no argument at all.
    QTest::newRow("user and port") << "u"
                                   << "p" << QStringList{"-l", "u", "--", "h", "p"};
    QTest::newRow("no port") << "u"
                             << "" << QStringList{"-l", "u", "--", "h"};
    QTest::newRow("no user") << ""
                             << "23" << QStringList{"--", "h", "23"};
}

void TestTerminalProcesses::telnetArgumentVectors()
{
    QFETCH(QString, user);
    QFETCH(QString, port);
    QFETCH(QStringList, expected);
    MacTelnetProcessAccessor telnet(root->path(), path("bin/telnet"),
                                    MacTelnetProcessAccessor::hostArguments("h", port));
    QVERIFY(runToEnd(telnet, params(user)));
    QCOMPARE(recordedArgs(), expected);
    // What the program printed can still be read after it has ended.
    QCOMPARE(telnet.read(), QStringLiteral("Trying...\n"));
    QVERIFY(!telnet.endedInFailure());
}

// Every row spoils either the host or the user. A leading dash would make the value an option, and
// a blank, line feed or control character could split or disguise it.
void TestTerminalProcesses::refusedHostsAndUsers_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::newRow("host as an option") << "-oProxyCommand=touch pwned"
                                       << "u";
    QTest::newRow("host with a blank") << "h -oProxyCommand=x"
                                       << "";
    QTest::newRow("host with a line feed") << "h\n-x"
                                           << "";
    QTest::newRow("empty host") << ""
                                << "u";
    QTest::newRow("user as an option") << "h"
                                       << "-oProxyCommand=touch pwned";
    QTest::newRow("user with a control character") << "h"
                                                   << "u\x01";
}

void TestTerminalProcesses::refusedHostsAndUsers()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    // Building the terminals with a bad host does not throw; the refusal comes from open(), which
    // is why the constructors stand outside the try block.
    MacSSHProcessAccessor ssh(root->path(), path("bin/ssh"),
                              MacSSHProcessAccessor::hostArguments(2, QString(), host));
    MacTelnetProcessAccessor telnet(root->path(), path("bin/telnet"),
                                    MacTelnetProcessAccessor::hostArguments(host, QString()));
    for (RemoteTerminalProcessAccessor *terminal :
         {static_cast<RemoteTerminalProcessAccessor *>(&ssh),
          static_cast<RemoteTerminalProcessAccessor *>(&telnet)}) {
        // Reaching QFAIL means that open() accepted the value. The message is compared as well, so
        // an exception for another reason, such as a failed start, does not pass.
        try {
            terminal->open(params(user, QStringLiteral("pw")));
            QFAIL("the terminal started");
        } catch (const MacBotException &e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("Invalid Setting Parameter"));
        }
        // A process id of 0 shows that nothing was started.
        QCOMPARE(terminal->getProcessId(), qint64(0));
    }
    QVERIFY(!QFile::exists(path("record/args")));
    // A password was given, yet no pipe may be left behind: the refusal must leave nothing to
    // clean up.
    QVERIFY(!QFile::exists(SVIN_FILE_PATH()));

    // Without the separator the builder's arguments are refused as well.
    MacSSHProcessAccessor bare(root->path(), path("bin/ssh"), {"-tt", "h"});
    // Host and user are harmless here, so the missing double dash is the one thing left to refuse.
    QVERIFY_EXCEPTION_THROWN(bare.open(params("u")), MacBotException);
}

// Follows one password login from start to end. runToEnd() is not used, because the pipes must be
// examined while the program runs and the line sent is part of the test.
void TestTerminalProcesses::passwordOnlyThroughAskpass()
{
    // The umlaut shows that the password survives as UTF-8 on its way through the pipe and the
    // helper.
    const QString password = QString::fromUtf8("pässwort-42");
    MacSSHProcessAccessor ssh(root->path(), path("bin/ssh"),
                              MacSSHProcessAccessor::hostArguments(2, "2222", "host1"));
    QSignalSpy errors(&ssh, &RemoteTerminalAccessor::error);
    QSignalSpy ended(&ssh, QOverload<int>::of(&RemoteTerminalAccessor::closed));
    ssh.open(params(QStringLiteral("alice"), password));
    QVERIFY(QFile::exists(SVIN_FILE_PATH()));
    // The pipe carries the password, so no one but its owner may open it.
    QCOMPARE(modeOf(SVIN_FILE_PATH()), mode_t(0600));

    QString shown;
    // The prompt may arrive in pieces, so the reads are gathered. The stub prompts after it has
    // fetched the password, so seeing the prompt means that the askpass exchange is over.
    QTRY_VERIFY_WITH_TIMEOUT((shown += ssh.read()).contains(QStringLiteral("login:")), 10000);
    // The line feed completes the stub's read, which drops it; that is why the recorded input
    // below ends with the check mark.
    QVERIFY(ssh.write(QString::fromUtf8("init 0 ✓\n")) > 0);
    QVERIFY(ended.wait(10000));

    QCOMPARE(recorded("pipes"), QByteArray("yes\n"));
    QCOMPARE(QString::fromUtf8(recorded("password")), password);
    // Exactly the text's bytes: no byte-order mark in front.
    QCOMPARE(recorded("stdin"), QByteArray("init 0 \xe2\x9c\x93"));
    // The password reached ssh only through the helper.
    QVERIFY(!recorded("args").contains(password.toUtf8()));
    QVERIFY(!recorded("env").contains(password.toUtf8()));

    // ssh's complaint is reported, with the secrets masked.
    QTRY_VERIFY(!errors.isEmpty());
    const QString error = errors.first().first().toString();
    // The stub's own line feed is kept and the terminal adds "\r\n" after it, hence the "\n\r\n"
    // at the end. The three stars replace the password that the stub put in its complaint.
    QCOMPARE(error, QStringLiteral("Standard error of the ssh script : "
                                   "Permission denied for ***\n\r\n"));
    const QString log = allLogged();
    QVERIFY(log.contains(QStringLiteral("Permission denied for ***")));
    // The user name counts as a secret in the log just as the password does.
    for (const QString &secret : {password, QStringLiteral("alice")})
        QVERIFY2(!log.contains(secret), qPrintable(secret));

    // The program has already ended; after close() neither pipe may remain, or the next run would
    // find old ones.
    ssh.close();
    QVERIFY(!QFile::exists(SVIN_FILE_PATH()));
    QVERIFY(!QFile::exists(SVOUT_FILE_PATH()));
    QVERIFY(!ssh.endedInFailure());
}

// Without a password no pipe is made. The stub still calls the helper, which then has nothing to
// hand over, so the recorded password is empty.
void TestTerminalProcesses::noPasswordNoPipes()
{
    MacSSHProcessAccessor ssh(root->path(), path("bin/ssh"),
                              MacSSHProcessAccessor::hostArguments(2, QString(), "h"));
    QVERIFY(runToEnd(ssh, params(QStringLiteral("u"))));
    QCOMPARE(recorded("pipes"), QByteArray("no\n"));
    QCOMPARE(recorded("password"), QByteArray());
}

void TestTerminalProcesses::failedStartsThrow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("ssh") << "ssh" << QByteArray("TerminalBotError : SSH client could not start.");
    QTest::newRow("telnet") << "telnet"
                            << QByteArray("TerminalBotError : Telnet client could not start.");
    QTest::newRow("shell") << "shell" << QByteArray("TerminalBotError : Shell could not start.");
}

void TestTerminalProcesses::failedStartsThrow()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, message);
    const QString missing = path("bin/missing");
    // The script itself has to be acceptable, so that the shell case fails because of the missing
    // program and not because of the path. Its mode without the execute bit is what the last check
    // compares with.
    writeFile(scriptDir() + "/ok.sh", "exit 0\n", 0600);
    std::unique_ptr<RemoteTerminalProcessAccessor> terminal;
    if (kind == QLatin1String("ssh"))
        terminal.reset(new MacSSHProcessAccessor(
            root->path(), missing, MacSSHProcessAccessor::hostArguments(2, QString(), "h")));
    else if (kind == QLatin1String("telnet"))
        terminal.reset(new MacTelnetProcessAccessor(
            root->path(), missing, MacTelnetProcessAccessor::hostArguments("h", QString())));
    else
        terminal.reset(
            new MacSHScriptKickProcessAccessor(root->path(), missing, scriptDir() + "/ok.sh"));
    // The spy is set before open(), because the error is signalled during that call, before the
    // exception reaches the test.
    QSignalSpy errors(terminal.get(), &RemoteTerminalAccessor::error);
    try {
        terminal->open(params(QStringLiteral("u"), QStringLiteral("pw")));
        QFAIL("open succeeded");
    } catch (const MacBotException &e) {
        QCOMPARE(QByteArray(e.what()), message);
    }
    // A program that never started counts as failed too, so callers need not treat that case
    // apart.
    QVERIFY(terminal->endedInFailure());
    QVERIFY(!errors.isEmpty());
    // The failure is told twice, by signal and by exception. The signal names the kind of script,
    // and the shell's kind is called local there.
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("The %1 script was aborted : 0")
                 .arg(kind == QLatin1String("shell") ? QStringLiteral("local") : kind));
    // The pipes made for the password must go even though no program ever read them.
    QVERIFY(!QFile::exists(SVIN_FILE_PATH()));
    // For the shell this shows that a mode widened for the run is put back after a failed start.
    QCOMPARE(modeOf(scriptDir() + "/ok.sh"), mode_t(0600));
}

void TestTerminalProcesses::standardErrorAndCharacterSet()
{
    // The byte e9 is an accented e in ISO-8859-1 but not valid UTF-8 on its own. The short sleep
    // keeps the program alive while runToEnd() writes its line, since a failed write would add a
    // second error to the one expected.
    writeFile(path("bin/latin"),
              "#!/bin/bash\nprintf 'caf\\xe9\\n'\nprintf 'abc\\0def' >&2\nsleep 0.2\n", 0700);
    MacTelnetProcessAccessor telnet(root->path(), path("bin/latin"),
                                    MacTelnetProcessAccessor::hostArguments("h", QString()));
    // Unknown and empty names are refused with false, and the valid name set after them still
    // takes effect.
    QVERIFY(!telnet.setHostCharCode(QStringLiteral("NO-SUCH-CODEC")));
    QVERIFY(!telnet.setHostCharCode(QString()));
    QVERIFY(telnet.setHostCharCode(QStringLiteral("ISO-8859-1")));
    QSignalSpy errors(&telnet, &RemoteTerminalAccessor::error);
    QVERIFY(runToEnd(telnet, params(QString())));
    QCOMPARE(telnet.read(), QString::fromUtf8("café\n"));
    QCOMPARE(errors.size(), 1);
    // The program wrote abc, a zero byte and def; the reported text ends at the zero byte.
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Standard error of the telnet script : abc\r\n"));
}

void TestTerminalProcesses::localScriptRunsAsFile()
{
    // A plain name that would be shell code if it were parsed as a command.
    const QString name = QStringLiteral("a;touch pwned");
    const QString script = scriptDir() + '/' + name;
    // The script has no interpreter line; bash then runs the file itself as a shell script. The
    // first read waits for the line from runToEnd().
    writeFile(script,
              "read -r _\n"
              "echo ran > \"$VYX_ROOT/record/ran\"\n"
              "stat -c %a \"$0\" > \"$VYX_ROOT/record/mode\"\n",
              0600);
    MacSHScriptKickProcessAccessor shell(root->path(), path("bin/bash"), script);
    QVERIFY(runToEnd(shell, params(QString())));
    QCOMPARE(recorded("ran"), QByteArray("ran\n"));
    // The path is handed over as a separate argument that becomes $0 of the short command. Quoted
    // there, its semicolon and blank stay plain characters; pasted into the command text, they
    // would have run touch in the working folder, so both likely folders are checked below.
    QCOMPARE(recordedArgs(), (QStringList{"-c", "exec \"$0\"", script}));
    QVERIFY(!QFile::exists(path("pwned")));
    QVERIFY(!QFile::exists(scriptDir() + "/pwned"));
    QVERIFY(!shell.endedInFailure());

    // Executable for its owner while it ran, no wider; put back once.
    QCOMPARE(recorded("mode"), QByteArray("700\n"));
    // The first close() puts the old mode back. The mode is then changed to 0640 by hand, and
    // neither a second close() nor a direct rollback may overwrite it with the remembered 0600.
    shell.close();
    QCOMPARE(modeOf(script), mode_t(0600));
    QVERIFY(::chmod(QFile::encodeName(script).constData(), 0640) == 0);
    shell.close();
    QCOMPARE(shell.rollbackAccessMode(), 0);
    QCOMPARE(modeOf(script), mode_t(0640));
}

// A script's program leads a session of its own: even when the agent runs
// on a terminal, nothing it starts can stop on a prompt there (an ssh host
// key question goes to the askpass helper instead).
void TestTerminalProcesses::terminalHasNoControllingTerminal()
{
    const QString script = scriptDir() + "/session.sh";
    // Field 6 of the stat file is the session id, and a session leader's equals its process id.
    // The shells replace each other through exec, so the script keeps the process id of the
    // program that was started. Opening /dev/tty fails in a process without a controlling
    // terminal, which gives none.
    writeFile(script,
              "read -r _\n"
              "cut -d' ' -f6 /proc/$$/stat > \"$VYX_ROOT/record/session\"\n"
              "echo $$ > \"$VYX_ROOT/record/pid\"\n"
              "(exec 3</dev/tty) 2>/dev/null && echo tty > \"$VYX_ROOT/record/tty\" || "
              "echo none > \"$VYX_ROOT/record/tty\"\n",
              0600);
    MacSHScriptKickProcessAccessor shell(root->path(), path("bin/bash"), script);
    QVERIFY(runToEnd(shell, params(QString())));
    QCOMPARE(recorded("session"), recorded("pid"));
    QCOMPARE(recorded("tty"), QByteArray("none\n"));
    shell.close();
}

void TestTerminalProcesses::localScriptPathsRefused_data()
{
    QTest::addColumn<QString>("relative");
    // If this text were parsed by a shell, x would run and then touch would create the marker. The
    // placeholder is filled in by localScriptPathsRefused().
    QTest::newRow("shell text") << "x; touch <root>/pwned";
    QTest::newRow("parent folder") << "../x";
    // An empty name leaves the scripts folder itself as the path, which is not a script.
    QTest::newRow("empty path") << "";
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("world-writable") << "open.sh";
    QTest::newRow("missing") << "none.sh";
}

void TestTerminalProcesses::localScriptPathsRefused()
{
    QFETCH(QString, relative);
    relative.replace(QStringLiteral("<root>"), root->path());
    const QByteArray body = "touch \"$VYX_ROOT/pwned\"\n";
    // The files are executable and would create the marker, so the refusal can't come from a
    // script unable to run. The one with 0702 can be written by other users, and the link lies
    // inside the folder but leads out of it.
    writeFile(scriptDir() + "/../x", body, 0700);
    writeFile(scriptDir() + "/x", body, 0700);
    writeFile(scriptDir() + "/open.sh", body, 0702);
    writeFile(path("elsewhere.sh"), body, 0700);
    QVERIFY(QFile::link(path("elsewhere.sh"), scriptDir() + "/link"));

    MacSHScriptKickProcessAccessor shell(root->path(), path("bin/bash"),
                                         scriptDir() + '/' + relative);
    try {
        shell.open(params(QString()));
        QFAIL("the script ran");
    } catch (const MacBotException &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("Invalid Setting Parameter"));
    }
    // Not even the shell may have started: its stub would have recorded its arguments before
    // anything else.
    QVERIFY(!QFile::exists(path("record/args")));
    QVERIFY(!QFile::exists(path("pwned")));
    QCOMPARE(modeOf(path("elsewhere.sh")), mode_t(0700));
    // These two lie outside the scripts folder, so init() would not remove them before the next
    // row.
    QFile::remove(scriptDir() + "/../x");
    QFile::remove(path("elsewhere.sh"));
}

void TestTerminalProcesses::localScriptEnd_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("error");
    // Each reads the line runToEnd writes first: a script that ended before
    // it would make that write fail, which is reported as an error of its own.
    QTest::newRow("exit 0") << QByteArray("read -r _\nexit 0\n") << false << "";
    QTest::newRow("exit 3") << QByteArray("read -r _\nexit 3\n") << true
                            << "Local script failed : exit code 3.";
    QTest::newRow("crash") << QByteArray("read -r _\nkill -SEGV $$\n") << true
                           << "Local script failed : it crashed.";
    // What it says on standard error is told as the local script's.
    QTest::newRow("complaint") << QByteArray("read -r _\necho 'failing on purpose' >&2\nexit 1\n")
                               << true
                               << "Standard error of the local script : failing on purpose\n\r\n";
}

// Compares the verdict and the reported texts for one way of ending per row, with a script that
// has its own interpreter line.
void TestTerminalProcesses::localScriptEnd()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, failed);
    QFETCH(QString, error);
    writeFile(scriptDir() + "/end.sh", "#!/bin/bash\n" + body, 0700);
    MacSHScriptKickProcessAccessor shell(root->path(), path("bin/bash"), scriptDir() + "/end.sh");
    QSignalSpy errors(&shell, &RemoteTerminalAccessor::error);
    QVERIFY(runToEnd(shell, params(QString())));
    QCOMPARE(shell.endedInFailure(), failed);
    // A failing script can report more than one error, such as its complaint and its exit code, so
    // the expected text is looked for among all of them.
    QStringList texts;
    for (const QList<QVariant> &args : errors)
        texts << args.first().toString();
    // For exit 0 the expected text is empty and the list should be too, so contains() gives false,
    // which equals failed. For the other rows both sides are true.
    QCOMPARE(texts.contains(error), failed);
    if (!failed)
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join(" | ")));
}

void TestTerminalProcesses::programSettings()
{
    const QString ini = QString::fromStdString(CommonDirUtils::instance()->getIniDir()) +
                        QStringLiteral("/ScriptExecutionController.ini");
    // Starts without the file to see the built-in paths; the check after them shows that reading
    // the defaults does not create it.
    QFile::remove(ini);
    TerminalProgramSettings defaults;
    QCOMPARE(defaults.sshPath(), QStringLiteral("/usr/bin/ssh"));
    QCOMPARE(defaults.telnetPath(), QStringLiteral("/usr/bin/telnet"));
    QCOMPARE(defaults.shellPath(), QStringLiteral("/bin/bash"));
    QVERIFY(!QFile::exists(ini));

    // The ssh path is absolute and is taken over. The telnet one is a bare name, so the default
    // stays, as it does for the shell, which has no entry here.
    writeFile(ini,
              "[SCRIPTLOG_PARAM]\nDBGLOG=0\n[TERMINAL_PROGRAM_PARAM]\nSSH_PATH=" +
                  path("bin/ssh").toUtf8() + "\nTELNET_PATH=telnet\n",
              0644);
    TerminalProgramSettings configured;
    QCOMPARE(configured.sshPath(), path("bin/ssh"));
    QCOMPARE(configured.telnetPath(), QStringLiteral("/usr/bin/telnet"));
    QCOMPARE(configured.shellPath(), QStringLiteral("/bin/bash"));
    // The file is not among the things init() resets, so the test removes it itself.
    QFile::remove(ini);
}

QTEST_GUILESS_MAIN(TestTerminalProcesses)
#include "tst_terminalprocesses.moc"
