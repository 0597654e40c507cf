/*
 * Both functions only sleep; the text given to handleLog() is ignored.
 */
#include "DiagnosticPause.h"

#include <QThread>

namespace {
constexpr unsigned long kPauseMs = 10;
} // namespace

void handleLog(const QString &text)
{
    Q_UNUSED(text)
    QThread::msleep(kPauseMs);
}

void newLine()
{
    QThread::msleep(kPauseMs);
}
