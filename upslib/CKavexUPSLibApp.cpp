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
    if (m_version.empty())
        m_version = "1.0.0.0";
    return m_version;
}

} // namespace kups
