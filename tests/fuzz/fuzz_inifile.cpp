// The INI loader on a file of the input's bytes: every key it finds is read
// back, one is changed and the file saved.

#include "IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Set once at start-up and shared by every input; being unique to the process, it keeps parallel
// runs apart.
std::string directory;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/vyxfuzzini-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    directory = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = directory + "/fuzz.ini";
    // Every input reuses one path, so a leftover from the previous input could otherwise affect
    // this one.
    std::remove((path + ".back").c_str());
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    IniFile::fileinfo info;
    IniFile::initFileInfo(&info);
    if (IniFile::open(path.c_str(), &info) != IniFile::RESULT_OK) {
        IniFile::close(&info);
        return 0;
    }
    std::vector<char> value(IniFile::MAX_LINE + 1);
    std::string lastSection, lastKey;
    for (const IniFile::SessionInfo &section : info.sessions) {
        for (const std::string &line : section.keys) {
            // "a=b=c" gives "a"; without '=' find returns npos and the whole line is the key.
            const std::string key = line.substr(0, line.find('='));
            // Reset for each key because the call may change it through the pointer.
            int length = IniFile::MAX_LINE;
            IniFile::readData(&info, section.name.c_str(), key.c_str(), value.data(), &length);
            lastSection = section.name;
            lastKey = key;
        }
    }
    // Writing waits until the loops end, as it could alter the lists being walked.
    if (!lastKey.empty())
        IniFile::writeData(&info, lastSection.c_str(), lastKey.c_str(), "changed");
    IniFile::close(&info);
    return 0;
}
