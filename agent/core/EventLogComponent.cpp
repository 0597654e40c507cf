/*
 * Keeps the agent's event log behind a text command interface on the bus, appending events to a
 * store of day files and searching them for consoles. receive passes each message to ComDispatch,
 * which runs a command directly or, when StoreHandlerOf knows its name, hands the text to
 * storeThread, where StoreDispatch looks the handler up again. An event goes into the store first
 * and then out to the components that react to it. A new term is written to the settings file
 * before applyTerm puts it in force. searches and parseText belong to the store commands and term
 * and pendingTerms to the others, so a command that moves from one group to the other changes what
 * it may touch.
 */
#include "EventLogComponent.h"

#include "AddressBuilder.h"
#include "AgentName.h"
#include "CommonDirUtils.h"
#include "EscapeSequence.h"
#include "IniFile.h"
#include "IniFileWriter.h"
#include "LocalTimeBatch.h"
#include "MessageGrammar.h"
#include "RefusalCodes.h"
#include "ReturnFreedMemory.h"
#include "SharedConstants.h"

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const char kSection[] = "EVENTLOG";
const char kKeyVersion[] = "VERSION";
const char kKeyTerm[] = "TERM";
const char kVersion[] = "1.0.0";
const char kSettingFile[] = "/eventlog.ini";
const std::string kParseError = "PARSE_ERROR";
const std::string kUnknownCommand = "UNKNOWN_COMMAND";
// Shared by ComDeleteAll and the follow-up in ComDispatch, which recognises a finished deletion by
// comparing the whole reply with this text.
const std::string kDeletedAll = "RES_DELETE_ALL_EVENTLOG{0}";

// A Parse over text with a value area sized from it.
bool parseArgs(char **cursor, const char *format, parameter *values, std::vector<char> *area)
{
    // Each call reassigns area, so a text found in values has to be copied before the next call
    // with the same area. Numbers are held in values themselves and survive it.
    area->assign(std::strlen(*cursor) + 2, '\0');
    char *a = area->data();
    return Parse(cursor, format, values, &a) == 0;
}

// A command's text with its name read and the cursor after the name.
class EventLogCommandText
{
public:
    explicit EventLogCommandText(const std::string &message) : text(message.begin(), message.end())
    {
        // The terminator ends the parse, and it also gives an empty message one byte, so that
        // cursor has something valid to point at.
        text.push_back('\0');
        cursor = text.data();
        parameter values[2];
        read = parseArgs(&cursor, "%i", values, &area);
        if (read)
            name = values[0].value.text;
    }
    // cursor points into this object's own text, so a copy would keep pointing into the buffer of
    // the object it was taken from.
    EventLogCommandText(const EventLogCommandText &) = delete;
    EventLogCommandText &operator=(const EventLogCommandText &) = delete;

    std::vector<char> text;
    std::vector<char> area;
    char *cursor = nullptr;
    std::string name;
    bool read = false;
};

} // namespace

EventLogComponent::EventLogComponent(Connector *bus)
    : bus(bus), store(std::make_unique<LogDB>(CommonDirUtils::instance()->getLogDir() + "/eventlog",
                                              FileWorkThread::READ_WAIT_MS)),
      agentName(localAgentName()),
      storeThread(std::make_unique<FileWorkThread>(QStringLiteral("event log store")))
{
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_EVENT_LOG);
    ownAddress = builder.createAddress();
    bus->connect(ownAddress, this);
    // The store's own notices (entries lost while it could not be written, a
    // foreign file moved aside) are events of their own.
    store->SetNoticeFormat([](const std::string &notice) {
        // The same shape as EventLogElement::ToLogString, an id, a comma and the encoded text, so
        // a notice can be read back like any other stored event.
        return std::to_string(LOG_NOT_WRITTEN_EVENT) + "," + EscapeSequence::encode(notice);
    });
    // One line when an outage begins and one when a write reached the disk
    // again, told by the store (on the thread that writes it), which alone
    // knows: with the writer's thread an entry is only queued here.
    store->SetSpellWatch([](bool failing, unsigned long long lost, const std::string &line) {
        if (!failing) {
            qWarning("event log: events are written again; %llu were lost", lost);
            return;
        }
        // A stored line starts with its time, so the id follows the first comma and atoi stops at
        // the next one: "5000,1018,..." gives 1018. A line without a comma gives 0.
        const size_t comma = line.find(',');
        const int id = comma == std::string::npos ? 0 : std::atoi(line.c_str() + comma + 1);
        qWarning("event log: events cannot be written in %s (first lost: %d); they are lost "
                 "until it can be written again",
                 CommonDirUtils::instance()->getLogDir().c_str(), id);
    });
    // The setting file is read before ComUpdate because the trim there uses term. With no readable
    // file the default stays. A stored 40 becomes 15, and the event then logged carries 15, the
    // value in use.
    term = DEFAULT_TERM;
    bool clamped = false;
    ReadSettingFile(&clamped);
    // A term used in place of the stored one is logged before it trims.
    if (clamped)
        AppendEvent(EventLogElement(0, TERM_CHANGED_EVENT,
                                    "[" + agentName + " " + std::to_string(term) + "]"),
                    GetNowTime());
    ComUpdate(); // trims the store and schedules the daily update
}

