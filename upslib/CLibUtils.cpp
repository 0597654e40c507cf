/*
 * Matches names against regular expressions, formats text and converts reading text to numbers.
 * Both IsMatch overloads go through wholeMatch, which takes null as an empty string and gets its
 * regex from compiledPattern.
 */
#include "CLibUtils.h"

#include "CompiledPattern.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <vector>

namespace kups {

namespace {
bool wholeMatch(const char *pattern, const char *subject)
{
    return std::regex_match(subject ? subject : "", compiledPattern(pattern ? pattern : ""));
}
} // namespace

bool CLibUtils::IsMatch(const char *pattern, const char *subject, const char *exclusion)
{
    if (exclusion && wholeMatch(exclusion, subject))
        return false;
    return wholeMatch(pattern, subject);
}

bool CLibUtils::IsMatch(const char *const *patterns, const char *subject,
                        const char *const *exclusions)
{
    if (exclusions) {
        for (const char *const *p = exclusions; *p; ++p) {
            if (wholeMatch(*p, subject))
                return false;
        }
    }
    if (!patterns)
        return false;
    for (const char *const *p = patterns; *p; ++p) {
        if (wholeMatch(*p, subject))
            return true;
    }
    return false;
}

std::string CLibUtils::formatString(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the second pass needs its own copy;
    // both lists need their va_end on every path.
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        throw std::runtime_error(format);
    }
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, again);
    va_end(again);
    if (written != needed)
        throw std::runtime_error(format);
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

uint32_t CLibUtils::toDWORD(const char *value, bool tenths, uint32_t fallback)
{
    if (!value || !*value || std::strcmp(value, "--.-") == 0 || std::strcmp(value, "--") == 0)
        return fallback;
    // strtod sets errno only on an error, so an old ERANGE would otherwise turn a good value into
    // the fallback.
    errno = 0;
    const double number = std::strtod(value, nullptr);
    if (errno == ERANGE || !std::isfinite(number))
        return fallback;
    // With tenths, 12.34 becomes 123.4 and ends as 123, and -0.25 becomes -2.5 and ends as -3.
    const double scaled = number * (tenths ? 10.0 : 1.0);
    // Round half away from zero, so negative readings (temperatures) are not off by one.
    const double rounded = std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5));
    // Far outside 64 bits the low 32 bits mean nothing; keep the conversion defined.
    if (rounded >= 9.2e18 || rounded <= -9.2e18)
        return fallback;
    // Going through int64_t wraps a negative value to its low 32 bits: -55 becomes 4294967241,
    // which reads back as -55 in a signed 32-bit integer.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(rounded)));
}

} // namespace kups
