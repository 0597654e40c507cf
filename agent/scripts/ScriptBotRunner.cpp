/*
 * Works off a list of script settings with one bot at a time. take() adds settings and starts the
 * first bot if none is alive; each bot's finished signal leads through botFinished() to execNext()
 * and the next setting. An empty list ends in drained(). Calls arrive through the event loop of
 * the runner's thread, so its state needs no lock.
 */
#include "ScriptBotRunner.h"

#include "TerminalBot.h"
#include "TerminalBotBuilder.h"
#include "TerminalBotBuilderFactory.h"

ScriptBotRunner::ScriptBotRunner(QObject *parent) : QObject(parent) {}

ScriptBotRunner::~ScriptBotRunner()
{
    m_settings.clear();
    deleteBot();
}

void ScriptBotRunner::take(quint64 run, quint64 ticket, const QList<ScriptSetting> &settings,
                           bool inFront)
{
    if (run != m_run) {
        m_settings.clear();
        deleteBot();
        m_run = run;
    }
    m_ticket = ticket;
    // With C still waiting, A and B taken in front give A, B, C; taken behind they give C, A, B. A
    // bot already running is not interrupted.
    m_settings = inFront ? settings + m_settings : m_settings + settings;
    if (!m_bot)
        execNext();
}

void ScriptBotRunner::stop(quint64 run)
{
    if (run != m_run)
        return;
    m_settings.clear();
    deleteBot();
}

void ScriptBotRunner::execNext()
{
    const quint64 run = m_run;
    while (!m_settings.isEmpty()) {
        const ScriptSetting setting = m_settings.takeFirst();
        QSharedPointer<TerminalBotBuilder> builder =
            TerminalBotBuilderFactory().createBuilder(setting);
        // A setting without a builder fails the run, but the settings after it still get their
        // turn.
        if (!builder) {
            emit error(run, QStringLiteral("Invalid Setting Parameter"));
            emit failed(run);
            continue;
        }
        deleteBot();
        try {
            m_bot = builder->createTerminalBot();
            const quint64 number = ++m_botNumber;
            // Queued: a bot never re-enters the runner from its own emission.
            m_finishedConnection = connect(
                m_bot.data(), &TerminalBot::finished, this,
                [this, number](bool ok) {
                    if (number == m_botNumber && m_bot)
                        botFinished(ok);
                },
                Qt::QueuedConnection);
            m_errorConnection = connect(
                m_bot.data(), &TerminalBot::error, this,
                [this, number, run](const QString &text) {
                    if (number == m_botNumber && m_bot)
                        emit error(run, text);
                },
                Qt::QueuedConnection);
            m_bot->start();
            return;
        } catch (const TerminalBotError &failure) {
            // start() can throw after m_bot was set, so the bot is dropped before the loop tries
            // the next setting.
            deleteBot();
            emit error(run, QString::fromUtf8(failure.what()));
            emit failed(run);
        }
    }
    deleteBot();
    emit drained(run, m_ticket);
}

void ScriptBotRunner::botFinished(bool success)
{
    if (!success)
        emit failed(m_run);
    deleteBot();
    execNext();
}

void ScriptBotRunner::deleteBot()
{
    if (!m_bot)
        return;
    disconnect(m_finishedConnection);
    // Disconnecting alone does not settle notices that are already in the event queue.
    disconnect(m_errorConnection);
    // Notices of this bot that are already queued are ignored by number.
    ++m_botNumber;
    m_bot.reset();
}
