/*
 * Derives the line end and exit command by searching the OS name for known words, so a longer name
 * that contains "Windows" works too.
 */
#include "TerminalOSCommandInitializer.h"

#include <QRegularExpression>

TerminalOSCommand TerminalOSCommandInitializer::getTerminalOSCommand(const QString &osName) const
{
    TerminalOSCommand command;
    command.setExitCommand(QStringLiteral("exit"));
    // Unix-like hosts and the unknown ones share the fall-back.
    command.setNewLineCode(isWindows(osName) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    return command;
}

bool TerminalOSCommandInitializer::isWindows(const QString &osName) const
{
    return osName.contains(QLatin1String("windows"), Qt::CaseInsensitive);
}

// Not consulted for the line end, as every name without "windows" gets LF.
bool TerminalOSCommandInitializer::isUnix(const QString &osName) const
{
    // "OSX", "MacOSX" and "Mac OSX" all match, since the prefix and its blank are optional.
    static const QRegularExpression pattern(QStringLiteral("(unix)|(linux)|((mac\\s?)?osx)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(osName).hasMatch();
}
