// The agent as the product starts it, with script execution stood in for by
// a fake component. The fake lives on a bus object of its own; the receiver
// table is process-wide, so the event log's calls to
// "ScriptExecutionController" reach it. It writes every message it gets, and
// the replies of a few probes of the components, to $VYX_ROOT/events.txt.
//
// VYX_FAKE_SCRIPTS: "normal" (default) answers event 1004 by posting
// NOTIFY_SCRIPT_FINISHED the way script execution does; "early" sends it at
// event 1003 already; "never" never sends it.

#include "AddressBuilder.h"
#include "Communication.h"
#include "CryptCodec.h"
#include "SentrelMain.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

Address named(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

class FakeScripts : public Receivable
{
public:
    explicit FakeScripts(Communication *bus) : bus(bus)
    {
        const QByteArray mode = qgetenv("VYX_FAKE_SCRIPTS");
        scripts = mode.isEmpty() ? "normal" : mode.toStdString();
        path = qgetenv("VYX_ROOT").toStdString() + "/events.txt";
        bus->connect(named("ScriptExecutionController"), this);
    }
    ~FakeScripts() override { bus->disconnect(named("ScriptExecutionController"), this); }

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
    std::string ask(const std::string &to, const std::string &message)
    {
        CommunicationData reply;
        if (bus->call(named("ScriptExecutionController"), named(to), CommunicationData(message),
                      &reply) < 0)
            return "Error";
        return reply.getMessage();
    }

    void write(const std::string &line)
    {
        if (FILE *file = std::fopen(path.c_str(), "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    }

    Communication *bus;
    std::string scripts;
    std::string path;
};

} // namespace

int main(int argc, char **argv)
{
    Communication fakeBus;
    FakeScripts scripts(&fakeBus);
    return sentrelMain(argc, argv);
}
