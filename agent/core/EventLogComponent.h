#pragma once

#include "Address.h"
#include "Connector.h"
#include "EventLogElement.h"
#include "FileWorkThread.h"
#include "LogDB.h"
#include "LogSelection.h"
#include "Receivable.h"

#include <atomic>
#include <cstdint>
#include <deque>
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
    // The term of the event log / of the data log changed.
    static constexpr int TERM_CHANGED_EVENT = 1018;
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

    // Stores one event stamped time and hands it on; false when the store
    // did not take it.
    bool AppendEvent(const EventLogElement &event, long long time);
    // A term whose save is on its way to the disk.
    struct PendingTerm
    {
        std::uint64_t id = 0;
        int weeks = 0;
        long long stamp = 0; // when the change was asked for
        bool ended = false;
        bool saved = false;
    };
    void termSaveEnded(std::uint64_t id, bool saved);
    // The term the disk holds now takes effect: the store is trimmed with it,
    // the output log told and the change logged, stamped when it was asked.
    void applyTerm(int weeks, long long stamp);

    void Distribute(const EventLogElement &event);
    void Send(const std::string &to, const std::string &text);
    void SetRetarder(long long delayMs, const std::string &command);
    void Truncate();
    int NewSearchHandle();
    // Reads a stored line with a buffer kept between calls.
    bool readStored(const std::string &line, EventLogElement *event);
    // *outOfRange is set when the stored term was clamped.
    int ReadSettingFile(bool *outOfRange = nullptr);
    int WriteSettingFile();
    int WriteSettingFile(int weeks);
    std::string settingFilePath() const;

    static std::string RespNumber(long long number);

    Connector *bus;
    Address ownAddress;
    std::unique_ptr<LogDB> store;
    std::string agentName;
    std::map<int, Search> searches;
    std::vector<char> parseText;
    // The term in force: the one the settings file holds.
    int term = DEFAULT_TERM;
    // Changes whose saves have not all ended, in the order asked.
    std::deque<PendingTerm> pendingTerms;
    std::uint64_t lastTermChange = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Last: it goes first, so no queued search outlives what it reads.
    std::unique_ptr<FileWorkThread> storeThread;
};
