// The console-link frame as the agent's servers read it from a peer.
// Whatever is accepted must also write back and read again the same.

#include "ConsoleLinkFrame.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), int(size));
    buffer.open(QIODevice::ReadOnly);
    const std::atomic<bool> stop{false};
    ConsoleLinkFrame::Timing timing; // what is not there is never waited for
    timing.stepMs = 0;
    timing.deadlineMs = 0;
    QVariant id;
    QVariantList list;
    if (ConsoleLinkFrame::read(&buffer, stop, &id, &list, timing) !=
        ConsoleLinkFrame::Outcome::Complete)
        return 0;
    const QByteArray again = ConsoleLinkFrame::encode(id, list);
    QVariant idAgain;
    QVariantList listAgain;
    if (!ConsoleLinkFrame::decodeBody(again.mid(ConsoleLinkFrame::kHeaderSize), &idAgain,
                                      &listAgain) ||
        ConsoleLinkFrame::encode(idAgain, listAgain) != again)
        std::abort();
    return 0;
}
