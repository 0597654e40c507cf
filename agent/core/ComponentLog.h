#pragma once

#include "Address.h"
#include "LogPlayer.h"
#include "Logger.h"
#include "Receivable.h"

#include <memory>

class Connector;

// The bus component "ComponentLog": installs the bus sniffer that keeps the
// traffic store pruned, and carries the debug replay of recorded traffic.
// It is created last, so the replay can take over any component's address.
class ComponentLog : public Receivable
{
public:
    static constexpr const char *ADDRESS = "ComponentLog";

    explicit ComponentLog(Connector *bus, int playFirstDelayMs = LogPlayer::DEFAULT_FIRST_DELAY_MS);
    ~ComponentLog() override;

    // The replay's own turns ("LOG_PLAY_FIRST", "LOG_PLAY_NEXT"); the reply
    // is the message itself.
    CommunicationData receive(CommunicationData message) override;
    void Truncate();

private:
    Logger logger;
    Connector *bus;
    Address ownAddress;
    std::unique_ptr<LogPlayer> player;
};
