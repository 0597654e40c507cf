#pragma once

#include "ScriptShutdownParams.h"
#include "TerminalOSCommand.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

class RemoteTerminalAccessor;
class ScriptParser;
class TerminalBot;

// Assembles a dialogue engine for one script run: the dialogue text, the
// login values, the host's conventions, the time-outs and a terminal that
// the concrete builder opens.
class TerminalBotBuilder : public QObject
{
    Q_OBJECT

public:
    explicit TerminalBotBuilder(QObject *parent = nullptr);
    ~TerminalBotBuilder() override;

    QString getScript() const { return m_script; }
    void setScript(const QString &text) { m_script = text; }
    ScriptShutdownParams getParams() const { return m_params; }
    void setParams(const ScriptShutdownParams &values) { m_params = values; }
    QSharedPointer<ScriptParser> getParser() const { return m_parser; }
    void setParser(const QSharedPointer<ScriptParser> &parser) { m_parser = parser; }
    QString getOSName() const { return m_osName; }
    void setOSName(const QString &name) { m_osName = name; }
    QString getHostAddress() const { return m_hostAddress; }
    void setHostAddress(const QString &address) { m_hostAddress = address; }
    QString getPort() const { return m_port; }
    void setPort(const QString &port) { m_port = port; }
    int getMsTimeout() const { return m_msTimeout; }
    void setMsTimeout(int ms) { m_msTimeout = ms; }
    QString getHostCharCode() const { return m_hostCharCode; }
    void setHostCharCode(const QString &name) { m_hostCharCode = name; }
    int getMaxRetry() const { return m_maxRetry; }
    void setMaxRetry(int count) { m_maxRetry = count; }
    int getMsScriptTimeout() const { return m_msScriptTimeout; }
    void setMsScriptTimeout(int ms) { m_msScriptTimeout = ms; }

    TerminalOSCommand getOSCommand() const;
    // An engine ready to start; throws TerminalBotError when no terminal
    // could be made.
    QSharedPointer<TerminalBot> createTerminalBot();

public slots:
    // Reads a dialogue file of the scripts folder (only one that passes the
    // folder's checks); false, with the text unchanged, otherwise.
    virtual bool loadScriptFile(const QString &path);
    virtual QSharedPointer<RemoteTerminalAccessor> createAccessor() = 0;
    virtual QSharedPointer<TerminalBot>
    createTerminalBotFromAccessor(const QSharedPointer<RemoteTerminalAccessor> &terminal);

private:
    QString m_script;
    ScriptShutdownParams m_params;
    QSharedPointer<ScriptParser> m_parser;
    QString m_osName;
    QString m_hostAddress;
    QString m_port;
    int m_msTimeout = 60000;
    QString m_hostCharCode = QStringLiteral("UTF-8");
    int m_maxRetry = 0;
    int m_msScriptTimeout = 0;
};
