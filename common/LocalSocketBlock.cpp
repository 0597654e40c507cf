#include "LocalSocketBlock.h"

#include "BoundedVariantReader.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_4;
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
    // The peer is another process: every value goes through the bounded
    // reader, which takes no user types.
    BoundedVariantReader reader(in);
    if (!in.atEnd() && !reader.readVariant(readCommand))
        return false;
    if (!in.atEnd() && !reader.readVariantList(readArguments))
        return false;
    if (command)
        *command = readCommand;
    if (arguments)
        *arguments = readArguments;
    return true;
}
