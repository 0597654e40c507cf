#pragma once

#include <string>

// The computer's host name and the OS name, each read from the system once
// it is asked for and kept while it is not empty.
class OSInfoUtils
{
public:
    // The host name as UTF-8.
    std::string getPCName();
    // Product name, version and build of the running system.
    std::string getOSName();

private:
    std::string m_osName;
    std::string m_pcName;
};
