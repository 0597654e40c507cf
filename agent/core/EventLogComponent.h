#pragma once

#include "Address.h"
#include "Connector.h"
#include "EventLogElement.h"
#include "LogDB.h"
#include "LogSelection.h"
#include "FileWorkThread.h"
#include "Receivable.h"
#include "SaveRollback.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The agent's event log on the bus: stores events in daily files, hands each
// one on to the components that react to events, and serves the console's
// head line and paged searches. Owns the retention term (in weeks). The
// searches, the head line and the deletion read and remove the day files on
// a thread of their own; their state (searches, parseText) is used there only.
class EventLogComponent : public Receivable
{
public:
    // "Log entries could not be written and were skipped".
    static constexpr int LOG_NOT_WRITTEN_EVENT = 3027;
    static constexpr int DEFAULT_TERM = 15;
    // The range the console offers; other terms are refused.
    static constexpr int MIN_TERM = 1;
    static constexpr int MAX_TERM = 15;
    static constexpr long long WEEK_MS = 604800000LL;
    static constexpr long long DAY_MS = 86400000LL;
    static constexpr int TRUNCATE_DAYS = 120;
    static constexpr int FIRST_SEARCH_HANDLE = 256;

    explicit EventLogComponent(Connector *bus);
    ~EventLogComponent() override;

    CommunicationData receive(CommunicationData message) override;

    int getTerm() const { return term; }

private:
    // An open search: where its events lie in the day files, oldest first.
    struct Search
    {
        LogSelection records;
        bool ascending = false;
    };

    std::string ComDispatch(const std::string &message);
    // The commands that read or remove day files; they run on storeThread.
    using StoreHandler = std::string (*)(EventLogComponent &log, char *args);
    static const StoreHandler *StoreHandlerOf(const std::string &name);
    std::string StoreDispatch(const std::string &message);
    std::string ComEventLog(char *args);
    std::string ComHeadLine(char *args);
    std::string ComInitSearch();
    std::string BeginSearch(char *args, bool ascending, const std::string &prefix);
    std::string ComGetSearch(char *args);
    std::string ComEndSearch(char *args);
    std::string ComDeleteAll();
    std::string ComSetTerm(char *args);
    std::string ComUpdate();

    void Distribute(const EventLogElement &event);
    void Send(const std::string &to, const std::string &text);
    void SetRetarder(long long delayMs, const std::string &command);
    void Truncate();
    int NewSearchHandle();
    // Reads a stored line with a buffer kept between calls.
    bool readStored(const std::string &line, EventLogElement *event);
    int ReadSettingFile();
    int WriteSettingFile();
    std::string settingFilePath() const;

    static std::string RespNumber(long long number);

    Connector *bus;
    Address ownAddress;
    std::unique_ptr<LogDB> store;
    std::string agentName;
    std::map<int, Search> searches;
    std::vector<char> parseText;
    int term = DEFAULT_TERM;
    SaveRollback termRollback{"the event log term"};
    // While the day files cannot be written: reported once when it starts
    // and once when entries are written again.
    std::atomic<bool> storeFailing{false};
    std::atomic<unsigned long long> lostWhileFailing{0};
    // Last: it goes first, so no queued search outlives what it reads.
    std::unique_ptr<FileWorkThread> storeThread;
};
