#pragma once

#include "Address.h"
#include "CommunicationData.h"
#include "ICommu.h"
#include "Receivable.h"
#include "ShutdownWaits.h"

#include <memory>
#include <string>

class Communication;
class ShutdownStateMachine;
struct dispatch_table_elem;
struct message_header;
struct parameter;

// The bus component "ShtdnController": every shutdown command of the agent
// arrives here and goes to the state machine it owns; the state machine in
// turn reaches the other components only through this controller's call().
class ShutdownController : public ICommu, public Receivable
{
public:
    // The bus messages this component reads (public for the grammar's fuzz target).
    static dispatch_table_elem *getDispatchTable();
    // Registers on the bus, then builds the state machine (which reads or
    // creates the shutdown settings files).
    explicit ShutdownController(Communication *bus, ShutdownWaits waits = ShutdownWaits());
    ~ShutdownController() override;
    ShutdownController(const ShutdownController &) = delete;
    ShutdownController &operator=(const ShutdownController &) = delete;

    std::string call(std::string to, std::string message) override;
    CommunicationData receive(CommunicationData message) override;

    static std::string convRespCmd(const std::string &name, int rc);

    ShutdownStateMachine *stateMachine() const { return m_stateMachine.get(); }

    // The handlers' context: one per message.
    struct Call;

private:
    static int cmdExecVYXShutdown(message_header *, parameter *values, void *context);
    static int cmdExecVYXShutdownFromTimer(message_header *, parameter *values, void *context);
    static int cmdSetShutdownParam(message_header *, parameter *values, void *context);
    static int cmdGetShutdownParam(message_header *, parameter *values, void *context);
    static int cmdExecUrgencyShutdown(message_header *, parameter *values, void *context);
    static int cmdExecUserShutdown(message_header *, parameter *values, void *context);
    static int cmdExecScheduleShutdown(message_header *, parameter *values, void *context);
    static int cmdEventNotify(message_header *, parameter *values, void *context);
    static int cmdExecVYXShutdownProcCmd(message_header *, parameter *values, void *context);
    static int cmdExecUserShutdownProcCmd(message_header *, parameter *values, void *context);
    static int cmdExecScheduleShutdownProcCmd(message_header *, parameter *values, void *context);
    static int cmdEventTrayIconNotify(message_header *, parameter *values, void *context);
    static int cmdGetShutdownOption(message_header *, parameter *values, void *context);
    static int cmdSetShutdownOption(message_header *, parameter *values, void *context);
    static int cmdGetShutdownStatus(message_header *, parameter *values, void *context);
    static int cmdNotifyShutdownCompleted(message_header *, parameter *values, void *context);
    static int cmdExecUPSOutletShutdown(message_header *, parameter *values, void *context);

    std::unique_ptr<ShutdownStateMachine> m_stateMachine;
    Communication *m_bus;
    Address m_address;
};
