#pragma once

#include <QString>

// How a remote host's shell ends a line and how its session is left.
class TerminalOSCommand
{
public:
    QString getNewLineCode() const { return m_newLineCode; }
    void setNewLineCode(const QString &code) { m_newLineCode = code; }
    QString getExitCommand() const { return m_exitCommand; }
    void setExitCommand(const QString &command) { m_exitCommand = command; }

    QString addNewLine(const QString &text) const { return text + m_newLineCode; }

private:
    QString m_newLineCode;
    QString m_exitCommand;
};
