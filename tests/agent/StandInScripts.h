#ifndef STANDINSCRIPTS_H
#define STANDINSCRIPTS_H

// Base of the test programs that run the real agent with a stand-in for
// script execution. The stand-in lives on a bus object of its own; the
// receiver table is process-wide, so the event log's calls to
// "ScriptExecutionController" reach it. It asks components as that address
// and writes lines to a file in $VYX_ROOT for the test to read.

#include "AddressBuilder.h"
#include "Communication.h"

#include <QByteArray>

#include <cstdio>
#include <string>

inline Address namedAddress(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

class StandInScripts : public Receivable
{
protected:
    StandInScripts(Communication *bus, const std::string &fileName)
        : bus(bus), path(qgetenv("VYX_ROOT").toStdString() + "/" + fileName)
    {
        bus->connect(namedAddress("ScriptExecutionController"), this);
    }
    ~StandInScripts() override { bus->disconnect(namedAddress("ScriptExecutionController"), this); }

    // from: the sender the request goes out as.
    std::string ask(const std::string &to, const std::string &message,
                    const std::string &from = "ScriptExecutionController")
    {
        CommunicationData reply;
        if (bus->call(namedAddress(from), namedAddress(to),
                      CommunicationData(message), &reply) < 0)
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

private:
    Communication *bus;
    std::string path;
};

#endif // STANDINSCRIPTS_H
