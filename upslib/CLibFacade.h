#pragma once

#include <memory>

namespace kups {

class CLibImplBase;

// Installs the one implementation in the global holder.
class CLibFacade
{
public:
    CLibFacade();
};

// The holder of the installed implementation; owns it until the library unloads.
std::unique_ptr<CLibImplBase> &lib();

} // namespace kups
