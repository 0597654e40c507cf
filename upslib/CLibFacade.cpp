/*
 * Constructing a facade puts a new implementation in the shared holder, destroying any earlier
 * one.
 */
#include "CLibFacade.h"

#include "CLibImplDirect.h"

namespace kups {

std::unique_ptr<CLibImplBase> &lib()
{
    static std::unique_ptr<CLibImplBase> holder;
    return holder;
}

CLibFacade::CLibFacade()
{
    lib() = std::make_unique<CLibImplDirect>();
}

} // namespace kups
