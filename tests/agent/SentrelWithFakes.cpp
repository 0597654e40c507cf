// The agent as the product starts it, with script execution stood in for by
// a fake component. The fake lives on a bus object of its own; the receiver
// table is process-wide, so the event log's calls to
// "ScriptExecutionController" reach it. It writes every message it gets, and
// the replies of a few probes of the components, to $VYX_ROOT/events.txt.
//
// VYX_FAKE_SCRIPTS: "normal" (default) answers event 1004 by posting
// NOTIFY_SCRIPT_FINISHED the way script execution does; "early" sends it at
// event 1003 already; "never" never sends it.

#include "CryptCodec.h"
#include "SentrelMain.h"
#include "StandInScripts.h"

#include <QByteArray>

#include <string>
#include <utility>

namespace {

class FakeScripts : public StandInScripts
{
public:
    explicit FakeScripts(Communication *bus) : StandInScripts(bus, "events.txt")
    {
        const QByteArray mode = qgetenv("VYX_FAKE_SCRIPTS");
        scripts = mode.isEmpty() ? "normal" : mode.toStdString();
    }

    CommunicationData receive(CommunicationData message) override
    {
        const std::string text = message.getMessage();
        if (text.rfind("DISTRIBUTE_EVENT(1003,", 0) == 0) {
            // One probe per component whose presence the tests check.
            const std::pair<const char *, const char *> probes[] = {
                {"Sentrel", "TRUNCATE_LOG_AND_MORE"},
                {"Sentrel", "UNKNOWN_COMMAND()"},
                {"OSController", "GET_HYPERV_SERVICE_INSTALLED"},
                {"ShtdnController", "GET_SHUTDOWN_COUNT_STATUS()"},
                {"SchedulerComponent", "GET_SCHEDULE_SHUTWARN"},
                {"RemoteAgentController", "GET_COMMUNICATION_LEVEL"},
                {"LoginController", "GET_UPS_CONNECTED_COUNT"},
                {"UIServerController", "GET_NETWORKPORT(1)"},
            };
            for (const auto &[to, probe] : probes)
                write(std::string("probe ") + probe + " -> " + ask(to, probe));
            // The key the agent's codec works with.
            write("probe crypt -> " + CryptCodec().encrypt("probe").toStdString());
            if (scripts == "early")
                ask("Sentrel", "NOTIFY_SCRIPT_FINISHED");
        }
        // Tests wait for the event line; the probes' replies are in by then.
        write(text);
        if (text.rfind("DISTRIBUTE_EVENT(1004,", 0) == 0 && scripts == "normal")
            ask("RetarderController", "SET_RETARD(Sentrel,0,\"NOTIFY_SCRIPT_FINISHED\")");
        return CommunicationData("RES_DISTRIBUTE_EVENT{0}");
    }

private:
    std::string scripts;
};

} // namespace

int main(int argc, char **argv)
{
    Communication fakeBus;
    FakeScripts scripts(&fakeBus);
    return sentrelMain(argc, argv);
}
