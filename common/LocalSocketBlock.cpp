#include "LocalSocketBlock.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_4;
// A streamed QVariant holds at least its 32-bit type id and its null flag.
constexpr qint64 kMinVariantSize = 5;
} // namespace

QByteArray makeLocalSocketBlock(const QVariant &command, const QVariantList &arguments)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << qint64(0) << command;
    // An empty list is sent as nothing at all: readers treat the end of the
    // block as "no arguments".
    if (!arguments.isEmpty())
        out << arguments;
    out.device()->seek(0);
    out << qint64(block.size() - kLocalSocketBlockHeaderSize);
    return block;
}

qint64 localSocketBlockLength(const QByteArray &head)
{
    if (head.size() < kLocalSocketBlockHeaderSize)
        return -1;
    QDataStream in(head.left(kLocalSocketBlockHeaderSize));
    in.setVersion(kStreamVersion);
    qint64 length = 0;
    in >> length;
    return length;
}

bool readLocalSocketBlockBody(const QByteArray &body, QVariant *command, QVariantList *arguments)
{
    QVariant readCommand;
    QVariantList readArguments;
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    if (!in.atEnd())
        in >> readCommand;
    if (in.status() == QDataStream::Ok && !in.atEnd()) {
        // The list is read by hand so that a count larger than the bytes left
        // is refused before anything is reserved for it.
        quint32 count = 0;
        in >> count;
        const qint64 left = in.device()->bytesAvailable();
        if (in.status() != QDataStream::Ok || qint64(count) * kMinVariantSize > left)
            return false;
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QVariant element;
            in >> element;
            readArguments.append(element);
        }
    }
    if (in.status() != QDataStream::Ok)
        return false;
    if (command)
        *command = readCommand;
    if (arguments)
        *arguments = readArguments;
    return true;
}
