/*
 * Simulates plugging, opening and talking to HID devices. A test adds units and hands the backend
 * to the code, which enumerates them, opens one by path and exchanges reports through the returned
 * device. A write runs the responder at once and queues its reply; a read takes the oldest queued
 * report or waits for one. The backend's mutex guards the units and its condition variable wakes
 * waiting reads. Devices keep a plain pointer to the backend, so it must outlive them.
 */
#pragma once

#include <HidBackend.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// HID devices in memory. Each unit records the output reports it is sent and
// answers through a responder (command line without CR -> reply report bytes);
// it can be silent, refuse writes, or be unplugged.
class FakeHidBackend : public vyxdev::HidBackend
{
public:
    // Once other threads may use the unit, tests should reach these fields through with(), which
    // takes the lock that the device methods hold.
    struct Unit
    {
        std::string path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        // Called with the backend's mutex held, so it must not call with(), unplug() or
        // queueInput(): the mutex is not recursive and the thread would block itself.
        std::function<std::string(const std::string &)> responder;
        // Test controls.
        bool attached = true;
        // Writes still succeed and are recorded, but no reply is queued, so a read runs into its
        // timeout.
        bool silent = false;
        // The number of coming writes to fail. A refused write is not recorded in reports.
        int refusedWrites = 0;
        // Observations.
        bool open = false;
        int opens = 0;
        std::vector<std::string> reports;
        std::deque<std::string> input;
    };

    std::shared_ptr<Unit> add(uint16_t vendorId, uint16_t productId,
                              std::function<std::string(const std::string &)> responder = {})
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto unit = std::make_shared<Unit>();
        // The index makes the path unique, starting at "/fake/hidraw0", because units are not
        // removed from the list, even when unplugged.
        unit->path = "/fake/hidraw" + std::to_string(m_units.size());
        unit->vendorId = vendorId;
        unit->productId = productId;
        unit->responder = std::move(responder);
        m_units.push_back(unit);
        return unit;
    }
    // Runs f under the lock. The plain auto return type yields a copy, so no reference into the
    // unit gets out that way.
    template <typename F> auto with(const std::shared_ptr<Unit> &unit, F f)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return f(*unit);
    }
    void unplug(const std::shared_ptr<Unit> &unit)
    {
        with(unit, [](Unit &u) { u.attached = false; });
        // Wakes a read that is waiting, so it reports the loss now and not at its timeout.
        m_arrived.notify_all();
    }
    // A report waiting before the next command, as stale input from an earlier one.
    void queueInput(const std::shared_ptr<Unit> &unit, const std::string &report)
    {
        with(unit, [&](Unit &u) { u.input.push_back(report); });
        m_arrived.notify_all();
    }

    std::vector<vyxdev::HidDeviceInfo> enumerate() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<vyxdev::HidDeviceInfo> found;
        for (const auto &unit : m_units) {
            if (unit->attached)
                found.push_back({unit->path, unit->vendorId, unit->productId});
        }
        return found;
    }
    std::unique_ptr<vyxdev::HidDevice> openExclusive(const std::string &path) override;

private:
    // Nested so that it may use the backend's private mutex and condition variable.
    class Device;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::shared_ptr<Unit>> m_units;
};

class FakeHidBackend::Device : public vyxdev::HidDevice
{
public:
    Device(FakeHidBackend *backend, std::shared_ptr<Unit> unit)
        : m_backend(backend), m_unit(std::move(unit))
    {
    }
    ~Device() override
    {
        // Frees the unit for the next openExclusive(); until then a second open of the path fails.
        m_backend->with(m_unit, [](Unit &u) { u.open = false; });
    }

    bool writeOutputReport(uint8_t reportId, const uint8_t *data, size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_backend->m_lock);
        Unit &u = *m_unit;
        if (!u.attached || reportId != 0)
            return false;
        if (u.refusedWrites > 0) {
            --u.refusedWrites;
            return false;
        }
        const std::string report(reinterpret_cast<const char *>(data), length);
        u.reports.push_back(report);
        if (!u.silent && u.responder) {
            // A report without a carriage return gives npos, and substr() then passes on the whole
            // report. "Q1\r" with padding behind it arrives as "Q1".
            const size_t cr = report.find('\r');
            u.input.push_back(u.responder(report.substr(0, cr)));
        }
        m_backend->m_arrived.notify_all();
        return true;
    }
    int readInputReport(uint8_t *buffer, size_t capacity, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(m_backend->m_lock);
        Unit &u = *m_unit;
        // The condition is tested before waiting, so a report that is already queued is returned
        // without delay, even with a timeout of 0.
        m_backend->m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return !u.attached || !u.input.empty(); });
        // Checked before the queue: after unplugging, reports still waiting are not delivered.
        if (!u.attached)
            return Gone;
        if (u.input.empty())
            return NoReport;
        const std::string report = u.input.front();
        u.input.pop_front();
        // A report longer than the buffer is cut; the rest is lost, since the report has already
        // left the queue.
        const size_t n = std::min(capacity, report.size());
        std::memcpy(buffer, report.data(), n);
        return static_cast<int>(n);
    }
    bool attached() override
    {
        return m_backend->with(m_unit, [](Unit &u) { return u.attached; });
    }

private:
    FakeHidBackend *m_backend;
    std::shared_ptr<Unit> m_unit;
};

// Defined here because make_unique needs the complete Device class, and inline because several
// sources may include the header.
inline std::unique_ptr<vyxdev::HidDevice> FakeHidBackend::openExclusive(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto &unit : m_units) {
        if (unit->path != path || !unit->attached || unit->open)
            continue;
        unit->open = true;
        ++unit->opens;
        return std::make_unique<Device>(this, unit);
    }
    return nullptr;
}
