// The real agent with one stand-in: a fake "UIServerController" (the
// receiver table is process-wide, so the agent's own record builder reaches
// it). It gives the agent's BIND_ADDRESS of RemoteAgent.ini as the host
// address, so that agents sharing one host have records of their own, and,
// once the agent has first asked it, it asks "RemoteAgentController" for the
// agent list every 300 ms as the agent-search server would, writing the
// latest reply to $VYX_ROOT/agentlist.txt.

#include "AddressBuilder.h"
#include "Communication.h"
#include "RemoteAgentParams.h"
#include "SentrelMain.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTimer>

#include <string>

namespace {

Address named(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

class HostAddressServer : public Receivable
{
public:
    explicit HostAddressServer(Communication *bus) : bus(bus)
    {
        bus->connect(named("UIServerController"), this);
    }
    ~HostAddressServer() override { bus->disconnect(named("UIServerController"), this); }

    CommunicationData receive(CommunicationData message) override
    {
        if (message.getMessage().rfind("GET_HOSTADDRESS_INFO", 0) != 0)
            return CommunicationData();
        if (!poller) {
            poller = new QTimer(QCoreApplication::instance());
            QObject::connect(poller, &QTimer::timeout, [this] { writeAgentList(); });
            poller->start(300);
        }
        const QString host = RemoteAgentParams::getInstance().getBindAddress().toString();
        return CommunicationData("RES_GET_HOSTADDRESS_INFO{0}{\"" + host.toStdString() +
                                 "\",50001}");
    }

private:
    void writeAgentList()
    {
        CommunicationData reply;
        if (bus->call(named("UIServerController"), named("RemoteAgentController"),
                      CommunicationData("GET_AGENT_LIST"), &reply) < 0)
            return;
        QSaveFile file(qEnvironmentVariable("VYX_ROOT") + "/agentlist.txt");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::fromStdString(reply.getMessage()));
            file.commit();
        }
    }

    Communication *bus;
    QTimer *poller = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    Communication fakeBus;
    HostAddressServer server(&fakeBus);
    return sentrelMain(argc, argv);
}
