/*
 * Makes the four record types known to Qt's meta-type system, so that a QVariant holding one of
 * them can be written to and read from a QDataStream.
 */
#include "RecordMetaTypes.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommunicationDataClass.h"

#include <mutex>

void registerRecordMetaTypes()
{
    // Shared by every call; a caller that arrives during the first registration waits in call_once
    // until it is complete.
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<EventData>("EventData");
        qRegisterMetaTypeStreamOperators<EventData>("EventData");
        qRegisterMetaType<DataClass>("DataClass");
        qRegisterMetaTypeStreamOperators<DataClass>("DataClass");
        qRegisterMetaType<CommandClass>("CommandClass");
        qRegisterMetaTypeStreamOperators<CommandClass>("CommandClass");
        qRegisterMetaType<ExternalCommunicationDataClass>("ExternalCommunicationDataClass");
        qRegisterMetaTypeStreamOperators<ExternalCommunicationDataClass>(
            "ExternalCommunicationDataClass");
    });
}
