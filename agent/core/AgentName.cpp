#include "AgentName.h"

#include <QHostInfo>

std::string convToStrLength(const std::string &text, int maxBytes)
{
    if (maxBytes <= 0)
        return std::string();
    if (text.size() <= size_t(maxBytes))
        return text;
    size_t cut = size_t(maxBytes);
    // Step back over continuation bytes so the cut falls before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

std::string localAgentName()
{
    return convToStrLength(QHostInfo::localHostName().toUtf8().toStdString(), AGENT_NAME_MAX_BYTES);
}
