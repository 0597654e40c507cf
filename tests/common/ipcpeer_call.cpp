// Test helper: sends one request to "IPCPEER" and exchanges frames with the
// creator of "peer.in"/"peer.out". Prints what came back; exit code 0 only
// when everything matched.

#include "BrokenPipeSignal.h"
#include "LocalIpcNames.h"
#include "NamedFifo.h"
#include "SingleOperationLocalClient.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Turns each callback into a line of text, in order of arrival, so main() can compare the exchange
// with fixed strings. The mutex covers callbacks that come from another thread than the one
// waiting.
class WaitingObserver : public Fifo::FifoEventObserver
{
public:
    void PipeConnected() override { add("connected"); }
    void PipeClosed() override { add("closed"); }
    void RecvCustom(unsigned int first, unsigned int second) override
    {
        add("custom " + std::to_string(first) + " " + std::to_string(second));
    }
    void RecvData(unsigned int id, const std::vector<char> &data) override
    {
        add("data " + std::to_string(id) + " " + std::string(data.begin(), data.end()));
    }

    // The count is a total since the start, not the number of new events: 1 means the first event,
    // 3 that event and two more. False after five seconds.
    bool waitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> guard(mutex);
        return changed.wait_for(guard, std::chrono::seconds(5),
                                [&] { return events.size() >= count; });
    }
    std::vector<std::string> events;

private:
    void add(const std::string &event)
    {
        std::lock_guard<std::mutex> guard(mutex);
        events.push_back(event);
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ignoreBrokenPipeSignal();

    SingleOperationLocalClient client;
    QVariant command;
    QVariantList arguments;
    if (!client.senderMessageForWait(QStringLiteral("IPCPEER"), QStringLiteral("ping"),
                                     QVariantList{QStringLiteral("a"), 7}, &command, &arguments,
                                     5000)) {
        std::printf("request failed %d\n", client.getLastError());
        return 1;
    }
    // value() gives an invalid variant beyond the end of the list, so a short reply prints as
    // empty text or 0 instead of failing an index check.
    std::printf("reply %s %s %d server %lld\n", qPrintable(command.toString()),
                qPrintable(arguments.value(0).toString()), arguments.value(1).toInt(),
                arguments.value(2).toLongLong());

    Fifo::NamedFifo fifo;
    WaitingObserver observer;
    const std::string dir = MAC_TEMPORARY().toStdString();
    // The names are appended without a separator, so the directory has to end with one. The first
    // event awaited is the connection.
    if (!fifo.Init(dir + "peer.in", dir + "peer.out", false) || !fifo.Start(&observer) ||
        !observer.waitFor(1)) {
        std::printf("no pipe link\n");
        return 2;
    }
    const bool sent = fifo.WriteData(1, "hello", 5) && fifo.Write(3, 4);
    // Three events are the connection and the two echoes.
    const bool answered = sent && observer.waitFor(3);
    // The link is ended before the events are read without their mutex.
    fifo.Term();
    for (const std::string &event : observer.events)
        std::printf("%s\n", event.c_str());
    // Testing answered first guarantees that entries 1 and 2 exist. The peer reverses the text and
    // adds 100 to the id, so 1 "hello" returns as 101 "olleh", and it swaps the custom pair 3 4
    // into 4 3.
    const bool matched = answered && observer.events[1] == "data 101 olleh" &&
                         observer.events[2] == "custom 4 3" && command == "pong:ping";
    return matched ? 0 : 3;
}
