#pragma once

// The messages of the tray pipe pair and the byte layout of their payloads.
// Every number is an unsigned 32-bit word in the machine's byte order; a
// signed value travels as its two's-complement pattern.

#include <QByteArray>

#include <cstdint>
#include <vector>

// The requested state of a running shutdown countdown.
using shutdownWait = uint32_t;

class TrayPipeMessage
{
public:
    static constexpr shutdownWait SHUTDOWN_WAIT_RESUME = 1;
    static constexpr shutdownWait SHUTDOWN_WAIT_PAUSE = 2;

    // From the daemon to the tray icon. Data messages are marked.
    enum ToTrayIcon : uint32_t
    {
        ToTrayStop = 0,
        ToTrayServiceStatus = 1,
        ToTrayShutdownPreEventBusy = 2,
        ToTrayUpsStatus = 3,
        ToTrayShutdownCountInfo = 4,     // data: pair (battery, remaining time)
        ToTrayShutdownPreEventStart = 5, // data: pair (cause, seconds)
        ToTrayShutdownPreEventCancel = 6,
        ToTrayShutdownStart = 7,
        ToTrayShutdownComplete = 8,
        ToTrayShutdownResume = 9,
        ToTrayShutdownPause = 10,
        ToTrayScheduleWarning = 11,
        ToTrayEvent = 12,                   // data: event record
        ToTrayShutdownStatusSyncResult = 13 // data: pair (cookie, 1 accepted / 0 not)
    };

    // From the tray icon to the daemon.
    enum ToDaemon : uint32_t
    {
        ToDaemonGetAgentStatus = 0,
        ToDaemonServiceStart = 1,
        ToDaemonServiceStop = 2,
        ToDaemonSetShutdownStatusSync = 4 // data: pair (cookie, shutdownWait)
    };

    static constexpr std::size_t kPairRecordSize = 12;
    // Size word, event id and text length come before the text.
    static constexpr std::size_t kEventRecordHeaderSize = 12;

    // {12, first, second}
    static std::vector<char> pairRecord(uint32_t first, uint32_t second);
    // The words at offsets 4 and 8; false for a payload shorter than 12 bytes.
    static bool readPairRecord(const std::vector<char> &payload, uint32_t *first, uint32_t *second);

    // {13 + n, id, n, the n text bytes, a zero byte}
    static std::vector<char> eventRecord(uint32_t id, const QByteArray &text);
    // False when the payload is shorter than its header or than the text
    // length it announces. The size word is not trusted; the text ends at
    // its first zero byte.
    static bool readEventRecord(const std::vector<char> &payload, uint32_t *id, QByteArray *text);

private:
    static void putWord(std::vector<char> *bytes, std::size_t offset, uint32_t value);
    static uint32_t wordAt(const std::vector<char> &bytes, std::size_t offset);
};
