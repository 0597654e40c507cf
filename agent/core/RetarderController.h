#pragma once

#include "Address.h"
#include "CommunicationData.h"
#include "QICommuRetard.h"
#include "Receivable.h"

#include <QThread>

#include <functional>
#include <memory>

class Communication;
class MonotonicClock;
class Retarder;
struct dispatch_table_elem;
struct message_header;
struct parameter;

// The bus component "RetarderController": "SET_RETARD(address,delay,command)"
// is answered at once and the command is sent to the address, from
// "RetarderController", once the delay has passed. Every delivery is
// one-shot and runs on the thread that owns the controller.
class RetarderController : public QICommuRetard, public Receivable
{
    Q_OBJECT

public:
    // The bus messages this component reads (public for the grammar's fuzz target).
    static dispatch_table_elem *getDispatchTable();
    static constexpr int DEFAULT_TICK_INTERVAL_MS = 500;

    // clock null: the steady clock.
    explicit RetarderController(Communication *bus, QObject *parent = nullptr,
                                int tickIntervalMs = DEFAULT_TICK_INTERVAL_MS,
                                std::shared_ptr<const MonotonicClock> clock = nullptr);
    ~RetarderController() override;

    CommunicationData receive(CommunicationData message) override;
    std::string call(std::string to, std::string message) override;
    // Called on the owning thread after each delivery; empty for none.
    void setAfterDelivery(std::function<void()> fn) { afterDelivery = std::move(fn); }

public slots:
    void slotCallEvent(RetardData data) override;

private:
    void init(int tickIntervalMs, std::shared_ptr<const MonotonicClock> clock);
    static int cmdSetRetard(message_header *header, parameter *values, void *context);
    int execSetRetard(parameter *values);

    Retarder *retarder = nullptr;
    QThread workerThread;
    Communication *bus;
    Address ownAddress;
    CommunicationData reply;
    std::function<void()> afterDelivery;
};
