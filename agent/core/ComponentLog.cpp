/*
 * Ties the traffic logger and the replay player to the bus for as long as the component lives.
 */
#include "ComponentLog.h"

#include "AddressBuilder.h"
#include "Connector.h"
#include "LogPlayer.h"

ComponentLog::ComponentLog(Connector *bus, int playFirstDelayMs) : bus(bus)
{
    AddressBuilder builder;
    builder.setInstanceName(ADDRESS);
    ownAddress = builder.createAddress();
    bus->connect(ownAddress, this);
    bus->setSniffer(&logger);
    player = std::make_unique<LogPlayer>(bus, playFirstDelayMs);
}

ComponentLog::~ComponentLog()
{
    // The player goes first, while the bus still reaches this component; the sniffer goes before
    // logger is destroyed.
    player.reset();
    bus->setSniffer(nullptr);
    bus->disconnect(ownAddress, this);
}

CommunicationData ComponentLog::receive(CommunicationData message)
{
    player->RetardEntry(message.getMessage());
    return message;
}

void ComponentLog::Truncate()
{
    logger.Truncate();
}
