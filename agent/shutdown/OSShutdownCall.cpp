#include "OSShutdownCall.h"

namespace {
thread_local OSShutdownCall::Scope *current = nullptr;
}

OSShutdownCall::Scope::Scope(int boundMs, Completion completion)
    : m_boundMs(boundMs), m_completion(std::move(completion)), m_outer(current)
{
    current = this;
}

OSShutdownCall::Scope::~Scope()
{
    current = m_outer;
}

bool OSShutdownCall::available()
{
    return current != nullptr && !current->m_taken && current->m_completion;
}

int OSShutdownCall::boundMs()
{
    return available() ? current->m_boundMs : 0;
}

OSShutdownCall::Completion OSShutdownCall::take()
{
    if (!available())
        return Completion();
    current->m_taken = true;
    return std::move(current->m_completion);
}
