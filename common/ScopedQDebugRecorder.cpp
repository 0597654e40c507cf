/*
 * Ties the logger's static Start and Stop to one object's construction and destruction.
 */
#include "ScopedQDebugRecorder.h"

#include "QDebugMsgLogger.h"

namespace DiagUtil {

ScopedQDebugRecorder::ScopedQDebugRecorder(const std::string &name, int mask)
{
    QDebugMsgLogger::Start(name, mask);
}

ScopedQDebugRecorder::~ScopedQDebugRecorder()
{
    QDebugMsgLogger::Stop();
}

} // namespace DiagUtil
