/*
 * Writes agent records as brace-grouped text and reads two bus replies back into values. The
 * writers build on recordHead, which leaves the outer brace open so that the caller can append UPS
 * groups or close it at once. The readers copy the reply into a ReplyText and let Parse move a
 * cursor through it while decoded strings go into the area. Nothing is kept between calls.
 */
#include "RemoteAgentRecordUIConverter.h"

#include "AgentRecordText.h"
#include "AgentUPSRecordConverter.h"
#include "MessageGrammar.h"

#include <vector>

namespace {

QByteArray recordHead(const AgentRecord &record)
{
    QByteArray text("{");
    text += quotedRecordText(record.getAgentName());
    text += ',' + QByteArray::number(qint32(record.getAgentType()));
    text += ',' + quotedRecordText(record.getServerHost());
    // A port that is empty or not a number is written as 0, so the field stays numeric.
    text += ',' + QByteArray::number(record.getServerPort().toInt());
    return text;
}

// A reply as the grammar reads it: a writable, NUL-ended copy and an area
// large enough for every string decoded from it.
struct ReplyText
{
    explicit ReplyText(const QString &reply)
    {
        const QByteArray utf8 = reply.toUtf8();
        text.assign(utf8.begin(), utf8.end());
        text.push_back('\0');
        // The reply "abc" gives 4 bytes of text with its NUL and an area of 12.
        area.resize(text.size() + 8);
    }
    std::vector<char> text;
    std::vector<char> area;
};

} // namespace

QString RemoteAgentRecordUIConverter::toString(const AgentRecord &record, bool withResult) const
{
    QByteArray text = withResult ? QByteArray("{0}") : QByteArray();
    text += recordHead(record) + ',';
    // Each UPS as in the agent protocol, its parentheses turned into braces.
    AgentUPSRecordConverter upsConverter;
    for (const AgentUPSRecord &ups : record.getUPSRecordList()) {
        QByteArray group = upsConverter.toText(ups);
        // Only the outer two bytes change, so parentheses inside a quoted string survive. The
        // group must not be empty.
        group[0] = '{';
        group[group.size() - 1] = '}';
        text += group;
    }
    text += '}';
    return QString::fromUtf8(text);
}

QString RemoteAgentRecordUIConverter::toString(const QList<AgentRecord> &records) const
{
    QString text;
    for (const AgentRecord &record : records)
        text += toString(record, false);
    return text;
}

QString RemoteAgentRecordUIConverter::toSearchedString(const AgentRecord &record) const
{
    return QString::fromUtf8(recordHead(record) + '}');
}

bool RemoteAgentRecordUIConverter::getServerInfo(const QString &reply, QString *host,
                                                 QString *port) const
{
    ReplyText parsed(reply);
    char *cursor = parsed.text.data();
    char *area = parsed.area.data();
    parameter values[4];
    if (Parse(&cursor, "RES_GET_HOSTADDRESS_INFO{%n}{%s,%n}", values, &area) != 0 ||
        values[0].value.number < 0)
        return false;
    if (host)
        *host = QString::fromUtf8(values[1].value.text);
    if (port)
        *port = QString::number(values[2].value.number);
    return true;
}

bool RemoteAgentRecordUIConverter::getUPSList(const QString &reply,
                                              QList<AgentUPSRecord> *list) const
{
    ReplyText parsed(reply);
    char *cursor = parsed.text.data();
    char *area = parsed.area.data();
    parameter values[6];
    if (Parse(&cursor, "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{%n}", values, &area) != 0 ||
        values[0].value.number < 0)
        return false;
    for (;;) {
        // Decoding starts at the front of the area again, which overwrites the strings of the
        // group before.
        area = parsed.area.data();
        // The first text that is no full group ends the list, so a reply without groups returns
        // true and appends nothing.
        if (Parse(&cursor, "{%s,%n,%n,%s,%n}", values, &area) != 0)
            return true;
        AgentUPSRecord ups;
        AgentUPSRecordConverter::processParsed(nullptr, values, &ups);
        if (list)
            list->append(ups);
    }
}
