/*
 * Opens the first port that answers on a worker thread and hands the outcome back through a
 * signal. A run goes from startOpenUps to run and openUps, which fills in the handle, port and
 * model and emits completeOpenUps at its end. The mutex guards the stop flag; the port list and
 * the keep flag are written before the thread starts and need no lock.
 */
#include "UPSConnectThread.h"

#include "KavexUPSLib.h"
#include "LibraryText.h"
#include "UPSDllUtils.h"

#include <QtGlobal>

#include <cstring>

UPSConnectThread::UPSConnectThread(QObject *parent)
    : QThread(parent), m_openHandle(UPSDllUtils::INVALID_HANDLE)
{
    setObjectName(QStringLiteral("UPSConnect"));
}

bool UPSConnectThread::startOpenUps(const std::vector<std::string> &ports, bool keepStopOrder)
{
    // A stop requested while no run is active stays set and refuses this start, because the flag
    // is cleared at the end of run.
    if (stopRequested() || isRunning())
        return false;
    m_portList = ports;
    m_keepStopOrder = keepStopOrder;
    start(QThread::NormalPriority);
    return true;
}

void UPSConnectThread::stopOpenUps()
{
    QMutexLocker lock(&m_mutex);
    m_stopFlag = true;
}

OpenUpsResult UPSConnectThread::getOpenUpsResult() const
{
    return OpenUpsResult{m_openHandle, m_openPort, m_openModel};
}

void UPSConnectThread::run()
{
    openUps();
    QMutexLocker lock(&m_mutex);
    m_stopFlag = false;
}

bool UPSConnectThread::stopRequested() const
{
    QMutexLocker lock(&m_mutex);
    return m_stopFlag;
}

void UPSConnectThread::openUps()
{
    m_openHandle = UPSDllUtils::INVALID_HANDLE;
    m_openPort.clear();
    m_openModel.clear();
    if (stopRequested())
        return;

    int result = 2;
    int opened = 0;
    for (const std::string &name : m_portList) {
        const int32_t code = ut_OpenConnection(&m_openHandle, name.c_str());
        reportHeldPort(name, code == UT_ERR_PORT_BUSY);
        // Tested before the code: a stop that came during the call wins over a successful open,
        // and the run then reports 2.
        if (stopRequested())
            break;
        if (code == UT_SUCCESS) {
            m_openPort = name;
            m_openModel = getIdentify(m_openHandle);
            result = 0;
            opened = 1;
            break;
        }
    }

    unsigned long abnormal = ~0UL;
    if (m_openHandle != UPSDllUtils::INVALID_HANDLE) {
        UPS_STATUS_SET status;
        std::memset(&status, 0, sizeof(status));
        ut_GetUPSStatus(m_openHandle, &status);
        if (!m_keepStopOrder && (status.upsStatus == UPS_STATUS_SHUTDOWN ||
                                 status.upsStatus == UPS_STATUS_WAITING_SHUTDOWN))
            ut_Shutdown(m_openHandle, UPS_SHUTDOWN_CANCEL, 0, 0);
        // The port opened but the UPS behind it does not answer: result stays 0 while opened drops
        // back to 0, so the receiver announces no connection.
        if (status.upsStatus == UPS_STATUS_CONNECTION_ERROR) {
            opened = 0;
        } else if (opened == 1) {
            UPS_ABNORMAL_STATUS_SET record;
            std::memset(&record, 0, sizeof(record));
            // A failed read leaves the word "not read" rather than claiming no fault.
            if (ut_GetUPSAbnormalStatus(m_openHandle, &record) == UT_SUCCESS)
                abnormal = record.flag;
        }
    }
    m_portList.clear();
    emit completeOpenUps(result, opened, abnormal);
}

void UPSConnectThread::reportHeldPort(const std::string &port, bool held)
{
    // Said once while the port stays held; each run tries it again.
    if (!held) {
        m_heldPorts.erase(port);
        return;
    }
    // insert reports true just for a port not yet in the set, which limits the warning to one
    // until the port is erased again.
    if (m_heldPorts.insert(port).second)
        qWarning("UPS port %s is held by another program: not shared, tried again at each "
                 "connection attempt",
                 port.c_str());
}

std::string UPSConnectThread::getIdentify(void *handle)
{
    std::string model;
    if (stopRequested())
        return model;
    UPS_ATTRIBUTE attribute;
    std::memset(&attribute, 0, sizeof(attribute));
    ut_GetAttribute(handle, "MODEL", &attribute);
    if (stopRequested())
        return model;
    const int32_t code = readLibraryText(
        [handle](char *buffer, unsigned long *size) {
            return ut_GetProperty(handle, "MODEL", buffer, size);
        },
        2048, model);
    if (code != UT_SUCCESS)
        model.clear();
    return model;
}
