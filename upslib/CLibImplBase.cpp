/*
 * Treats a handle purely as a lookup key, so an unknown pointer is refused without being
 * dereferenced.
 */
#include "CLibImplBase.h"

#include "UPSLibException.h"

namespace kups {

CLibImplBase::~CLibImplBase() = default;

ILibClient *CLibImplBase::toLibClient(void *handle)
{
    const auto it = m_clients.find(handle);
    if (it == m_clients.end())
        throw UPSLibException(UT_ERR_BAD_HANDLE);
    return it->second.get();
}

} // namespace kups
