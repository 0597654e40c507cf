/*
 * Walks the full key table on a worker thread, fetching each attribute and, where it is readable,
 * the property. The caller's thread sets the handle before the start, and the outcome is stored
 * before the signal goes out, so a receiver can fetch it then. The stop flag is shared under the
 * mutex and polled between library calls.
 */
#include "UPSDataThread.h"

#include "KavexUPSLib.h"
#include "LibraryText.h"
#include "UPSDllUtils.h"

#include <cstring>
#include <string>

UPSDataThread::UPSDataThread(QObject *parent)
    : QThread(parent), m_targetHandle(UPSDllUtils::INVALID_HANDLE),
      m_getPropertyResult(UPSDllUtils::INVALID_HANDLE)
{
    setObjectName(QStringLiteral("UPSData"));
}

bool UPSDataThread::startGetProperty(void *handle)
{
    if (stopRequested() || isRunning())
        return false;
    m_targetHandle = handle;
    start(QThread::NormalPriority);
    return true;
}

void UPSDataThread::stopGetProperty()
{
    QMutexLocker lock(&m_mutex);
    m_stopFlag = true;
}

void UPSDataThread::run()
{
    const int result = getProperty(m_targetHandle);
    {
        QMutexLocker lock(&m_mutex);
        // Cleared after the walk, so a stop ends this run and a later start is accepted.
        m_stopFlag = false;
    }
    emit completeGetProperty(result);
}

bool UPSDataThread::stopRequested() const
{
    QMutexLocker lock(&m_mutex);
    return m_stopFlag;
}

int UPSDataThread::getProperty(void *handle)
{
    // Stays invalid when a library error returns early; a stop breaks out of the loop and still
    // reaches the assignment at the end.
    m_getPropertyResult = UPSDllUtils::INVALID_HANDLE;
    for (int i = 0; UPSDllUtils::m_UPSAllkeyTable[i][0] != '\0'; ++i) {
        const char *key = UPSDllUtils::m_UPSAllkeyTable[i];
        if (stopRequested())
            break;
        UPS_ATTRIBUTE attribute;
        std::memset(&attribute, 0, sizeof(attribute));
        const int32_t code = ut_GetAttribute(handle, key, &attribute);
        if (code != UT_SUCCESS)
            return code;
        if (stopRequested())
            break;
        // Bit 0x2 marks a readable setting; others are skipped without an error.
        if (attribute.flag & 0x2) {
            // Each key gets a buffer that fits its value: a long value must not leave
            // an enlarged size behind for the next key's buffer.
            std::string value;
            const int32_t read = readLibraryText(
                [handle, key](char *buffer, unsigned long *size) {
                    return ut_GetProperty(handle, key, buffer, size);
                },
                2048, value);
            if (read != UT_SUCCESS)
                return read;
        }
    }
    m_getPropertyResult = handle;
    return 0;
}
