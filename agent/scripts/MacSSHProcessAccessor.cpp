#include "MacSSHProcessAccessor.h"

#include "LocalIpcNames.h"
#include "MacBotException.h"
#include "ScriptShutdownParams.h"

#include <QProcessEnvironment>

QStringList MacSSHProcessAccessor::hostArguments(int protocolVersion, const QString &port,
                                                 const QString &host)
{
    QStringList arguments{QStringLiteral("-tt"), QStringLiteral("-%1").arg(protocolVersion)};
    if (!port.isEmpty())
        arguments << QStringLiteral("-p") << port;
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
    const QStringList arguments = argumentsWithUser(params);

    const QString password = params.getParam(QStringLiteral("p1"));
    if (!password.isEmpty())
        askPassResponder.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(),
                              password.toUtf8().toStdString());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SSH_ASKPASS"), askPassProgram());
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral("dummy:0"));
    // Without a terminal of its own ssh would still prefer a prompt; force
    // the helper.
    environment.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force"));

    const bool started = startProcess(name, arguments, &environment);
    qInfo("SSH Process Start : Result= %s", started ? "true" : "false");
    if (!started) {
        askPassResponder.Term();
        const char *text = "TerminalBotError : SSH client could not start.";
        qWarning("%s exitStatus=%d error=%d", text, int(process.exitStatus()),
                 int(process.error()));
        throw MacBotException(text);
    }
}

void MacSSHProcessAccessor::close()
{
    askPassResponder.Term();
    RemoteTerminalProcessAccessor::close();
}