EventLogComponent::~EventLogComponent()
{
    *alive = false;
    // Trims once more with the term in force and saves that term while the store and the bus are
    // still usable; the members are destroyed only after this body.
    Truncate();
    WriteSettingFile();
    bus->disconnect(ownAddress, this);
}

CommunicationData EventLogComponent::receive(CommunicationData message)
{
    // For a queued store command this returns an empty text. The console's real reply is delivered
    // later through the completion that FileWorkThread::answer took.
    return CommunicationData(ComDispatch(message.getMessage()));
}

std::string EventLogComponent::ComDispatch(const std::string &message)
{
    EventLogCommandText command(message);
    if (!command.read)
        return kParseError;
    const std::string &name = command.name;
    char *cursor = command.cursor;

    if (name == "EVENTLOG")
        return ComEventLog(cursor);
    // The lambda keeps a copy of the whole message, and StoreDispatch parses it anew, because
    // cursor points into command, which is gone by the time queued work runs.
    if (StoreHandlerOf(name)) {
        // The day files are read and removed on the store's thread; a
        // deletion is told on when it has been done.
        return storeThread->answer([this, message] { return StoreDispatch(message); },
                                   [this](const std::string &reply) {
                                       // A refused deletion replies with {-1} and so is not
                                       // announced. For queued work this runs on the main thread
                                       // after the console was answered, so the bus call is not
                                       // made on the store's thread.
                                       if (reply == kDeletedAll)
                                           Send(ADDR_KEY_OUTPUT_LOG,
                                                "NOTIFY_DELETE_ALL_EVENTLOG()");
                                   });
    }
    if (name == "SET_EVENTLOG_TERM")
        return ComSetTerm(cursor);
    if (name == "GET_EVENTLOG_TERM")
        return "RES_GET_EVENTLOG_TERM{0}" + RespNumber(term);
    if (name == "GET_EVENTLOG_DEFAULT_TERM")
        return "RES_GET_EVENTLOG_DEFAULT_TERM{0}" + RespNumber(DEFAULT_TERM);
    if (name == "UPDATE_EVENTLOG")
        return ComUpdate();
    return kUnknownCommand;
}

// The commands that read or remove day files, and what runs each on the
// store's thread.
const EventLogComponent::StoreHandler *EventLogComponent::StoreHandlerOf(const std::string &name)
{
    using C = EventLogComponent;
    // Static, so the pointers returned into it stay valid. It is looked up from the caller's
    // thread and from the store's; it is constant once built, so no lock is needed. The lambdas
    // capture nothing, which lets them convert to the plain function pointer type.
    static const std::pair<const char *, StoreHandler> handlers[] = {
        {"GET_HEADLINE_EVENTLOG", [](C &log, char *args) { return log.ComHeadLine(args); }},
        {"INIT_SEARCH_EVENTLOG", [](C &log, char *) { return log.ComInitSearch(); }},
        {"BEGIN_SEARCH_EVENTLOG",
         [](C &log, char *args) {
             return log.BeginSearch(args, false, "RES_BEGIN_SEARCH_EVENTLOG");
         }},
        {"BEGIN_SEARCH_EVENTLOG_ASC",
         [](C &log, char *args) {
             return log.BeginSearch(args, true, "RES_BEGIN_SEARCH_EVENTLOG_ASC");
         }},
        {"GET_SEARCH_EVENTLOG", [](C &log, char *args) { return log.ComGetSearch(args); }},
        {"END_SEARCH_EVENTLOG", [](C &log, char *args) { return log.ComEndSearch(args); }},
        {"DELETE_ALL_EVENTLOG", [](C &log, char *) { return log.ComDeleteAll(); }},
    };
    for (const auto &handler : handlers) {
        if (name == handler.first)
            return &handler.second;
    }
    return nullptr;
}

