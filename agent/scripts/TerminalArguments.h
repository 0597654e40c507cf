#pragma once

#include <QString>
#include <QStringList>

// Checks and log forms of the command lines of the script terminals. Host
// and user names come from console-sent settings and end up as arguments of
// ssh and telnet, which run as root, so nothing there may read as an option.

// A host (or port) argument: not empty, not starting with "-", no blank or
// control character.
bool isSafeHostArgument(const QString &text);

// A user name after "-l": not empty, not starting with "-", no control
// character.
bool isSafeUserName(const QString &text);

// The arguments for a log line: the user name after "-l" becomes "***".
QStringList maskedArguments(const QStringList &arguments);

// The text with every occurrence of each secret replaced by "***".
QString maskSecrets(QString text, QStringList secrets);
