/*
 * Chooses the builder for a setting's protocol and fills it in. The protocol and the dialogue file
 * come first, and a failure of either gives an empty pointer before anything else is set.
 * Command-line scripts take the same path, and have their OS name and connection time-out replaced
 * at the end.
 */
#include "TerminalBotBuilderFactory.h"

#include "MacSHScriptKickerBuilder.h"
#include "MacSSHBotBuilder.h"
#include "MacTelnetBotBuilder.h"
#include "ScriptFileGuard.h"
#include "ScriptSetting.h"

#include <limits>

namespace {
// TerminalOSCommandInitializer searches these names: "Windows" gives CR LF, the others, "UNKNOWN"
// included, give LF.
QString osName(int hostOS)
{
    switch (hostOS) {
    case ScriptSetting::HostOSWindows:
        return QStringLiteral("Windows");
    case ScriptSetting::HostOSLinux:
        return QStringLiteral("Linux");
    case ScriptSetting::HostOSMac:
        return QStringLiteral("MacOSX");
    case ScriptSetting::HostOSUnix:
        return QStringLiteral("UNIX");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// Seconds of a hand-edited file may be out of range; they saturate.
int milliseconds(int seconds)
{
    // Multiplied in 64 bits, as int would overflow before the clamp: 3000000 s are 3000000000 ms
    // and become 2147483647, while -5 s become 0.
    const qint64 ms = qint64(seconds) * 1000;
    return int(qBound<qint64>(0, ms, std::numeric_limits<int>::max()));
}
} // namespace

TerminalBotBuilderFactory::TerminalBotBuilderFactory() : QObject(nullptr) {}

QSharedPointer<TerminalBotBuilder>
TerminalBotBuilderFactory::createBuilder(const ScriptSetting &setting)
{
    QSharedPointer<TerminalBotBuilder> builder;
    const int protocol = int(setting.getProtocol());
    switch (protocol) {
    case ScriptSetting::ProtocolTelnet:
        builder.reset(new MacTelnetBotBuilder);
        break;
    case ScriptSetting::ProtocolSSH1:
        builder.reset(new MacSSHBotBuilder(SSHProtocolVer1));
        break;
    case ScriptSetting::ProtocolSSH2:
        builder.reset(new MacSSHBotBuilder(SSHProtocolVer2));
        break;
    case ScriptSetting::ProtocolCommandLine:
        builder.reset(new MacSHScriptKickerBuilder);
        break;
    default:
        return builder;
    }

    // Only a plain file name directly in the scripts folder is taken.
    const QString path = ScriptFileGuard::pathInScriptDir(setting.getScriptPath());
    if (path.isEmpty() || !builder->loadScriptFile(path))
        return QSharedPointer<TerminalBotBuilder>();

    builder->setOSName(osName(int(setting.getHostOS())));
    builder->setHostAddress(setting.getHostName());
    builder->setHostCharCode(setting.getCharSetName());
    builder->setMsTimeout(milliseconds(setting.getConnectionTimeout()));
    builder->setMaxRetry(setting.getMaxRetry());

    ScriptShutdownParams params;
    // These four are also the values TerminalBot masks in its log lines.
    params.setParam(QStringLiteral("u1"), setting.getGeneralUserName());
    params.setParam(QStringLiteral("p1"), setting.getGeneralUserPass());
    params.setParam(QStringLiteral("u2"), setting.getAdminUserName());
    params.setParam(QStringLiteral("p2"), setting.getAdminUserPass());
    builder->setParams(params);

    // A shutdown time of 0 does not mean unlimited: the bot raises it to 1000 ms.
    builder->setMsScriptTimeout(milliseconds(setting.getShutdownTime()));
    if (protocol == ScriptSetting::ProtocolCommandLine) {
        builder->setOSName(QStringLiteral("MacOSX"));
        // The largest int is nearly 25 days, so in practice a silent command is bounded by the
        // script time-out alone.
        builder->setMsTimeout(std::numeric_limits<int>::max());
    }
    return builder;
}
