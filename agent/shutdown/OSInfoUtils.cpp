#include "OSInfoUtils.h"

#include "MacOSUtil.h"

#include <QString>
#include <QSysInfo>

std::string OSInfoUtils::getPCName()
{
    if (m_pcName.empty())
        m_pcName = QSysInfo::machineHostName().toUtf8().toStdString();
    return m_pcName;
}

std::string OSInfoUtils::getOSName()
{
    if (m_osName.empty())
        m_osName = MacOSUtil::GetMacOSXVersionString().toStdString();
    return m_osName;
}
