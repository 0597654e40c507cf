/*
 * Holds one pattern and reply pair unchanged and looks for the pattern anywhere in a received
 * line.
 */
#include "ScriptSequence.h"

ScriptSequence::ScriptSequence(const QString &pattern, const QString &reply, int lineNumber,
                               bool isPassword)
    : m_pattern(pattern), m_reply(reply), m_lineNumber(lineNumber), m_isPassword(isPassword)
{
}

bool ScriptSequence::match(const QString &line) const
{
    return line.contains(m_pattern, Qt::CaseSensitive);
}
