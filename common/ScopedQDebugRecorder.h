#pragma once

#include <string>

namespace DiagUtil {

// Keeps the diagnostic log open for its own lifetime; the first object of main.
class ScopedQDebugRecorder
{
public:
    ScopedQDebugRecorder(const std::string &name, int mask);
    ~ScopedQDebugRecorder();

    ScopedQDebugRecorder(const ScopedQDebugRecorder &) = delete;
    ScopedQDebugRecorder &operator=(const ScopedQDebugRecorder &) = delete;
};

} // namespace DiagUtil
