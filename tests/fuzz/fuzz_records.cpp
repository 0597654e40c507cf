// The console-link records and a variant that may hold them. What is
// accepted must also write back.

#include "CommandClass.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordStreaming.h"

#include <QDataStream>

#include <cstdint>

namespace {

template <typename Record> void readAndWriteBack(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_4);
    Record record;
    in >> record;
    if (in.status() != QDataStream::Ok)
        return;
    QByteArray again;
    QDataStream out(&again, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    out << record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    readAndWriteBack<CommandClass>(bytes);
    readAndWriteBack<DataClass>(bytes);
    readAndWriteBack<ExternalCommunicationDataClass>(bytes);
    readAndWriteBack<EventData>(bytes);

    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_4);
    QVariant value;
    RecordStreaming::readVariant(in, value);
    if (in.status() == QDataStream::Ok) {
        QByteArray again;
        QDataStream out(&again, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_4);
        out << value;
    }
    return 0;
}
