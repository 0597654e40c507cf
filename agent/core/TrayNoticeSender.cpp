/*
 * Queues notices under one mutex and lets a single worker thread send them one by one. send only
 * appends and wakes the worker; run takes the front notice and releases the mutex during the
 * exchange, so callers never wait for the socket.
 */
#include "TrayNoticeSender.h"

#include "TrayIconLocalClient.h"

#include <QThread>
#include <QVariantList>
#include <QtDebug>

TrayNoticeSender::TrayNoticeSender(const QString &serverName)
    : serverName(serverName), thread(QThread::create([this] { run(); }))
{
    thread->setObjectName(QStringLiteral("TrayNotices"));
    thread->start();
}

TrayNoticeSender::~TrayNoticeSender()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // Set under the lock so that run cannot miss the wake-up between testing the condition and
        // going to sleep.
        stopping = true;
        queued.clear();
    }
    wake.notify_all();
    // run uses the members, so they must outlive it; an exchange already under way finishes first.
    thread->wait();
}

void TrayNoticeSender::send(const QVariant &notice)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (queued.size() >= BACKLOG) {
            // Only the first refusal of a run warns: with 256 waiting, three more calls log once
            // here, and run later reports 3.
            if (refused++ == 0)
                qWarning("tray: the daemon does not take notices as fast as they come; %zu wait, "
                         "newer ones are not sent until it catches up",
                         queued.size());
            return;
        }
        queued.push_back(notice);
    }
    wake.notify_one();
}

void TrayNoticeSender::run()
{
    // The client lives on this thread: its socket is made and waited on here.
    TrayIconLocalClient client;
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return stopping || !queued.empty(); });
        if (stopping)
            return;
        const QVariant notice = queued.front();
        queued.pop_front();
        const unsigned long long lost = refused;
        refused = 0;
        guard.unlock();
        if (lost > 0)
            qWarning("tray: %llu notices were not sent to the daemon", lost);
        QVariant answer;
        QVariantList arguments;
        // The notice has already left the queue, so a failed one is dropped, not retried.
        if (!client.senderMessage(serverName, notice, QVariantList(), &answer, &arguments,
                                  NOTICE_TIMEOUT_MS))
            client.getLastError();
        guard.lock();
    }
}
