#pragma once

#include "CUPS_UsbDevice.h"
#include "KavexUPSLib.h"

#include <HidBackend.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kups {

// Serves one open HID device: a device thread owns its opening, watches for its
// removal and closes it; command exchanges run on the caller's thread.
class ConnectionAgent
{
public:
    static constexpr int DefaultReplyWaitMs = UT_REPLY_WAIT_MS;

    // A null backend stands for the process's current one, looked up at each use.
    ConnectionAgent(std::shared_ptr<vyxdev::HidBackend> backend,
                    int replyWaitMs = DefaultReplyWaitMs);
    ~ConnectionAgent();
    ConnectionAgent(const ConnectionAgent &) = delete;
    ConnectionAgent &operator=(const ConnectionAgent &) = delete;

    bool OpenDevice(const CUPS_UsbDevice &record);
    void CloseDevice();
    int SendCommand(const char *command, std::string &reply);
    // True from a good opening until CloseDevice, also after the device was unplugged.
    bool IsOpen();
    std::string upsType();

private:
    struct DataBuffer
    {
        int64_t length = -1;
        uint8_t data[65] = {};
    };

    void openDeviceOnThread(CUPS_UsbDevice record, std::promise<bool> promise);
    bool tryReOpen();
    bool readUPS(char *area, int waitMs);
    bool writeUPS(const std::string &line);
    void deviceRemovalCallback(const std::shared_ptr<vyxdev::HidDevice> &device);
    std::shared_ptr<vyxdev::HidDevice> usbDevice();
    std::shared_ptr<const CUPS_UsbDevice> curDev();
    std::shared_ptr<vyxdev::HidBackend> backend() const;

    std::shared_ptr<vyxdev::HidBackend> m_backend;
    const int m_replyWaitMs;

    // The device is shared with the device thread, which drops it on removal;
    // a reader keeps its own reference, so an unplug never frees it under a read.
    std::mutex m_stateLock;
    std::shared_ptr<vyxdev::HidDevice> m_usbDevice;
    std::shared_ptr<const CUPS_UsbDevice> m_curDev;

    std::mutex m_lock; // one exchange at a time
    DataBuffer m_bufferObj;

    std::unique_ptr<std::thread> m_pTh;
    std::mutex m_loopLock;
    std::condition_variable m_loopWake;
    bool m_loop = false;
};

} // namespace kups
