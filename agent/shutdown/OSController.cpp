#include "OSController.h"

#include "AddressBuilder.h"
#include "Communication.h"
#include "EscapeSequence.h"
#include "OSLogger.h"
#include "OSShutdownState.h"
#include "RootedPath.h"
#include "SharedConstants.h"
#include "Utf8Prefix.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <vector>

namespace {
// The longest computer name a console is sent, in UTF-8 bytes.
constexpr size_t PC_NAME_MAX_BYTES = 15;

// context is the this pointer that receive gave to Dispatch; static callbacks have no object of
// their own.
OSController *self(void *context)
{
    return static_cast<OSController *>(context);
}
} // namespace

OSController::OSController(Communication *bus) : m_bus(bus)
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_OS_CTRL);
    m_address = builder.createAddress();
    m_bus->connect(m_address, this);
    QObject::connect(&m_command, &WatchedShutdown::ended, &m_command,
                     [this](int status) { commandEnded(status); });
    // Fills both name caches while the agent starts.
    execGetSystemPCInfo();
    m_reply = CommunicationData();
}

OSController::~OSController()
{
    // Uses the bus, so the bus has to outlive this object.
    m_bus->disconnect(m_address, this);
}

dispatch_table_elem *OSController::getDispatchTable()
{
    // Built on first use, so the format texts exist before it points at them.
    static dispatch_table_elem table[] = {
        {CMD_GET_HYPERV_SERVICE_INSTALLED.c_str(), &OSController::cmdGetHyperVInstalled},
        {CMD_EXEC_SHUTDOWN_VIRTUALPC.c_str(), &OSController::cmdShutdownVirtual},
        {CMD_EXEC_SHUTDOWN_OS.c_str(), &OSController::cmdShutdownOS},
        {CMD_EXEC_URGENCY_OS_SHUTDOWN.c_str(), &OSController::cmdUrgencyShutdown},
        {CMD_GET_OSSHUTDOWNMODE_GRAYOUT.c_str(), &OSController::cmdGetOSShutdownInfo},
        {CMD_GET_SYSTEM_PC_INFO.c_str(), &OSController::cmdGetSystemPCInfo},
        {nullptr, nullptr},
    };
    // The pair of null pointers marks the end, as the table is passed without a length.
    return table;
}

CommunicationData OSController::receive(CommunicationData message)
{
    // Without this reset a message that no handler answers would return the previous reply.
    m_reply = CommunicationData();
    std::printf("OSController::received : %s\n", message.getMessage().c_str());
    const int result = Dispatch(getDispatchTable(), nullptr, message.getMessage(), this);
    if (result == 0)
        std::printf("SUCCESS : %d\n", result);
    else
        std::printf("ERROR : %d\n", result);
    std::fflush(stdout);
    return m_reply;
}

int OSController::cmdGetHyperVInstalled(message_header *, parameter *, void *context)
{
    return self(context)->execGetHyperVInstalled();
}

int OSController::cmdShutdownVirtual(message_header *, parameter *, void *context)
{
    return self(context)->execShutdownVirtual();
}

int OSController::cmdShutdownOS(message_header *, parameter *values, void *context)
{
    // The mode is the first value parsed from the command text.
    return self(context)->execShutdownOS(values[0].value.number);
}

int OSController::cmdUrgencyShutdown(message_header *, parameter *, void *context)
{
    return self(context)->execUrgencyShutdown();
}

int OSController::cmdGetOSShutdownInfo(message_header *, parameter *, void *context)
{
    return self(context)->execGetOSShutdownInfo();
}

int OSController::cmdGetSystemPCInfo(message_header *, parameter *, void *context)
{
    return self(context)->execGetSystemPCInfo();
}

int OSController::execGetHyperVInstalled()
{
    m_reply = CommunicationData("RES_GET_HYPERV_SERVICE_INSTALLED{0}{" +
                                std::to_string(m_hyperV.getServiceInstalled()) + "}");
    return 0;
}

int OSController::execShutdownVirtual()
{
    std::printf("Hyper-V Unsupported.\n");
    OSLogger::instance()->outputLog(QStringLiteral("Hyper-V Unsupported."));
    m_reply = CommunicationData("RES_EXEC_SHUTDOWN_VIRTUALPC{0}");
    return 0;
}

