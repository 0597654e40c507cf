#pragma once

#include "Address.h"
#include "CommunicationData.h"
#include "HyperVShutdownUtils.h"
#include "MessageGrammar.h"
#include "OSInfoUtils.h"
#include "OSShutdownCall.h"
#include "Receivable.h"
#include "WatchedShutdown.h"

#include <string>

class Communication;

// The bus component "OSController": shuts the local OS down for the shutdown
// sequence and tells consoles the computer's name, the OS name and two fixed
// capability answers. The sequence's shutdown command runs as a child the
// main thread's event loop watches (OSShutdownCall), so the agent keeps
// serving while it runs.
class OSController : public Receivable
{
public:
    // The bus messages this component reads (public for the grammar's fuzz target).
    static dispatch_table_elem *getDispatchTable();
    explicit OSController(Communication *bus);
    ~OSController() override;
    OSController(const OSController &) = delete;
    OSController &operator=(const OSController &) = delete;

    CommunicationData receive(CommunicationData message) override;

private:
    static int cmdGetHyperVInstalled(message_header *header, parameter *values, void *context);
    static int cmdShutdownVirtual(message_header *header, parameter *values, void *context);
    static int cmdShutdownOS(message_header *header, parameter *values, void *context);
    static int cmdUrgencyShutdown(message_header *header, parameter *values, void *context);
    static int cmdGetOSShutdownInfo(message_header *header, parameter *values, void *context);
    static int cmdGetSystemPCInfo(message_header *header, parameter *values, void *context);

    int execGetHyperVInstalled();
    int execShutdownVirtual();
    int execShutdownOS(long long mode);
    int execUrgencyShutdown();
    int execGetOSShutdownInfo();
    int execGetSystemPCInfo();

    // The reply's result: 0 when the command ran and exited 0, or, for a
    // caller that takes the result later, when it started; -1 otherwise.
    int shutdownOS(const std::string &doneLine);
    static int waitForShutdown();
    void commandEnded(int status);
    static void logFailure(int status, int boundMs);

    Communication *m_bus;
    Address m_address;
    CommunicationData m_reply;
    OSInfoUtils m_osInfo;
    HyperVShutdownUtils m_hyperV;
    WatchedShutdown m_command;
    // Of the command running: who hears its result, its bound, and the line
    // written once it has ended.
    OSShutdownCall::Completion m_commandDone;
    int m_commandBoundMs = 0;
    std::string m_commandDoneLine;
};
