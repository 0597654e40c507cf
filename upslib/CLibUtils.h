#pragma once

#include <cstdint>
#include <string>

namespace kups {

// Small operations shared by the whole library; no state.
class CLibUtils
{
public:
    virtual ~CLibUtils() = default;

    // Whole-subject match (ECMAScript, case-sensitive). A subject that wholly matches
    // the exclusion pattern (when given) is refused. Throws std::regex_error for a
    // pattern that does not compile.
    static bool IsMatch(const char *pattern, const char *subject, const char *exclusion = nullptr);
    // Lists end with a null entry: the first exclusion match refuses, then the
    // first pattern match accepts; no match (or an empty list) refuses.
    static bool IsMatch(const char *const *patterns, const char *subject,
                        const char *const *exclusions = nullptr);

    // printf-style formatting into a text of any length; throws std::runtime_error
    // carrying the format when formatting fails.
    static std::string formatString(const char *format, ...) __attribute__((format(printf, 1, 2)));

    // Value text to a scaled 32-bit number: times 10 with tenths, rounded half away
    // from zero; null, empty, "--.-", "--", out-of-range and non-finite give fallback.
    static uint32_t toDWORD(const char *value, bool tenths, uint32_t fallback);
};

} // namespace kups