void OSController::logFailure(int status, int boundMs)
{
    // The shutdown goes back to idle; the administrator needs to know why.
    QString why;
    if (status == WatchedShutdown::NOT_ENDED_IN_TIME)
        why = QStringLiteral("still running %1 s after its start, so ended").arg(boundMs / 1000.0);
    else if (status < 0)
        why = QStringLiteral("ended without an exit status");
    else
        why = QStringLiteral("exit status %1").arg(status);
    qWarning("OS shutdown command %s failed: %s",
             qPrintable(QString::fromStdString(rootedPath(std::string("/sbin/shutdown")))),
             qPrintable(why));
}

int OSController::waitForShutdown()
{
    OSShutdownState state;
    if (!state.setShutdownAuth())
        return -1;
    if (state.execShutdown(true))
        return 0;
    logFailure(state.exitStatus(), 0);
    return -1;
}

int OSController::shutdownOS(const std::string &doneLine)
{
    if (!OSShutdownCall::available()) {
        const int rc = waitForShutdown();
        std::printf("%s\n", doneLine.c_str());
        return rc;
    }
    const int boundMs = OSShutdownCall::boundMs();
    if (!OSShutdownState().setShutdownAuth() || !m_command.start(boundMs)) {
        qWarning("OS shutdown command %s not started%s",
                 qPrintable(QString::fromStdString(rootedPath(std::string("/sbin/shutdown")))),
                 m_command.running() ? ": the last one has not ended yet" : "");
        return -1;
    }
    m_commandDone = OSShutdownCall::take();
    m_commandBoundMs = boundMs;
    m_commandDoneLine = doneLine;
    return 0;
}

void OSController::commandEnded(int status)
{
    if (status != 0)
        logFailure(status, m_commandBoundMs);
    std::printf("%s\n", m_commandDoneLine.c_str());
    std::fflush(stdout);
    const OSShutdownCall::Completion done = std::move(m_commandDone);
    m_commandDone = nullptr;
    if (done)
        done(status == 0 ? 0 : -1);
}

int OSController::execShutdownOS(long long mode)
{
    // Every mode shuts the OS down; the mode is only reported.
    const int rc = shutdownOS("OS シャットダウン実行完了 : " + std::to_string(mode));
    m_reply = CommunicationData("RES_EXEC_SHUTDOWN_OS{" + std::to_string(rc) + "}");
    return rc;
}

int OSController::execUrgencyShutdown()
{
    const int rc = shutdownOS("緊急シャットダウン実行完了 ");
    m_reply = CommunicationData("RES_EXEC_URGENCY_OS_SHUTDOWN{" + std::to_string(rc) + "}");
    return rc;
}

// Both values are fixed; no state is consulted.
int OSController::execGetOSShutdownInfo()
{
    m_reply = CommunicationData("RES_GET_OSSHUTDOWNMODE_GRAYOUT{0}{0}");
    return 0;
}

int OSController::execGetSystemPCInfo()
{
    const std::string osName = m_osInfo.getOSName();
    // Read before the OS name is checked, so the PC name is fetched even when the reply is -1.
    // Fifteen bytes hold fifteen ASCII letters but only five kana of three bytes each.
    const std::string pcName = utf8Prefix(m_osInfo.getPCName(), PC_NAME_MAX_BYTES);
    if (osName.empty()) {
        qWarning("System information without an OS name: %s is missing, unreadable or has no "
                 "NAME or VERSION_ID",
                 qPrintable(rootedPath(QStringLiteral("/etc/os-release"))));
        // The failure is told in the reply; the handler still returns 0, since the command itself
        // was answered.
        m_reply = CommunicationData("RES_GET_SYSTEM_PC_INFO{-1}");
        return 0;
    }
    // Both names are free text: quoted and escaped so a quote or backslash in
    // them cannot break the reply.
    m_reply = CommunicationData("RES_GET_SYSTEM_PC_INFO{0}{" + EscapeSequence::encode(pcName) +
                                "," + EscapeSequence::encode(osName) + "}");
    return 0;
}