std::string EventLogComponent::StoreDispatch(const std::string &message)
{
    EventLogCommandText command(message);
    if (!command.read)
        return kParseError;
    const StoreHandler *handler = StoreHandlerOf(command.name);
    return handler ? (*handler)(*this, command.cursor) : kUnknownCommand;
}

std::string EventLogComponent::ComEventLog(char *args)
{
    EventLogElement event;
    long long time = GetNowTime();
    // A component's event may carry the time it happened at, after its
    // text; the stored-line form's time stays unused.
    std::vector<char> area;
    parameter values[4];
    // The three-field form is tried on a copy of the cursor, so that when it does not match,
    // ParseElement still starts at the opening parenthesis.
    char *stamped = args;
    if (parseArgs(&stamped, "(%n,%s,%t)", values, &area)) {
        const std::string text = values[1].value.text;
        // The limit applies to the text as sent, before the agent's name is added: 9999 bytes pass
        // and 10000 are refused.
        if (text.size() > EventLogElement::MAX_TEXT_BYTES)
            return kParseError;
        // The element's own time stays 0 because the time is given to the store separately, and
        // the log string handed to the other components carries none.
        event = EventLogElement(0, int(values[0].value.number), "[" + agentName + " " + text + "]");
        time = values[2].value.number;
    } else if (!event.ParseElement(&args, agentName)) {
        return kParseError;
    }
    return AppendEvent(event, time) ? "RES_EVENTLOG{0}" : "RES_EVENTLOG{-1}";
}

bool EventLogComponent::AppendEvent(const EventLogElement &event, long long time)
{
    // A loss is seen by the counter moving during Append. When a writer thread does the writing,
    // true means that the entry was accepted, not that the disk holds it.
    const unsigned long long lostBefore = store->LostCount();
    store->Append(time, event.ToLogString());
    const bool lost = store->LostCount() != lostBefore;
    // The reacting components get the event even when the disk did not take
    // it: a power failure must still start the shutdown.
    Distribute(event);
    return !lost;
}

std::string EventLogComponent::ComHeadLine(char *args)
{
    std::vector<char> area;
    parameter values[2];
    if (!parseArgs(&args, "(%n)", values, &area))
        return kParseError;
    const long long count = values[0].value.number;
    std::string reply = "RES_GET_HEADLINE_EVENTLOG{0}";
    // Asking for no lines is not an error: the reply is a success without records. Counts above
    // the int range are capped below, because GetHeadLine takes an int.
    if (count <= 0)
        return reply;
    const std::vector<std::string> lines =
        store->GetHeadLine(count > INT_MAX ? INT_MAX : int(count));
    for (const std::string &line : lines) {
        std::vector<char> text(line.begin(), line.end());
        text.push_back('\0');
        char *cursor = text.data();
        EventLogElement event;
        // One unreadable line refuses the whole head line, whereas ComGetSearch leaves such a line
        // out of its page.
        if (!event.ParseElement(&cursor, agentName))
            return "RES_GET_HEADLINE_EVENTLOG{-1}";
        reply += event.ToString();
    }
    return reply;
}

std::string EventLogComponent::ComInitSearch()
{
    for (auto it = searches.begin(); it != searches.end();) {
        // Only searches opened newest first are dropped. Ascending ones stay open until
        // END_SEARCH_EVENTLOG names them.
        if (!it->second.ascending)
            it = searches.erase(it);
        else
            ++it;
    }
    returnFreedMemory();
    return "RES_INIT_SEARCH_EVENTLOG{0}";
}

bool EventLogComponent::readStored(const std::string &line, EventLogElement *event)
{
    // The parser wants a writable, terminated buffer. parseText keeps its capacity from line to
    // line, which spares an allocation per stored event. Being shared, it may be used only from
    // work that runs on storeThread.
    parseText.assign(line.begin(), line.end());
    parseText.push_back('\0');
    char *cursor = parseText.data();
    return event->ParseElement(&cursor, agentName);
}

