#pragma once

#include <QElapsedTimer>
#include <QTest>

// Polls until done() holds or timeoutMs has passed, with the event loop
// running in between; whether done() held. The bound only ends a wait that
// failed: a loaded machine makes a passing wait longer, never a failure.
template <typename Check> bool waitUntil(Check done, int timeoutMs, int stepMs = 300)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}
