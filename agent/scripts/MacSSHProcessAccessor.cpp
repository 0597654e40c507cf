/*
 * Runs ssh as a child process and supplies the user name through a config file and the password
 * through a helper program. open() writes the temporary config, starts the responder that answers
 * the helper, sets the environment that makes ssh call it, and then starts ssh. The responder and
 * the config directory are given up on a failed start and on close().
 */
#include "MacSSHProcessAccessor.h"

#include "LocalIpcNames.h"
#include "MacBotException.h"
#include "ScriptShutdownParams.h"

#include <QFile>
#include <QProcessEnvironment>

QStringList MacSSHProcessAccessor::hostArguments(int protocolVersion, const QString &port,
                                                 const QString &host)
{
    // Version 2, port 2222 and host h give -tt -2 -p 2222 -o, the host-key option, -- and h. -tt
    // asks for a remote terminal even when ssh's own input is not one.
    QStringList arguments{QStringLiteral("-tt"), QStringLiteral("-%1").arg(protocolVersion)};
    if (!port.isEmpty())
        arguments << QStringLiteral("-p") << port;
    // The double dash ends the options, so a host that starts with a dash is not read as one.
    arguments << QStringLiteral("-o") << QString::fromLatin1(HOST_KEY_OPTION)
              << QStringLiteral("--") << host;
    return arguments;
}

QString MacSSHProcessAccessor::askPassProgram()
{
    static const QString path =
        QStringLiteral("%1%2").arg(MAC_INST_DIR(), QStringLiteral("Passwick"));
    return path;
}

MacSSHProcessAccessor::MacSSHProcessAccessor(const QString &workingDirectory,
                                             const QString &program, const QStringList &arguments,
                                             QObject *parent)
    : RemoteTerminalProcessAccessor(workingDirectory, program, arguments, parent)
{
    // ssh has read its config long before it ends.
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this] { m_configDir.reset(); });
}

MacSSHProcessAccessor::~MacSSHProcessAccessor()
{
    askPassResponder.Term();
}

void MacSSHProcessAccessor::open(const ScriptShutdownParams &params)
{
    const QString name = QStringLiteral("MacSSHProcessAccessor");
    logOpen(name);
    rememberSecrets(params);
    QStringList arguments = checkedArguments(params);
    // The -F pair goes in front because options must come before the double dash. A refused name
    // throws here, before the pipes exist.
    const QString user = params.getParam(QStringLiteral("u1"));
    if (!user.isEmpty())
        arguments = userConfigArguments(user) + arguments;

    // The responder must be up before ssh starts, as the helper may ask at once. Without a
    // password no pipes are made.
    const QString password = params.getParam(QStringLiteral("p1"));
    if (!password.isEmpty())
        askPassResponder.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(),
                              password.toUtf8().toStdString());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SSH_ASKPASS"), askPassProgram());
    // Without the force setting ssh turns to the helper only when DISPLAY is set; no display needs
    // to be reachable there.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral("dummy:0"));
    // Without a terminal of its own ssh would still prefer a prompt; force
    // the helper.
    environment.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force"));

    const bool started = startProcess(name, arguments, &environment);
    qInfo("SSH Process Start : Result= %s", started ? "true" : "false");
    if (!started) {
        askPassResponder.Term();
        m_configDir.reset();
        const char *text = "TerminalBotError : SSH client could not start.";
        qWarning("%s exitStatus=%d error=%d", text, int(process.exitStatus()),
                 int(process.error()));
        throw MacBotException(text);
    }
}

void MacSSHProcessAccessor::close()
{
    // Answering stops first, and the config directory goes only after the base class has done its
    // close.
    askPassResponder.Term();
    RemoteTerminalProcessAccessor::close();
    m_configDir.reset();
}

// For the user bob the file starts with User "bob". -F takes the place of both standard config
// files, so the two Include lines bring them back after it.
QStringList MacSSHProcessAccessor::userConfigArguments(const QString &user)
{
    // A double quote would end the quoted value early.
    if (user.contains(QLatin1Char('"'))) {
        qWarning("MacSSHProcessAccessor: refused a user name with a double quote");
        throw MacBotException("Invalid Setting Parameter");
    }
    // A fresh directory of the agent's own (0700), so no other user can
    // read the file or put one in its place.
    m_configDir = std::make_unique<QTemporaryDir>(MAC_TEMPORARY() + QStringLiteral("sshXXXXXX"));
    const QString path = m_configDir->filePath(QStringLiteral("config"));
    QFile file(path);
    // The first value ssh obtains wins, as "-l" did over the config files.
    const QByteArray text =
        "User \"" + user.toUtf8() + "\"\nInclude ~/.ssh/config\nInclude /etc/ssh/ssh_config\n";
    // Tested from left to right: the file must be new, gets its owner-only mode before any
    // content, and flush() brings out a write error that buffering would hide.
    const bool written = m_configDir->isValid() &&
                         file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(text) == text.size() && file.flush();
    file.close();
    if (!written) {
        qWarning("MacSSHProcessAccessor: the ssh config file could not be written in %s",
                 qUtf8Printable(m_configDir->path()));
        m_configDir.reset();
        throw MacBotException("TerminalBotError : SSH client could not start.");
    }
    return {QStringLiteral("-F"), path};
}

QString MacSSHProcessAccessor::scriptKind() const
{
    return QStringLiteral("ssh");
}
