/*
 * Stores what a derived builder needs to start its process; nothing is started or checked here,
 * and createAccessor() stays abstract.
 */
#pragma once

#include "TerminalBotBuilder.h"

#include <QStringList>

// A builder whose terminal is a child process: its working directory,
// program and arguments.
class TerminalProcessBotBuilder : public TerminalBotBuilder
{
    Q_OBJECT

public:
    explicit TerminalProcessBotBuilder(QObject *parent = nullptr);

    QString getWorkingDirectory() const { return m_workingDirectory; }
    void setWorkingDirectory(const QString &path) { m_workingDirectory = path; }
    QString getProcessFile() const { return m_processFile; }
    void setProcessFile(const QString &path) { m_processFile = path; }
    // A reference to the builder's own list: changes made through it persist, and it must not
    // outlive the builder.
    QStringList &getProcessArgs() { return m_processArgs; }
    void appendProcessArg(const QString &argument) { m_processArgs.append(argument); }
    // Repeated calls reverse the order: prepending a, then b, gives b, a.
    void unshiftProcessArg(const QString &argument) { m_processArgs.prepend(argument); }

private:
    QString m_workingDirectory;
    QString m_processFile;
    QStringList m_processArgs;
};
