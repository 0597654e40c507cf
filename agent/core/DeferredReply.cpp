/*
 * Keeps a per-thread stack of open scopes, linked through m_outer, and hands out the innermost
 * one's completion once.
 */
#include "DeferredReply.h"

namespace {
thread_local DeferredReply::Scope *current = nullptr;
}

DeferredReply::Scope::Scope(Completion completion, std::string owner)
    : m_completion(std::move(completion)), m_owner(std::move(owner)), m_outer(current)
{
    current = this;
}

DeferredReply::Scope::~Scope()
{
    current = m_outer;
}

bool DeferredReply::available()
{
    return current != nullptr && !current->m_taken && current->m_completion;
}

DeferredReply::Completion DeferredReply::take()
{
    if (!available())
        return Completion();
    // A moved-from std::function has an unspecified state, so m_taken, not emptiness, marks the
    // completion as gone.
    current->m_taken = true;
    return std::move(current->m_completion);
}

std::string DeferredReply::owner()
{
    return current ? current->m_owner : std::string();
}