std::string EventLogComponent::BeginSearch(char *args, bool ascending, const std::string &prefix)
{
    std::vector<char> area;
    parameter values[4];
    // The format has no closing parenthesis because any number of event ids may follow the two
    // times; the loop below takes them one by one.
    if (!parseArgs(&args, "(%t,%t", values, &area))
        return kParseError;
    const long long from = values[0].value.number;
    const long long to = values[1].value.number;
    std::map<int, long long> filter;
    std::vector<int> requested;
    while (parseArgs(&args, ",%n", values, &area)) {
        const int id = int(values[0].value.number);
        // filter counts each id once while requested keeps the order and the repeats of the
        // request. For ids 7,9,7 with three events of id 7 and one of id 9, the reply ends in
        // {3}{1}{3}.
        filter.emplace(id, 0);
        requested.push_back(id);
    }
    // The loop stops at the first thing that is not another id. Only the closing parenthesis may
    // stand there; a truncated command shows the terminator instead and is refused.
    if (*args != ')')
        return kParseError;

    // Counting does not depend on the order: one pass in file order serves
    // both kinds of search.
    LocalTimeBatch batch;
    const auto take = [&](const std::string &line, long long) {
        // Without ids every readable event is kept; with ids only those asked for are kept and
        // counted. An unreadable line is reported as a failure instead of being left out of the
        // counts unnoticed.
        EventLogElement event;
        if (!readStored(line, &event))
            return LogDB::Take::Fail;
        if (filter.empty())
            return LogDB::Take::Keep;
        auto hit = filter.find(event.getEventId());
        if (hit == filter.end())
            return LogDB::Take::Skip;
        ++hit->second;
        return LogDB::Take::Keep;
    };
    // Filled as a local and moved into searches only at the end, so a failed selection uses up no
    // handle and leaves no half-built search behind.
    Search search;
    search.ascending = ascending;
    if (!store->SelectPositions(from, to, take, &search.records))
        return prefix + "{-1}";

    const int handle = NewSearchHandle();
    std::string reply = prefix + "{0}" + RespNumber(handle);
    if (filter.empty()) {
        reply += RespNumber(static_cast<long long>(search.records.size()));
    } else {
        for (int id : requested)
            reply += RespNumber(filter[id]);
    }
    searches[handle] = std::move(search);
    return reply;
}

std::string EventLogComponent::ComGetSearch(char *args)
{
    std::vector<char> area;
    parameter values[4];
    if (!parseArgs(&args, "(%n,%n,%n)", values, &area))
        return kParseError;
    auto it = searches.find(int(values[0].value.number));
    // The lookup narrows the handle to int, so a larger number could land on another search:
    // 4294967552 typically narrows to 256. Comparing with the unnarrowed value refuses it.
    if (values[0].value.number != int(values[0].value.number) || it == searches.end())
        return "RES_GET_SEARCH_EVENTLOG{-1}";
    const Search &search = it->second;
    const long long size = (long long)search.records.size();
    long long start = values[1].value.number;
    const long long count = values[2].value.number;
    if (start < 0)
        start = 0;
    std::string reply = "RES_GET_SEARCH_EVENTLOG{0}";
    if (count <= 0 || start >= size)
        return reply;
    // Comparing count with what is left avoids overflow in start + count. Records lie oldest
    // first, so a descending page is mirrored: with 10 records, start 2 and count 3, end is 5 and
    // first is 5, and records 7, 6, 5 are sent. Ascending, the same request sends 2, 3, 4.
    const long long end = count > size - start ? size : start + count;
    // The page's lines lie together in the day files: read them at once.
    const size_t first = search.ascending ? size_t(start) : size_t(size - end);
    LocalTimeBatch batch;
    std::string line;
    search.records.forEachLine(first, first + size_t(end - start), !search.ascending,
                               [&](const char *text, size_t length) {
                                   line.assign(text, length);
                                   EventLogElement event;
                                   // A line that cannot be read is left out, so a page may hold
                                   // fewer events than its range.
                                   if (readStored(line, &event))
                                       reply += event.ToString();
                               });
    return reply;
}

std::string EventLogComponent::ComEndSearch(char *args)
{
    std::vector<char> area;
    parameter values[2];
    if (!parseArgs(&args, "(%n)", values, &area))
        return kParseError;
    const long long handle = values[0].value.number;
    auto it = searches.find(int(handle));
    if (handle != int(handle) || it == searches.end())
        return "RES_END_SEARCH_EVENTLOG{-1}";
    // Ending a search frees its number for reuse, and ending it a second time is answered with
    // {-1} unless a new search has taken that number.
    searches.erase(it);
    returnFreedMemory();
    return "RES_END_SEARCH_EVENTLOG{0}";
}

std::string EventLogComponent::ComDeleteAll()
{
    if (store->Delete() != 0)
        return "RES_DELETE_ALL_EVENTLOG{-1}";
    return kDeletedAll;
}

