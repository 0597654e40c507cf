/*
 * Records each request the local server passes on, looks up its reply in a table and sends it back
 * from a timer under the key it came with. The timers and the server need this thread's event loop
 * to run.
 */
#include "FakeTrayAgent.h"

#include "SingleOperationLocalServer.h"
#include "TrayConstants.h"

#include <QSignalSpy>
#include <QTimer>

FakeTrayAgent::FakeTrayAgent(QObject *parent)
    : QObject(parent), server(new SingleOperationLocalServer(this))
{
    connect(server, &SingleOperationLocalServer::requestData, this,
            [this](const QString &key, const QVariant &request, const QVariantList &) {
                answer(key, request);
            });
}

FakeTrayAgent::~FakeTrayAgent() = default;

bool FakeTrayAgent::open()
{
    // Watches from before the server opens, so an early start signal is not missed.
    QSignalSpy started(server, &SingleOperationLocalServer::socketStart);
    return server->openServer(TRAYLET_SERVER_LOCAL_SERVER) && started.wait(5000);
}

void FakeTrayAgent::answer(const QString &key, const QVariant &request)
{
    const QVariantMap map = request.toMap();
    QString name = map.value(KEY_COMMAND).toString();
    if (map.contains(KEY_SHUT_PRE_COUNT))
        name += "/" + map.value(KEY_SHUT_PRE_COUNT).toString();
    seen.append(name);
    // With only "X" in the table, "X/3" falls back to it.
    const QString found = replies.contains(name) ? name : name.section('/', 0, 0);
    if (!replies.contains(found))
        return;
    // Copied now, so a later setReply does not change an answer already waiting.
    const QVariantMap reply = replies.value(found);
    QTimer::singleShot(replyDelayMs, this,
                       [this, key, reply] { server->svrResponseData(key, reply, QVariantList()); });
}
