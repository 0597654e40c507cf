/*
 * Turns a UPS record into its bracketed text and back. Writing joins the five fields in a fixed
 * order; reading hands the text to Dispatch, which calls processParsed with the values when the
 * pattern matches. The field order in toText, the pattern in toRecord and the indexes in
 * processParsed must change together.
 */
#include "AgentUPSRecordConverter.h"

#include "AgentRecordText.h"

QByteArray AgentUPSRecordConverter::toText(const AgentUPSRecord &record) const
{
    QByteArray text("(");
    text += quotedRecordText(record.getModelName());
    // The cast to qint32 makes the enum a plain number, so UPS_STATE_BACKUP is written as 7.
    text += ',' + QByteArray::number(qint32(record.getUPSState()));
    text += ',' + QByteArray::number(qint32(record.getBatteryState()));
    text += ',' + quotedRecordText(record.getCommunicationPort());
    text += ',' + QByteArray::number(qint32(record.getCommunicationState()));
    text += ')';
    return text;
}

QString AgentUPSRecordConverter::toString(const AgentUPSRecord &record) const
{
    return QString::fromUtf8(toText(record));
}

AgentUPSRecord AgentUPSRecordConverter::toRecord(const QByteArray &utf8) const
{
    // The pair of null pointers ends the table.
    static dispatch_table_elem table[] = {{"(%s,%n,%n,%s,%n)", &processParsed}, {nullptr, nullptr}};
    // Stays at its default values when the pattern does not match, since processParsed is then not
    // called.
    AgentUPSRecord record;
    Dispatch(table, nullptr, utf8.toStdString(), &record);
    return record;
}

AgentUPSRecord AgentUPSRecordConverter::toRecord(const QString &text) const
{
    return toRecord(text.toUtf8());
}

int AgentUPSRecordConverter::processParsed(message_header *, parameter *values, void *context)
{
    auto *record = static_cast<AgentUPSRecord *>(context);
    if (record == nullptr)
        return 0;
    record->setModelName(QString::fromUtf8(values[0].value.text));
    // The numbers are cast without a range check, so unknown codes are kept as they came.
    record->setUPSState(RemoteAgentUPSState(qint32(values[1].value.number)));
    record->setBatteryState(RemoteAgentUPSBatteryState(qint32(values[2].value.number)));
    record->setCommunicationPort(QString::fromUtf8(values[3].value.text));
    record->setCommunicationState(RemoteAgentUPSCommunicationState(qint32(values[4].value.number)));
    return 1;
}
