/*
 * Opens a named local server and sorts what arrives on it: a string command is answered here,
 * while anything else goes out through requestData and is answered later by way of
 * slotResponseData(), under the same client key. Both kinds of answer leave through the
 * responseData signal. openServer() has to succeed first, because it makes the connections that
 * carry requests in and answers out.
 */
#include "TrayIconLocalSocketServer.h"

#include "SingleOperationLocalServer.h"
#include "TrayConstants.h"

#include <QEventLoop>
#include <QTimer>

TrayIconLocalSocketServer::TrayIconLocalSocketServer(QObject *parent)
    : QObject(parent), server(new SingleOperationLocalServer())
{
}

TrayIconLocalSocketServer::~TrayIconLocalSocketServer()
{
    delete server;
}

bool TrayIconLocalSocketServer::openServer(const QString &name)
{
    serverName = name;
    // The outcome of opening is reported by signals, so a local event loop turns it into a return
    // value. A stop and a time-out look the same afterwards: listening is still false.
    QEventLoop loop;
    bool listening = false;
    auto started = connect(server, &SingleOperationLocalServer::socketStart, &loop, [&] {
        listening = true;
        loop.quit();
    });
    auto stopped =
        connect(server, &SingleOperationLocalServer::socketStop, &loop, [&] { loop.quit(); });
    // The loop is the timer's receiver, so a timer still pending when this call returns does
    // nothing.
    QTimer::singleShot(kOpenWaitMs, &loop, &QEventLoop::quit);
    if (server->openServer(name))
        loop.exec();
    // Both lambdas refer to locals of this call, so they are cut off before the lasting
    // connections are made.
    disconnect(started);
    disconnect(stopped);
    if (!listening) {
        qWarning("Traykeeper: cannot serve %s: %s", qPrintable(name),
                 qPrintable(server->getLastError()));
        return false;
    }

    // Reached once per object: a second successful open would add the same connections again, and
    // each request would then be handled twice.
    connect(server, &SingleOperationLocalServer::requestData, this,
            &TrayIconLocalSocketServer::slotReceiveData);
    connect(this, &TrayIconLocalSocketServer::responseData, server,
            &SingleOperationLocalServer::svrResponseData);
    connect(server, &SingleOperationLocalServer::socketStop, this,
            &TrayIconLocalSocketServer::slotSocketStop);
    connect(server, &SingleOperationLocalServer::socketFinished, this,
            &TrayIconLocalSocketServer::singleSocketFinished);
    return true;
}

void TrayIconLocalSocketServer::closeServer()
{
    server->closeServer();
}

void TrayIconLocalSocketServer::slotReceiveData(const QString &clientSocketKey, const QVariant &cmd,
                                                const QVariantList &dataList)
{
    interraptArgumentProc(clientSocketKey, cmd, dataList);
}

void TrayIconLocalSocketServer::interraptArgumentProc(const QString &clientSocketKey,
                                                      const QVariant &cmd,
                                                      const QVariantList &dataList)
{
    // The type of the command decides the path: a notice sent as a plain string would be refused
    // below and not reach requestData.
    if (cmd.type() == QVariant::String) {
        if (cmd.toString() == INTERNAL_CMD_APP_STOP) {
            // The answer is emitted before the stop request, so the waiting client's reply is
            // handed over before a receiver starts to end the daemon.
            emit responseData(clientSocketKey, QVariant(QStringLiteral("ACK")), QVariantList());
            emit requestStop();
            return;
        }
        // The arguments of a second start: nothing to act on. Answering at
        // once lets that process end instead of waiting out its time-out and
        // becoming a second daemon.
        qInfo("[Daemon] arguments not acted on: %s", qPrintable(cmd.toString()));
        emit responseData(clientSocketKey, QVariant(RESULT_FAILED), QVariantList());
        return;
    }
    emit requestData(clientSocketKey, cmd, dataList);
}

void TrayIconLocalSocketServer::slotResponseData(const QString &clientSocketKey, QVariant data,
                                                 QVariantList list)
{
    emit responseData(clientSocketKey, data, list);
}

void TrayIconLocalSocketServer::singleSocketFinished()
{
    emit socketFinished();
}
