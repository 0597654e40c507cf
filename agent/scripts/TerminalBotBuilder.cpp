/*
 * Copies its settings into a new TerminalBot. createTerminalBot() asks the concrete builder for a
 * terminal, sets the character code on it and passes it to createTerminalBotFromAccessor(). The
 * bot gets copies of the script and values, so later changes to the builder do not reach it.
 */
#include "TerminalBotBuilder.h"

#include "RemoteTerminalAccessor.h"
#include "ScriptFileGuard.h"
#include "ScriptParser.h"
#include "TerminalBot.h"
#include "TerminalOSCommandInitializer.h"

TerminalBotBuilder::TerminalBotBuilder(QObject *parent) : QObject(parent) {}

TerminalBotBuilder::~TerminalBotBuilder() = default;

TerminalOSCommand TerminalBotBuilder::getOSCommand() const
{
    return TerminalOSCommandInitializer().getTerminalOSCommand(m_osName);
}

bool TerminalBotBuilder::loadScriptFile(const QString &path)
{
    return ScriptFileGuard::readDialogueFile(path, &m_script);
}

QSharedPointer<TerminalBot> TerminalBotBuilder::createTerminalBot()
{
    const QSharedPointer<RemoteTerminalAccessor> terminal = createAccessor();
    if (terminal)
        terminal->setHostCharCode(m_hostCharCode);
    return createTerminalBotFromAccessor(terminal);
}

// An empty terminal is accepted here; the bot's start() throws then.
QSharedPointer<TerminalBot> TerminalBotBuilder::createTerminalBotFromAccessor(
    const QSharedPointer<RemoteTerminalAccessor> &terminal)
{
    QSharedPointer<TerminalBot> bot(new TerminalBot(getOSCommand()));
    bot->setParser(m_parser ? m_parser : QSharedPointer<ScriptParser>::create());
    bot->setTerminalAccessor(terminal);
    bot->setParams(m_params);
    bot->setScript(m_script);
    bot->setConnectionTimeout(m_msTimeout);
    bot->setMaxRetryConnection(m_maxRetry);
    // The default of 0 is raised to 1000 ms by the bot.
    bot->setScriptTimeout(m_msScriptTimeout);
    return bot;
}
