/*
 * Reads the host name and the OS name once and keeps them. The first getOSName call reads on the
 * caller's own thread; a later one returns the kept name or, while that is empty, starts a look on
 * m_look. m_lock guards the name between the two, and m_looking admits one look at a time.
 */
#include "OSInfoUtils.h"

#include "CurrentThreadName.h"
#include "MacOSUtil.h"

#include <QString>
#include <QSysInfo>

OSInfoUtils::~OSInfoUtils()
{
    if (m_look.joinable())
        m_look.join();
}

std::string OSInfoUtils::getPCName()
{
    if (m_pcName.empty())
        m_pcName = QSysInfo::machineHostName().toUtf8().toStdString();
    return m_pcName;
}

std::string OSInfoUtils::getOSName()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_osName.empty() || m_osNameAsked) {
            // The look clears m_looking while it holds m_lock, so the join below, made under that
            // lock, never waits for a thread that still wants it.
            if (m_osName.empty() && !m_looking.exchange(true)) {
                // The last look has ended (it cleared the flag): a new one.
                if (m_look.joinable())
                    m_look.join();
                m_look = std::thread([this] {
                    setCurrentThreadName("OSNameLook");
                    const std::string name = MacOSUtil::GetMacOSXVersionString().toStdString();
                    std::lock_guard<std::mutex> found(m_lock);
                    m_osName = name;
                    m_looking = false;
                });
            }
            return m_osName;
        }
        m_osNameAsked = true;
    }
    const std::string name = MacOSUtil::GetMacOSXVersionString().toStdString();
    std::lock_guard<std::mutex> lock(m_lock);
    m_osName = name;
    return m_osName;
}
