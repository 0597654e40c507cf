/*
 * Accepts delayed sends from the bus and carries them out later. A SET_RETARD message goes through
 * the dispatch table to execSetRetard, which hands address, delay and command to the Retarder on
 * its worker thread and answers OK without waiting. Once the delay is over, a queued signal brings
 * the entry back to slotCallEvent, which sends the command over the bus and ignores the answer.
 */
#include "RetarderController.h"

#include "AddressBuilder.h"
#include "Communication.h"
#include "MessageGrammar.h"
#include "MonotonicClock.h"
#include "Retarder.h"
#include "SharedConstants.h"

#include <QDebug>

#include <vector>

RetarderController::RetarderController(Communication *bus, QObject *parent, int tickIntervalMs,
                                       std::shared_ptr<const MonotonicClock> clock)
    : QICommuRetard(parent), bus(bus)
{
    RetardData::registerMetaType();
    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_RETARDER_CTRL);
    ownAddress = builder.createAddress();
    bus->connect(ownAddress, this);
    init(tickIntervalMs, clock ? std::move(clock) : std::make_shared<MonotonicClock>());
}

RetarderController::~RetarderController()
{
    // Off the bus first, so no new request arrives while the worker is being stopped.
    bus->disconnect(ownAddress, this);
    if (workerThread.isRunning()) {
        retarder->stopLoop();
        workerThread.quit();
        // The retarder holds a pointer to this object, so the thread must have ended before the
        // members go.
        workerThread.wait();
    }
}

void RetarderController::init(int tickIntervalMs, std::shared_ptr<const MonotonicClock> clock)
{
    // Created without a parent, since Qt refuses to move an object that has one to another thread;
    // the finished signal deletes it instead.
    retarder = new Retarder(this, tickIntervalMs, std::move(clock));
    retarder->moveToThread(&workerThread);
    connect(&workerThread, &QThread::finished, retarder, &QObject::deleteLater);
    workerThread.setObjectName("Retarder"); // the thread's name in ps and /proc
    workerThread.start(QThread::InheritPriority);
}

dispatch_table_elem *RetarderController::getDispatchTable()
{
    // Built on first use, so the format constants exist before it points
    // at them.
    static dispatch_table_elem table[] = {
        {CMD_SET_RETARD.c_str(), &RetarderController::cmdSetRetard},
        {nullptr, nullptr},
    };
    return table;
}

CommunicationData RetarderController::receive(CommunicationData message)
{
    // The handler leaves its answer in this member; resetting it keeps a failed dispatch from
    // returning the previous answer.
    reply = CommunicationData();
    qDebug().noquote() << "RetarderController::received :"
                       << QString::fromStdString(message.getMessage());
    const int result = Dispatch(getDispatchTable(), nullptr, message.getMessage(), this);
    if (result != 0)
        qDebug("ERROR : %d", result);
    else
        qDebug("SUCCESS : %d", result);
    return reply;
}

int RetarderController::cmdSetRetard(message_header *, parameter *values, void *context)
{
    return static_cast<RetarderController *>(context)->execSetRetard(values);
}

int RetarderController::execSetRetard(parameter *values)
{
    RetardData data;
    data.setAddr(values[0].value.text);
    // A negative delay wraps to a very long one, as the wire has always meant.
    data.setRetardTime(static_cast<unsigned long long>(values[1].value.number));
    data.setExecCommand(values[2].value.text);
    retarder->setRetardProcess(data);
    reply = CommunicationData("OK");
    return 0;
}

std::string RetarderController::call(std::string to, std::string message)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData answer;
    const int result =
        bus->call(ownAddress, builder.createAddress(), CommunicationData(message), &answer);
    return result < 0 ? std::string("Error") : answer.getMessage();
}

// afterDelivery runs even when the call failed, and the entry is not tried again.
void RetarderController::slotCallEvent(RetardData data)
{
    call(data.getAddr(), data.getExecCommand());
    if (afterDelivery)
        afterDelivery();
}
