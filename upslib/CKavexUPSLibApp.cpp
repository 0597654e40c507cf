#include "CKavexUPSLibApp.h"

#include "CFSDefine.h"

namespace kups {

CKavexUPSLibApp::CKavexUPSLibApp()
{
    CFSDefine define;
    (void)define;
}

bool CKavexUPSLibApp::InitInstance()
{
    return true;
}

std::string CKavexUPSLibApp::getFileVersion()
{
    // Fixed, so concurrent callers share nothing they could race on.
    return "1.0.0.0";
}

} // namespace kups
