#pragma once

#include "KavexUPSLib.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One UPS behind a device name, as the scripted ut_ functions present it.
struct FakeUpsUnit
{
    int openResult = 0;
    UPS_STATUS_SET status{};
    int statusResult = 0;
    UPS_ABNORMAL_STATUS_SET abnormal{};
    int abnormalResult = 0;
    UPS_STATUS_RANGE_SET range{};
    int rangeResult = 0;
    UPS_EXTRA_STATUS_SET extra{};
    int extraResult = 0;
    std::map<std::string, UPS_ATTRIBUTE> attributes; // a key missing here gives -50
    std::map<std::string, std::string> properties;
    std::map<std::string, int> propertyResults; // GetProperty of the key fails with the code
    std::map<std::string, int> setResults;      // SetProperty of the key fails with the code
    std::map<std::string, std::string> rawReplies;
    int rawResult = 0; // for a command without a scripted reply: -36 unless set
    int testResult = 0;
    std::map<int, int> shutdownResults; // by shutdown type
    int outletResult = 0;

    // Adds a key with its attribute flag word (bit 0 writable, bit 1 readable) and value.
    void setKey(const std::string &key, uint32_t flag, const std::string &value,
                uint32_t type = UPS_ATTRIBUTE::UPS_VALUE_TEXT, const std::string &choices = "",
                uint32_t size = 0);
};

// A scripted stand-in for the UPS access library: the ut_ functions that the device
// layer calls read their results from here and record every call in order. The
// functions take the lock; tests that change the script while a worker thread
// may call in hold it too.
class FakeUtLibrary
{
public:
    static FakeUtLibrary &instance();

    void reset();
    std::vector<std::string> takeCalls();
    // The recorded calls that start with the prefix, in order.
    std::vector<std::string> callsStartingWith(const std::string &prefix);
    FakeUpsUnit &unit(const std::string &deviceName) { return units[deviceName]; }
    // The device name behind a handle the fake gave out, "" for another.
    std::string deviceOf(void *handle);
    int openHandles();

    std::recursive_mutex mutex;
    std::string version = "1.0.0.0";
    int versionResult = 0;
    std::map<int, std::string> deviceLists; // by UPS_DEVICE_TYPE
    std::map<std::string, FakeUpsUnit> units;
    std::vector<std::string> calls;
    int closeResult = 0;
    // Called at the start of every ut_ function with the text it records, outside the
    // lock, on the caller's thread: lets a test block a worker or stop it midway.
    std::function<void(const std::string &call)> onCall;

    // Internal use of the ut_ functions.
    void *newHandle(const std::string &deviceName);
    FakeUpsUnit *unitOf(void *handle);
    void removeHandle(void *handle);

private:
    std::map<void *, std::string> m_handles;
    uintptr_t m_nextHandle = 0x1000;
};
