/*
 * Plays one recorded sender's traffic back onto the bus. The constructor loads the recording into
 * two lists, calls and replies, takes over the sender's address and asks the retarder for the
 * first turn. Each RetardEntry then sends one call and orders the next turn, while receive uses up
 * the replies independently. Both take their timing from delayUntil, which rests on baseTime and
 * startTime.
 */
#include "LogPlayer.h"

#include "AddressBuilder.h"
#include "CommonDirUtils.h"
#include "MessageGrammar.h"
#include "SettingFileAccess.h"

#include <QThread>

#include <fstream>
#include <map>

namespace {

const std::string kOwnAddress = "ComponentLog";
const std::string kRetarderAddress = "RetarderController";

Address addressOf(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

} // namespace

LogPlayer::LogPlayer(Connector *bus, int firstDelayMs) : bus(bus)
{
    LoadLog();
    // An empty name means there is nothing to replay; the destructor tests the same to know
    // whether an address has to be given back.
    if (snatchedName.empty())
        return;
    snatchedAddress = addressOf(snatchedName);
    bus->switchReceiver(snatchedAddress, this);
    SetRetarder(firstDelayMs, CMD_LOG_PLAY_FIRST);
}

LogPlayer::~LogPlayer()
{
    if (!snatchedName.empty())
        bus->rollbackReceiver(snatchedAddress);
    calls.clear();
    replies.clear();
}

bool LogPlayer::isReplayEnabled()
{
    SettingFileAccess settings;
    if (settings.isFileExists(PARAM_FILE_NAME) != 0)
        return false;
    std::map<std::string, std::string> values{{KEY_LOG_PLAY_ENABLE, "0"}};
    if (!settings.readFileDataOrDefault(PARAM_FILE_NAME, GROUP_DEBUG_PARAM, &values))
        return false;
    return values[KEY_LOG_PLAY_ENABLE] == "1";
}

void LogPlayer::LoadLog()
{
    calls.clear();
    replies.clear();
    if (!isReplayEnabled())
        return;
    std::ifstream file(CommonDirUtils::instance()->getLogDir() + PLAY_FILE_NAME);
    if (!file)
        return;

    std::list<LogLine> parsed;
    std::string text;
    while (std::getline(file, text)) {
        // A line starting with an asterisk ends the recording; what follows it is not read.
        if (!text.empty() && text[0] == '*')
            break;
        LogLine line;
        if (text.empty() || !line.parse(text))
            continue;
        parsed.push_back(line);
    }
    if (parsed.empty())
        return;

    // The first readable line decides whose traffic is replayed, and lines from other senders are
    // left out below.
    snatchedName = parsed.front().from;
    baseTime = parsed.front().time;
    startTime = 0;
    for (const LogLine &line : parsed) {
        if (line.from != snatchedName)
            continue;
        (line.isCall ? calls : replies).push_back(line);
    }
}

void LogPlayer::SetRetarder(long long delay, const std::string &command)
{
    // For the first turn with the default delay this gives
    // SET_RETARD(ComponentLog,5000,"LOG_PLAY_FIRST").
    const std::string text =
        "SET_RETARD(" + kOwnAddress + "," + std::to_string(delay) + ",\"" + command + "\")";
    CommunicationData reply;
    bus->call(snatchedAddress, addressOf(kRetarderAddress), CommunicationData(text), &reply);
}

long long LogPlayer::delayUntil(long long recordedTime) const
{
    // With startTime 10000, baseTime 2000 and a recorded time of 2500, the moment due is 10500: at
    // 10100 the delay is 400, at 10495 it is raised from 5 to 10.
    const long long delay = startTime + (recordedTime - baseTime) - GetNowTime();
    return delay < MIN_GAP_MS ? MIN_GAP_MS : delay;
}

void LogPlayer::RetardEntry(const std::string &command)
{
    if (calls.empty())
        return;
    // The first turn ties the recorded clock to the present one, so the wait before it does not
    // shift the later spacing.
    if (command == CMD_LOG_PLAY_FIRST) {
        baseTime = calls.front().time;
        startTime = GetNowTime();
    }
    const LogLine line = calls.front();
    // Taken off before the call, so that a turn arriving while the call runs would not send the
    // same line again.
    calls.pop_front();
    CommunicationData reply;
    bus->call(snatchedAddress, addressOf(line.to), CommunicationData(line.message), &reply);
    // Worked out after the call has returned, so the time the call took is already deducted from
    // the gap.
    if (!calls.empty())
        SetRetarder(delayUntil(calls.front().time), CMD_LOG_PLAY_NEXT);
}

CommunicationData LogPlayer::receive(CommunicationData message)
{
    if (replies.empty())
        return message;
    const LogLine line = replies.front();
    // Blocks the calling thread until the reply is due.
    QThread::msleep(static_cast<unsigned long>(delayUntil(line.time)));
    replies.pop_front();
    return CommunicationData(line.message);
}
