/*
 * Writes the memo as two numbered halves and reads it back as one text, treating a missing reply
 * as an empty memo.
 */
#include "CFSMemo.h"

#include "TransportCodes.h"
#include "UPSConnectionException.h"

#include <exception>

namespace kups {

void CFSMemo::WriteUPS()
{
    if (!m_writer)
        return;
    // The padding fills both halves: "HELLO" goes out as "1HELLO" plus five spaces, then "2" plus
    // ten spaces.
    const std::string padded = m_value + std::string(20, ' ');
    m_writer->write(("1" + padded.substr(0, 10)).c_str());
    m_writer->write(("2" + padded.substr(10, 10)).c_str());
}

void CFSMemo::ReadUPS()
{
    if (!m_model || !m_readable || !m_reader)
        return;
    try {
        m_value = m_reader->read();
        m_changed = false;
    } catch (const UPSConnectionException &e) {
        if (e.code != GATE_NO_REPLY)
            throw;
        m_value.clear();
    } catch (const std::exception &) {
        throw UPSConnectionException(GATE_READ_FAILED);
    }
}

} // namespace kups
