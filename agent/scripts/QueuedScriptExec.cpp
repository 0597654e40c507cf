#include "QueuedScriptExec.h"

#include "ScriptLogger.h"
#include "TerminalBot.h"
#include "TerminalBotBuilder.h"
#include "TerminalBotBuilderFactory.h"

QueuedScriptExec::QueuedScriptExec(QObject *parent) : QObject(parent) {}

QueuedScriptExec::~QueuedScriptExec()
{
    m_settings.clear();
    deleteBot();
}

bool QueuedScriptExec::start(QList<ScriptSetting> settings)
{
    return start(settings, EventRun);
}

bool QueuedScriptExec::start(const QList<ScriptSetting> &settings, RunKind kind)
{
    if (isRunning())
        return false;
    m_kind = kind;
    m_settings.append(settings);
    m_runSuccess = true;
    m_runError.clear();
    execNext();
    return true;
}

bool QueuedScriptExec::runNext(const QList<ScriptSetting> &settings)
{
    if (!isRunning())
        return false;
    m_settings = settings + m_settings;
    return true;
}

bool QueuedScriptExec::isRunning() const
{
    return m_bot && m_botRunning;
}

void QueuedScriptExec::stop()
{
    m_settings.clear();
    deleteBot();
    m_lastError = m_runError;
    m_success = m_runSuccess;
    m_runSuccess = true;
    m_runError.clear();
}

void QueuedScriptExec::processFinished(bool success)
{
    m_botRunning = false;
    m_runSuccess = m_runSuccess && success;
    execNext();
}

void QueuedScriptExec::processError(const QString &error)
{
    m_runError += error + QStringLiteral("\r\n");
}

bool QueuedScriptExec::execNext()
{
    while (!m_settings.isEmpty()) {
        const ScriptSetting setting = m_settings.takeFirst();
        QSharedPointer<TerminalBotBuilder> builder =
            TerminalBotBuilderFactory().createBuilder(setting);
        if (!builder) {
            processError(QStringLiteral("Invalid Setting Parameter"));
            m_runSuccess = false;
            continue;
        }
        deleteBot();
        try {
            m_bot = builder->createTerminalBot();
            const quint64 number = ++m_botNumber;
            // Queued: a bot never re-enters the queue from its own emission.
            m_finishedConnection = connect(
                m_bot.data(), &TerminalBot::finished, this,
                [this, number](bool ok) {
                    if (number == m_botNumber && m_bot)
                        processFinished(ok);
                },
                Qt::QueuedConnection);
            m_errorConnection = connect(
                m_bot.data(), &TerminalBot::error, this,
                [this, number](const QString &text) {
                    if (number == m_botNumber && m_bot)
                        processError(text);
                },
                Qt::QueuedConnection);
            m_botRunning = true;
            m_bot->start();
            return true;
        } catch (const TerminalBotError &failure) {
            m_botRunning = false;
            processError(QString::fromUtf8(failure.what()));
            m_runSuccess = false;
        }
    }
    m_lastError = m_runError;
    m_success = m_runSuccess;
    deleteBot();
    emit scriptExecFinished();
    return true;
}

void QueuedScriptExec::deleteBot()
{
    if (!m_bot)
        return;
    disconnect(m_finishedConnection);
    disconnect(m_errorConnection);
    // Notices of this bot that are already queued are ignored by number.
    ++m_botNumber;
    m_botRunning = false;
    m_bot.reset();
}
