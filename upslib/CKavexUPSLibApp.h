#pragma once

#include "CLibFacade.h"

#include <string>

namespace kups {

// The library's application object: installs the implementation and builds the
// function-set definition maps when the library is loaded.
class CKavexUPSLibApp
{
public:
    CKavexUPSLibApp();
    virtual ~CKavexUPSLibApp() = default;
    virtual bool InitInstance();
    virtual std::string getFileVersion();

private:
    CLibFacade m_facade;
};

} // namespace kups
