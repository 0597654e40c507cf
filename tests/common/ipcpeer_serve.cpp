// Test helper: serves "IPCPEER" requests over a single-request local socket
// and echoes frames on the pipe pair "peer.in"/"peer.out", which it creates.
// Prints "ready" once both listen; ends when its pipe peer leaves.

#include "BrokenPipeSignal.h"
#include "LocalIpcNames.h"
#include "NamedFifo.h"
#include "SingleOperationLocalServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Answers each frame with a changed one, so the other side can tell an echo from its own data. The
// fifo pointer must be set before Start(), as the callbacks use it unchecked.
class EchoObserver : public Fifo::FifoEventObserver
{
public:
    Fifo::NamedFifo *fifo = nullptr;

    void PipeConnected() override {}
    void PipeClosed() override
    {
        // Queued, so the quit runs in the application's event loop whichever thread reports the
        // close. One that comes before exec() also waits for the loop instead of being lost.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    void RecvCustom(unsigned int first, unsigned int second) override
    {
        fifo->Write(second, first);
    }
    void RecvData(unsigned int id, const std::vector<char> &data) override
    {
        // For id 1 and "hello" this sends id 101 and "olleh".
        std::vector<char> reversed(data.rbegin(), data.rend());
        fifo->WriteData(id + 100, reversed.data(), unsigned(reversed.size()));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ignoreBrokenPipeSignal();

    Fifo::NamedFifo fifo;
    EchoObserver observer;
    observer.fifo = &fifo;
    const std::string dir = MAC_TEMPORARY().toStdString();
    if (!fifo.Init(dir + "peer.in", dir + "peer.out", true) || !fifo.Start(&observer)) {
        std::fprintf(stderr, "pipes failed\n");
        return 2;
    }

    SingleOperationLocalServer server;
    QObject::connect(&server, &SingleOperationLocalServer::socketStop, &app, [&server] {
        std::fprintf(stderr, "server failed: %s\n", qPrintable(server.getLastError()));
        QCoreApplication::exit(3);
    });
    QObject::connect(
        &server, &SingleOperationLocalServer::requestData, &server,
        [&server](const QString &key, const QVariant &command, const QVariantList &arguments) {
            QVariantList reply = arguments;
            // The process id goes after the echoed arguments: "a", 7 comes back as "a", 7, pid,
            // which shows which process served the request.
            reply << qint64(::getpid());
            server.svrResponseData(key, QStringLiteral("pong:") + command.toString(), reply);
        });
    server.openServer(QStringLiteral("IPCPEER"));

    // Looks for the socket's file every 10 ms and reports once. The pipes were started earlier, so
    // the file is the last thing to wait for.
    QTimer readyCheck;
    QObject::connect(&readyCheck, &QTimer::timeout, &app, [&readyCheck] {
        if (!QFile::exists(MAC_TEMPORARY() + QStringLiteral("IPCPEER")))
            return;
        readyCheck.stop();
        std::printf("ready\n");
        // Output into a pipe is buffered in full, so without the flush a waiting parent would not
        // see the line.
        std::fflush(stdout);
    });
    readyCheck.start(10);

    const int code = app.exec();
    // The observer is destroyed before the fifo, so the link is ended while both still exist.
    fifo.Term();
    return code;
}
