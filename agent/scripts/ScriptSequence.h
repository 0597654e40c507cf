#pragma once

#include <QString>

// One exchange of a dialogue: the text a received line must contain and the
// reply sent when it does.
class ScriptSequence
{
public:
    ScriptSequence(const QString &pattern, const QString &reply, int lineNumber, bool isPassword);

    QString getPattern() const { return m_pattern; }
    QString getReply() const { return m_reply; }
    // The number of the send line that completed this exchange.
    int getLineNum() const { return m_lineNumber; }
    // The reply is a password: callers never log it.
    bool isPassword() const { return m_isPassword; }

    // A plain, case-sensitive substring test; an empty pattern matches any line.
    bool match(const QString &line) const;

private:
    QString m_pattern;
    QString m_reply;
    int m_lineNumber;
    bool m_isPassword;
};
