// The block of a single-request local socket: length, command and arguments.
// What is accepted must also write back and read again.

#include "LocalSocketBlock.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const qint64 length = localSocketBlockLength(block);
    if (length < 0 || length > kLocalSocketBlockMaxBody ||
        length > block.size() - kLocalSocketBlockHeaderSize)
        return 0;
    QVariant command;
    QVariantList arguments;
    if (!readLocalSocketBlockBody(block.mid(kLocalSocketBlockHeaderSize, int(length)), &command,
                                  &arguments))
        return 0;
    const QByteArray again = makeLocalSocketBlock(command, arguments);
    if (!readLocalSocketBlockBody(again.mid(kLocalSocketBlockHeaderSize), nullptr, nullptr))
        std::abort();
    return 0;
}
