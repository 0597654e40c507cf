/*
 * Builds and reads the console link's length-prefixed frames. Writing leaves the layout to the
 * block builder shared with the single-request sockets. Reading takes the length, checks it, waits
 * until the whole body is buffered and only then hands it to decodeBody. No state survives a call:
 * once the header is taken, a timeout, a stop or a refused length leaves the device inside a
 * frame, and the next read would take body bytes for a length.
 */
#include "ConsoleLinkFrame.h"

#include "BoundedVariantReader.h"
#include "LocalSocketBlock.h"
#include "RecordStreaming.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMetaType>
#include <QtEndian>

#include <new>

static_assert(ConsoleLinkFrame::kMaxLength == kLocalSocketBlockMaxBody,
              "the console link and the single-request sockets share one frame");

QByteArray ConsoleLinkFrame::encode(const QVariant &commandId, const QVariantList &list)
{
    return makeLocalSocketBlock(commandId, list);
}

void ConsoleLinkFrame::write(QIODevice *device, const QVariant &commandId, const QVariantList &list)
{
    if (!device)
        return;
    device->write(encode(commandId, list));
    device->waitForBytesWritten(kWriteWaitMs);
}

bool ConsoleLinkFrame::decodeBody(const QByteArray &body, QVariant *commandId, QVariantList *list)
{
    // The command id's type is checked before its value is read, so a
    // container never gets as far as the decoder.
    if (body.size() < BoundedVariantReader::kMinVariantBytes)
        return false;
    // A streamed QVariant begins with its type number, so this peek leaves the stream below to
    // start at byte 0.
    const quint32 type = qFromBigEndian<quint32>(body.constData());
    if (type != QMetaType::Int && type != QMetaType::QString)
        return false;

    try {
        QDataStream in(body);
        in.setVersion(QDataStream::Qt_5_4);
        QVariant readId;
        QVariantList readList;
        if (!BoundedVariantReader(in).readVariant(readId))
            return false;
        // An id with nothing behind it is a whole body: the list then stays empty.
        if (!in.atEnd())
            RecordStreaming::readVariantList(in, readList);
        // Leftover bytes refuse the body just as a stream error does. The outputs are assigned
        // only after this test, so a refusal leaves them unchanged.
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return false;
        if (commandId)
            *commandId = readId;
        if (list)
            *list = readList;
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool ConsoleLinkFrame::acceptsLength(qint64 length, qint64 maxLength)
{
    // A negative length fails the lower bound. A maxLength above kMaxLength gains nothing, since
    // both caps apply.
    return length >= BoundedVariantReader::kMinVariantBytes && length <= maxLength &&
           length <= kMaxLength;
}

ConsoleLinkFrame::Outcome ConsoleLinkFrame::read(QIODevice *device, const std::atomic<bool> &stop,
                                                 QVariant *commandId, QVariantList *list)
{
    return read(device, stop, commandId, list, Timing());
}

ConsoleLinkFrame::Outcome ConsoleLinkFrame::read(QIODevice *device, const std::atomic<bool> &stop,
                                                 QVariant *commandId, QVariantList *list,
                                                 Timing timing)
{
    // The header is taken only when all eight bytes are there, so the caller can simply try again
    // later.
    if (!device || device->bytesAvailable() < kHeaderSize)
        return Outcome::TooShort;
    const qint64 length = localSocketBlockLength(device->read(kHeaderSize));
    if (!acceptsLength(length, timing.maxLength))
        return Outcome::Refused;

    QElapsedTimer elapsed;
    elapsed.start();
    while (device->bytesAvailable() < length) {
        // With the default timing, 9000 ms gone leaves 1000, so the next wait is 1000 ms and not
        // the 3000 of a full step.
        const qint64 left = timing.deadlineMs - elapsed.elapsed();
        if (left <= 0 || !device->waitForReadyRead(int(qMin<qint64>(timing.stepMs, left))))
            break;
        // Completeness is tested before stop, so a frame whose last bytes have just come is still
        // delivered.
        if (device->bytesAvailable() >= length)
            break;
        if (stop.load())
            return Outcome::Stopped;
    }
    if (device->bytesAvailable() < length)
        return Outcome::TimedOut;

    // Exactly the announced bytes are taken; what follows is the next frame.
    const QByteArray body = device->read(length);
    if (body.size() != length || !decodeBody(body, commandId, list))
        return Outcome::Refused;
    return Outcome::Complete;
}
