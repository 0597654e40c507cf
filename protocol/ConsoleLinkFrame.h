#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <atomic>

class QIODevice;

// A local console server listens at MAC_TEMPORARY() + LOCAL_SERVER_NAME + the
// server's name; consoles connect to the same path.
inline const QString LOCAL_SERVER_NAME = QStringLiteral("COMMU_LOCAL_SVR");

// The frame of the console link, on the local socket and on TLS alike: a
// big-endian signed 64-bit count of the bytes that follow, the command id as
// one QVariant and, only when it is not empty, the list (count and
// elements), in QDataStream version 16 form.
//
// Frames come from any local user or remote peer, so reading is bounded
// before anything is decoded: the length must fit the cap, the whole body is
// buffered first, the command id must be an int or a text, every count must
// fit the bytes left and values are read by the bounded reader only.
class ConsoleLinkFrame
{
public:
    static constexpr qint64 kMaxLength = 16 * 1024 * 1024;
    // Before a connection is logged on it needs no more than a login.
    static constexpr qint64 kMaxLengthBeforeLogon = 64 * 1024;
    static constexpr int kHeaderSize = 8;
    static constexpr int kWriteWaitMs = 30000;
    // A step without new data ends the wait for the rest of a frame; the
    // whole wait is bounded by a deadline of seconds so that a slow peer
    // cannot hold the server.
    static constexpr int kReadStepMs = 3000;
    static constexpr int kReadDeadlineMs = 10000;

    enum class Outcome
    {
        Complete,
        TooShort, // not even the length was buffered; nothing consumed
        TimedOut, // the rest of the frame did not arrive in time
        Stopped,  // the owner asked to stop while waiting
        Refused   // a length or a body that must not be decoded
    };

    struct Timing
    {
        int stepMs = kReadStepMs;
        int deadlineMs = kReadDeadlineMs;
        // The longest frame taken; a longer one is refused unread.
        qint64 maxLength = kMaxLength;
    };

    // Whether a length field announces a body that may be read at all.
    static bool acceptsLength(qint64 length, qint64 maxLength);

    static QByteArray encode(const QVariant &commandId, const QVariantList &list);
    // Writes one frame and waits for it to leave; the wait's outcome is not
    // examined, as the peer learns of a lost reply by its connection closing.
    static void write(QIODevice *device, const QVariant &commandId, const QVariantList &list);

    // Decodes the bytes after the length. False for anything that is not
    // exactly a command id (int or text) and an optional list.
    static bool decodeBody(const QByteArray &body, QVariant *commandId, QVariantList *list);

    // Reads one frame from what the device has buffered, waiting for the
    // rest as timing says. stop is looked at after each step that brought
    // data.
    static Outcome read(QIODevice *device, const std::atomic<bool> &stop, QVariant *commandId,
                        QVariantList *list, Timing timing);
    static Outcome read(QIODevice *device, const std::atomic<bool> &stop, QVariant *commandId,
                        QVariantList *list);
};
