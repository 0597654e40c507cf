/*
 * Cuts names to a limit counted in bytes, not characters.
 */
#include "AgentName.h"

#include "Utf8Prefix.h"

#include <QHostInfo>

std::string convToStrLength(const std::string &text, int maxBytes)
{
    // A negative limit would turn into a huge size_t, so it counts as 0.
    return utf8Prefix(text, maxBytes > 0 ? size_t(maxBytes) : 0);
}

std::string localAgentName()
{
    return convToStrLength(QHostInfo::localHostName().toUtf8().toStdString(), AGENT_NAME_MAX_BYTES);
}
