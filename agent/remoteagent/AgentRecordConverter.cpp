/*
 * Turns agent records and lists of them into nested text and back. Writing works from the inside
 * out: each UPS text is quoted into a list, that list is quoted into the agent's text, and agent
 * texts are quoted into an outer list. Reading goes the other way: Dispatch matches one record for
 * processAgent, while walkList splits a list and passes on each decoded element. The QString
 * overloads only convert to or from UTF-8.
 */
#include "AgentRecordConverter.h"

#include "AgentRecordText.h"
#include "AgentUPSRecordConverter.h"

#include <cstring>
#include <vector>

namespace {

// Reads the elements of a list text "(e1,e2,...)" whose elements are quoted
// strings, handing each decoded element to take() until it returns false.
// Blanks are allowed only before a value, so "\"a\" ,\"b\"" ends after "a".
// Returns false when not even a first element is there.
template <typename Take> bool walkList(const QByteArray &utf8, Take take)
{
    std::vector<char> text(utf8.begin(), utf8.end());
    text.push_back('\0');
    std::vector<char> area(text.size() + 2);
    parameter values[2];
    char *cursor = text.data();
    char *out = area.data();
    // For ("a","b") this reads a and leaves the cursor on the comma; the next round reads b and
    // stops at the parenthesis. An empty list "()" fails here.
    if (Parse(&cursor, "(%s", values, &out) != 0)
        return false;
    for (;;) {
        if (!take(QByteArray(values[0].value.text)))
            return true;
        if (*cursor != ',')
            return true;
        // Each element is decoded into the same area from its start. take() was given its own copy
        // of the previous one, so overwriting does not change it.
        out = area.data();
        if (Parse(&cursor, ",%s", values, &out) != 0)
            return true;
    }
}

QByteArray listText(const QList<QByteArray> &elements)
{
    QByteArray text("(");
    for (int i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += ',';
        text += quotedRecordText(elements.at(i));
    }
    text += ')';
    return text;
}

} // namespace

// An agent A of type 0 at host h, port 1, without UPSes becomes ("A",0,"h","1","()").
QByteArray AgentRecordConverter::toText(const AgentRecord &record) const
{
    AgentUPSRecordConverter upsConverter;
    QList<QByteArray> upsTexts;
    for (const AgentUPSRecord &ups : record.getUPSRecordList())
        upsTexts.append(upsConverter.toText(ups));

    QByteArray text("(");
    text += quotedRecordText(record.getAgentName());
    text += ',' + QByteArray::number(qint32(record.getAgentType()));
    text += ',' + quotedRecordText(record.getServerHost());
    text += ',' + quotedRecordText(record.getServerPort());
    text += ',' + quotedRecordText(listText(upsTexts));
    text += ')';
    return text;
}

QByteArray AgentRecordConverter::toText(const QList<AgentRecord> &records) const
{
    QList<QByteArray> texts;
    for (const AgentRecord &record : records)
        texts.append(toText(record));
    return listText(texts);
}

QString AgentRecordConverter::toString(const AgentRecord &record) const
{
    return QString::fromUtf8(toText(record));
}

QString AgentRecordConverter::toString(const QList<AgentRecord> &records) const
{
    return QString::fromUtf8(toText(records));
}

AgentRecord AgentRecordConverter::toRecord(const QByteArray &utf8, bool *ok) const
{
    static dispatch_table_elem table[] = {{"(%s,%n,%s,%s,%s)", &processAgent}, {nullptr, nullptr}};
    if (ok)
        *ok = true;
    AgentRecord record;
    // processAgent fills record and returns 1. Any other result from Dispatch counts as
    // unreadable, and a half-filled record is not handed out.
    if (Dispatch(table, nullptr, utf8.toStdString(), &record) != 1) {
        if (ok)
            *ok = false;
        return AgentRecord();
    }
    return record;
}

AgentRecord AgentRecordConverter::toRecord(const QString &text, bool *ok) const
{
    return toRecord(text.toUtf8(), ok);
}

QList<AgentRecord> AgentRecordConverter::toRecordList(const QByteArray &utf8, bool *ok) const
{
    if (ok)
        *ok = true;
    QList<AgentRecord> records;
    bool wellFormed = true;
    // The lambda stops the walk at the first element that is no agent record. walkList still
    // returns true then, so wellFormed carries that failure, while any is false for a list without
    // a first element.
    const bool any = walkList(utf8, [&](const QByteArray &element) {
        bool read = false;
        AgentRecord record = toRecord(element, &read);
        if (!read) {
            wellFormed = false;
            return false;
        }
        records.append(record);
        return true;
    });
    if (ok && (!any || !wellFormed))
        *ok = false;
    return records;
}

QList<AgentRecord> AgentRecordConverter::toRecordList(const QString &text, bool *ok) const
{
    return toRecordList(text.toUtf8(), ok);
}

int AgentRecordConverter::processAgent(message_header *header, parameter *values, void *context)
{
    auto *record = static_cast<AgentRecord *>(context);
    if (record == nullptr)
        return 0;
    record->setAgentName(QString::fromUtf8(values[0].value.text));
    record->setAgentType(AgentType(qint32(values[1].value.number)));
    record->setServerHost(QString::fromUtf8(values[2].value.text));
    record->setServerPort(QString::fromUtf8(values[3].value.text));
    // The fifth field arrives with one level of quoting removed, so it is again a list text that
    // walkList can split. For "()" the lambda is not called and the record keeps an empty UPS
    // list.
    walkList(QByteArray(values[4].value.text), [&](const QByteArray &element) {
        std::vector<char> copy(element.begin(), element.end());
        copy.push_back('\0');
        parameter upsValue[2];
        upsValue[0].type = PARAM_STRING;
        upsValue[0].value.text = copy.data();
        upsValue[1].type = PARAM_END;
        processUpsRecord(header, upsValue, record);
        return true;
    });
    return 1;
}

int AgentRecordConverter::processUpsRecord(message_header *, parameter *values, void *context)
{
    auto *record = static_cast<AgentRecord *>(context);
    if (record == nullptr)
        return 0;
    record->appendUPSRecord(AgentUPSRecordConverter().toRecord(QByteArray(values[0].value.text)));
    return 1;
}