std::string EventLogComponent::ComSetTerm(char *args)
{
    std::vector<char> area;
    parameter values[2];
    if (!parseArgs(&args, "(%n)", values, &area))
        return kParseError;
    const long long weeks = values[0].value.number;
    // Checked before the value is narrowed to int, so a huge number cannot wrap into the allowed
    // range.
    if (weeks < MIN_TERM || weeks > MAX_TERM)
        return "RES_SET_EVENTLOG_TERM{-1}";
    // The term in force with no other on its way is not saved again: a new
    // agent has no file, and its default is what the console showed.
    if (weeks == term && pendingTerms.empty())
        return "RES_SET_EVENTLOG_TERM{0}";

    // The term takes effect once the disk holds it: a term the disk refused
    // must not trim the log. Until then the previous one stays in force, and
    // a console's reply waits for the save.
    const long long stamp = GetNowTime();
    // The last ticket is noted before the save so that the code below can tell whether the save
    // queued anything.
    IniFileWriter *writer = IniFileWriter::installed();
    const IniFileWriter::Ticket begun = writer ? writer->lastQueued() : 0;
    if (WriteSettingFile(int(weeks)) != 0)
        return "RES_SET_EVENTLOG_TERM{" + std::to_string(RefusalCodes::NOT_SAVED) + "}";
    // With no writer, or no new ticket, nothing is on its way to the disk and the term can take
    // effect at once. Otherwise it has to wait for termSaveEnded.
    if (!writer || writer->lastQueued() <= begun) {
        applyTerm(int(weeks), stamp);
        return "RES_SET_EVENTLOG_TERM{0}";
    }
    PendingTerm change;
    change.id = ++lastTermChange;
    change.weeks = int(weeks);
    change.stamp = stamp;
    // Queued before the callback is registered, so that termSaveEnded finds the entry however soon
    // it is called.
    pendingTerms.push_back(change);
    const std::weak_ptr<bool> living = alive;
    const std::uint64_t id = change.id;
    // The callback may run after this component is gone. The weak pointer expires with alive, and
    // this is touched only while it has not.
    writer->whenDone(begun, writer->lastQueued(), [this, living, id](bool ok) {
        if (!living.expired())
            termSaveEnded(id, ok);
    });
    return "RES_SET_EVENTLOG_TERM{0}";
}

// A later change may have taken the place of an earlier one's save: what the
// disk holds is known once no later change is on its way. It is then the
// newest change whose save ended well, or the term in force.
void EventLogComponent::termSaveEnded(std::uint64_t id, bool saved)
{
    for (PendingTerm &change : pendingTerms) {
        if (change.id == id) {
            change.ended = true;
            change.saved = saved;
        }
    }
    // Nothing is applied while the newest change is still being saved. With 5 and then 8 weeks
    // asked for, the end of the first save alone changes nothing.
    if (pendingTerms.empty() || !pendingTerms.back().ended)
        return;
    std::deque<PendingTerm> ended;
    // Taken out of the member first, because applyTerm makes bus calls, and a new term command
    // arriving through them could change the queue during the loop.
    ended.swap(pendingTerms);
    for (const PendingTerm &change : ended) {
        // Saved changes are applied in the order asked, so the newest saved one is left in force.
        // If 5 was saved and 8 was not, 5 stays.
        if (change.saved)
            applyTerm(change.weeks, change.stamp);
        else
            qWarning("event log: the term of %d weeks could not be saved; %d weeks stay in force",
                     change.weeks, term);
    }
}

void EventLogComponent::applyTerm(int weeks, long long stamp)
{
    const int previous = term;
    // Set before Truncate, which reads it to work out the cut. The output log is told in any case,
    // but an event is logged only when the value really changed.
    term = weeks;
    Truncate();
    Send(ADDR_KEY_OUTPUT_LOG, "NOTIFY_EVENTLOG_TERM(" + std::to_string(term) + ")");
    if (term != previous)
        AppendEvent(EventLogElement(0, TERM_CHANGED_EVENT,
                                    "[" + agentName + " " + std::to_string(term) + "]"),
                    stamp);
}

std::string EventLogComponent::ComUpdate()
{
    Truncate();
    // Every run asks for the next one, so the call in the constructor is enough to keep the
    // trimming going from day to day.
    SetRetarder(DAY_MS, "UPDATE_EVENTLOG");
    return "RES_UPDATE_EVENTLOG{0}";
}

