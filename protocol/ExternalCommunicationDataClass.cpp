/*
 * Carries a dictionary entry's commands to the other side and brings the reply back.
 * convertToExtCommData copies the commands out of an entry, the stream functions move the record,
 * and convertToDataClass writes the commands back into the matching entry. In between, the record
 * holds commands by value and not the entry's pointers. The screen id ties a reply to its entry.
 */
#include "ExternalCommunicationDataClass.h"

#include "DataClass.h"
#include "RecordStreaming.h"

using namespace RecordStreaming;

ExternalCommunicationDataClass::ExternalCommunicationDataClass(QObject *parent) : QObject(parent) {}

ExternalCommunicationDataClass::ExternalCommunicationDataClass(const DataClass &data,
                                                               QObject *parent)
    : QObject(parent)
{
    convertToExtCommData(data);
}

ExternalCommunicationDataClass::ExternalCommunicationDataClass(
    const ExternalCommunicationDataClass &other, QObject *parent)
    : QObject(parent)
{
    setValues(other);
}

ExternalCommunicationDataClass::~ExternalCommunicationDataClass() = default;

ExternalCommunicationDataClass &
ExternalCommunicationDataClass::operator=(const ExternalCommunicationDataClass &other)
{
    if (this != &other)
        setValues(other);
    return *this;
}

void ExternalCommunicationDataClass::setValues(const ExternalCommunicationDataClass &other)
{
    m_screenID = other.m_screenID;
    m_commandClassMap = other.m_commandClassMap;
    m_commuError = other.m_commuError;
}

int ExternalCommunicationDataClass::convertToExtCommData(const DataClass &data)
{
    m_screenID = data.id;
    // A reused record would otherwise keep commands of the entry it held before. The communication
    // error is not reset here, so it keeps its last value.
    m_commandClassMap.clear();
    for (auto it = data.commandMap.constBegin(); it != data.commandMap.constEnd(); ++it) {
        // Null pointers in the entry are left out, as there is nothing to copy.
        if (it.value())
            m_commandClassMap.insert(it.key(), *it.value());
    }
    return 0;
}

int ExternalCommunicationDataClass::convertToDataClass(DataClass *target) const
{
    // The test for an empty id is needed besides the comparison: two records without an id would
    // otherwise count as a match.
    if (!target || m_screenID.isEmpty() || m_screenID != target->id || m_commandClassMap.isEmpty())
        return -1;
    // The loop runs over the entry's commands, not the reply's. With A and B in the entry and A
    // and C in the reply, A is overwritten, B gets the result -1 and C is ignored.
    for (auto it = target->commandMap.constBegin(); it != target->commandMap.constEnd(); ++it) {
        CommandClass *command = it.value();
        if (!command)
            continue;
        const auto reply = m_commandClassMap.constFind(it.key());
        // The assignment that follows goes into the existing object, so every pointer to it stays
        // valid, including those in the controller's name index and in copies of the entry.
        if (reply != m_commandClassMap.constEnd()) {
            *command = reply.value();
        } else {
            // Blanking the whole command would cost the entry its name and
            // destination, and the next request of this entry would go nowhere.
            command->result = QVariant(-1);
        }
    }
    return 0;
}

QDataStream &ExternalCommunicationDataClass::setValuesFromDataStream(
    QDataStream &stream, const ExternalCommunicationDataClass *record)
{
    const ExternalCommunicationDataClass empty;
    const ExternalCommunicationDataClass &r = record ? *record : empty;
    stream << r.m_screenID;
    writeCommandMap(stream, r.m_commandClassMap);
    // Written as a fixed 32-bit integer, which is how the reading side takes it.
    stream << qint32(r.m_commuError);
    return stream;
}

QDataStream &
ExternalCommunicationDataClass::getValuesFromDataStream(QDataStream &stream,
                                                        ExternalCommunicationDataClass *record)
{
    if (!record) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QString screenID;
    QMap<QString, CommandClass> commands;
    qint32 commuError = 0;
    readField(stream, screenID);
    readCommandMap(stream, commands);
    readField(stream, commuError);
    record->m_screenID = screenID;
    record->m_commandClassMap = commands;
    // The enum's underlying type is qint32, so a number without an enumerator is kept as it is.
    // Code that switches on the error has to allow for such values.
    record->m_commuError = EXT_COMM_ERROR(commuError);
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const ExternalCommunicationDataClass &record)
{
    return ExternalCommunicationDataClass::setValuesFromDataStream(stream, &record);
}

QDataStream &operator<<(QDataStream &stream, const ExternalCommunicationDataClass *record)
{
    return ExternalCommunicationDataClass::setValuesFromDataStream(stream, record);
}

QDataStream &operator>>(QDataStream &stream, ExternalCommunicationDataClass &record)
{
    return ExternalCommunicationDataClass::getValuesFromDataStream(stream, &record);
}

QDataStream &operator>>(QDataStream &stream, ExternalCommunicationDataClass *record)
{
    return ExternalCommunicationDataClass::getValuesFromDataStream(stream, record);
}
