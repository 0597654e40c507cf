#include "DefaultKeychain.h"

#include <cstdlib>
#include <fstream>

namespace {

constexpr const char *kSettingsFile = "/var/lib/KAVEX/VYX/1.0/INI/Keychain.ini";
constexpr const char *kSection = "KEYCHAIN";
constexpr const char *kKey = "DEFAULT_KEYCHAIN";
constexpr const char *kBuiltInKeychain = "/var/lib/KAVEX/VYX/1.0/DATA/Keychain.pem";

// The keychain tool links none of the common runtime, so it puts the data
// root in front of its two fixed paths itself, by the same rule.
std::string rooted(const std::string &absolutePath)
{
    const char *root = std::getenv("VYX_ROOT");
    std::string prefix = root == nullptr ? std::string() : std::string(root);
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    return prefix.empty() || prefix == "/" ? absolutePath : prefix + absolutePath;
}

std::string trimmed(const std::string &text)
{
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of key in section of an INI file ("[section]" and "key=value"
// lines, blanks allowed around the names and after "="); empty when absent.
std::string iniValue(const std::string &path, const std::string &section, const std::string &key)
{
    std::ifstream in(path);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string text = trimmed(line);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            inSection = trimmed(text.substr(1, text.size() - 2)) == section;
            continue;
        }
        const std::string::size_type equals = text.find('=');
        if (inSection && equals != std::string::npos && trimmed(text.substr(0, equals)) == key)
            return trimmed(text.substr(equals + 1));
    }
    return std::string();
}

} // namespace

std::string defaultKeychainPath()
{
    const std::string configured = iniValue(rooted(kSettingsFile), kSection, kKey);
    return configured.empty() ? rooted(kBuiltInKeychain) : configured;
}
