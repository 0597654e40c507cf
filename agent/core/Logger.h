#pragma once

#include "AbstractSniffer.h"
#include "LogDB.h"

// The bus sniffer of the bus traffic log. It owns the store "log" in the log
// directory and keeps it pruned to seven days; it records no traffic, so no
// message (and no secret in one) reaches the disk through it.
class Logger : public AbstractSniffer
{
public:
    static constexpr long long KEEP_MS = 604800000; // seven days
    static constexpr int TRUNCATE_DAYS = 120;

    Logger();
    ~Logger() override;

    void callbackCall(const std::string &layer, const std::string &text) override;
    void callbackReturn(const std::string &layer, const std::string &text) override;

    int Truncate();

private:
    LogDB store;
};