void EventLogComponent::Distribute(const EventLogElement &event)
{
    const std::string text = "DISTRIBUTE_EVENT(" + event.ToLogString() + ")";
    // The shutdown control is told first, ahead of the tray icon and the scripts.
    Send(ADDR_KEY_SHUTDOWN_CTRL, text);
    Send(ADDR_KEY_TRAY_ICON_CTRL, text);
    Send(ADDR_KEY_SCRIPT_EXECUTION_CTRL, text);
}

void EventLogComponent::Send(const std::string &to, const std::string &text)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData reply;
    // The result and the reply are dropped: a receiver that cannot be reached does not stop the
    // caller, and the caller does not learn of it.
    bus->call(ownAddress, builder.createAddress(), CommunicationData(text), &reply);
}

void EventLogComponent::SetRetarder(long long delayMs, const std::string &command)
{
    Send(ADDR_KEY_RETARDER_CTRL, "SET_RETARD(" + ownAddress.getInstanceName() + "," +
                                     std::to_string(delayMs) + "," +
                                     EscapeSequence::encode(command) + ")");
}

void EventLogComponent::Truncate()
{
    // One day is kept beyond the term: 1 week cuts 8 days back and 15 weeks cut 106 days back. The
    // latter is 9158400000 ms, too much for 32 bits, hence the 64-bit arithmetic.
    const long long cut = GetNowTime() - (long long)term * WEEK_MS - DAY_MS;
    store->Truncate(cut, TRUNCATE_DAYS);
}

int EventLogComponent::NewSearchHandle()
{
    int handle = FIRST_SEARCH_HANDLE;
    // Takes the lowest free number: with 256 and 258 open the next search gets 257.
    while (searches.count(handle))
        ++handle;
    return handle;
}

std::string EventLogComponent::settingFilePath() const
{
    return CommonDirUtils::instance()->getIniDir() + kSettingFile;
}

int EventLogComponent::ReadSettingFile(bool *outOfRange)
{
    IniFile::fileinfo info;
    // A missing or unreadable file leaves term as it was, which at startup is the default.
    if (IniFile::open(settingFilePath().c_str(), &info) != IniFile::RESULT_OK)
        return -1;
    char value[1000];
    int length = int(sizeof value) - 1;
    int result = 0;
    if (IniFile::readData(&info, kSection, kKeyTerm, value, &length) == IniFile::RESULT_OK) {
        char *cursor = value;
        parameter values[2];
        // A number needs no text area, so none is passed.
        if (Parse(&cursor, "%n", values, nullptr) == 0) {
            long long weeks = values[0].value.number;
            if (weeks < MIN_TERM || weeks > MAX_TERM) {
                const long long clamped = weeks < MIN_TERM ? MIN_TERM : MAX_TERM;
                qWarning("eventlog.ini: TERM %lld is out of range, using %lld", weeks, clamped);
                if (outOfRange)
                    *outOfRange = true;
                weeks = clamped;
            }
            term = int(weeks);
        } else {
            // Noted instead of returned, so that the file is still closed below. A file without
            // the TERM key is no error and leaves term unchanged.
            result = -1;
        }
    }
    IniFile::close(&info);
    return result;
}

int EventLogComponent::WriteSettingFile()
{
    return WriteSettingFile(term);
}

int EventLogComponent::WriteSettingFile(int weeks)
{
    // Saves the weeks it is given and leaves term alone, so that ComSetTerm can save a new term
    // while the previous one is still in force.
    const std::string path = settingFilePath();
    IniFile::fileinfo info;
    const int opened = IniFile::open(path.c_str(), &info);
    if (opened == IniFile::RESULT_NOT_EXIST) {
        if (IniFile::create(path.c_str(), &info) != IniFile::RESULT_OK)
            return -1;
    } else if (opened != IniFile::RESULT_OK) {
        // A file that does not load is kept as it is, never overwritten.
        qWarning("eventlog.ini cannot be read; the term is not saved");
        IniFile::close(&info);
        return -1;
    }
    const std::string termText = std::to_string(weeks);
    if (IniFile::writeData(&info, kSection, kKeyVersion, kVersion) != IniFile::RESULT_OK ||
        IniFile::writeData(&info, kSection, kKeyTerm, termText.c_str()) != IniFile::RESULT_OK) {
        IniFile::close(&info);
        return -1;
    }
    // A failed close counts as a failed save, even when both values were accepted before it.
    return IniFile::close(&info) == IniFile::RESULT_OK ? 0 : -1;
}

std::string EventLogComponent::RespNumber(long long number)
{
    return "{" + std::to_string(number) + "}";
}
