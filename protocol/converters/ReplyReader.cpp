#include "ReplyReader.h"

#include <algorithm>

ReplyReader::ReplyReader(const std::string &reply) : m_reply(reply.begin(), reply.end())
{
    m_reply.push_back('\0');
}

bool ReplyReader::read(const std::string &format)
{
    m_count = 0;
    const size_t conversions = size_t(std::count(format.begin(), format.end(), '%'));
    // Every text of a step fits in the bytes left plus one terminator per
    // conversion; values of earlier steps have been taken by then.
    const size_t needed = (m_reply.size() - m_position) + conversions + 1;
    if (m_area.size() < needed)
        m_area.resize(needed);
    m_values.assign(conversions + 1, parameter{});

    char *cursor = m_reply.data() + m_position;
    char *area = m_area.data();
    if (Parse(&cursor, format.c_str(), m_values.data(), &area) != 0)
        return false;
    m_position = size_t(cursor - m_reply.data());
    while (m_values[size_t(m_count)].type != PARAM_END)
        ++m_count;
    return true;
}

bool ReplyReader::atEnd() const
{
    return m_position + 1 >= m_reply.size();
}

std::string ReplyReader::rest() const
{
    if (atEnd())
        return std::string();
    return std::string(m_reply.data() + m_position, m_reply.size() - 1 - m_position);
}

const parameter *ReplyReader::value(int index, int type) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    const parameter &entry = m_values[size_t(index)];
    if (entry.type == type)
        return &entry;
    if (type == PARAM_STRING && entry.type == PARAM_ID)
        return &entry;
    return nullptr;
}

qint64 ReplyReader::number(int index) const
{
    const parameter *entry = value(index, PARAM_NUMBER);
    return entry ? entry->value.number : 0;
}

qint64 ReplyReader::time(int index) const
{
    const parameter *entry = value(index, PARAM_TIME);
    return entry ? entry->value.number : 0;
}

QByteArray ReplyReader::bytes(int index) const
{
    const parameter *entry = value(index, PARAM_STRING);
    return entry ? QByteArray(entry->value.text) : QByteArray();
}

QString ReplyReader::text(int index) const
{
    return QString::fromUtf8(bytes(index));
}
