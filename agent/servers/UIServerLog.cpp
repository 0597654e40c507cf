/*
 * Stores debug lines in one process-wide LogDB store that starts switched off. trace and message
 * only build the text and pass it to append, which checks the switch and redacts credentials
 * before storing. A single mutex guards both the switch and the store, so a toggle in one thread
 * cannot interleave with an append in another.
 */
#include "UIServerLog.h"

#include "CommonDirUtils.h"
#include "CredentialRedaction.h"
#include "LogDB.h"

#include <QMutexLocker>
#include <QThread>

namespace {
const char *const kStoreName = "UIServerController";
}

UIServerLog *UIServerLog::instance()
{
    static UIServerLog log;
    return &log;
}

UIServerLog::UIServerLog()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    store = std::make_unique<LogDB>(dirs->concatPath(dirs->getLogDir(), kStoreName));
    store->DisableAppend();
}

UIServerLog::~UIServerLog() = default;

void UIServerLog::append(const QString &text)
{
    QMutexLocker locker(&mutex);
    // Most of the time the log is off: nothing to prepare then.
    if (!store || !store->IsAppendEnabled())
        return;
    // Every line passes the redaction, whoever writes it.
    store->Append(redactCredentials(text.toLocal8Bit().toStdString()));
}

void UIServerLog::setOutputLogOnOff(const std::string &value)
{
    QMutexLocker locker(&mutex);
    if (value == "1")
        store->EnableAppend();
    else
        store->DisableAppend();
}

bool UIServerLog::isOn()
{
    QMutexLocker locker(&mutex);
    return store && store->IsAppendEnabled();
}

QString UIServerLog::threadIdText()
{
    // Base 16, padded with zeros on the left: an id of 0x1a2b gives 00001a2b, while an id longer
    // than 8 digits is kept whole.
    return QStringLiteral("%1").arg(quintptr(QThread::currentThreadId()), 8, 16, QLatin1Char('0'));
}

void UIServerLog::trace(const char *signature, const QString &threadId)
{
    append(QString::fromLatin1(signature) + QStringLiteral(":currentThreadID  ") + threadId);
}

void UIServerLog::message(const char *signature, const QString &text)
{
    append(QString::fromLatin1(signature) + QLatin1Char(':') + text);
}
