#include "CLogReader.h"

#include "ICacheGate.h"
#include "LibRuntime.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"

namespace kups {

namespace {
const char NO_RECORD[] = "No Record";
const size_t NO_RECORD_LENGTH = sizeof(NO_RECORD) - 1;

// Whether the reply ends the log: a refusal, or a reply too short to be a record
// (a short text such as "No Rec" must end this log, not break the whole read).
bool endsLog(const std::string &reply)
{
    if (reply == "NAK" || reply.size() < NO_RECORD_LENGTH)
        return true;
    return _stricmp(reply.c_str() + reply.size() - NO_RECORD_LENGTH, NO_RECORD) == 0;
}
} // namespace

std::string CLogReader::doOperation()
{
    std::string result;
    if (!m_gate)
        return NO_RECORD;
    for (const std::string &prefix : m_prefixes) {
        for (int n = 0; n <= 9; ++n) {
            const std::string command = prefix + std::to_string(n);
            std::string reply;
            try {
                if (!m_gate->getCache(command.c_str(), reply))
                    break;
            } catch (const UPSConnectionException &e) {
                if (e.code == GATE_COMMAND_REFUSED)
                    break;
                throw;
            }
            if (endsLog(reply))
                break;
            if (!result.empty())
                result += ",";
            result += reply;
        }
    }
    return result.empty() ? std::string(NO_RECORD) : result;
}

} // namespace kups
