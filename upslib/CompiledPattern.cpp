#include "CompiledPattern.h"

#include <map>
#include <memory>
#include <mutex>

namespace kups {

const std::regex &compiledPattern(const std::string &pattern)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<const std::regex>> patterns;
    std::lock_guard<std::mutex> guard(lock);
    auto it = patterns.find(pattern);
    if (it == patterns.end()) {
        auto compiled = std::make_unique<const std::regex>(pattern, std::regex::ECMAScript);
        it = patterns.emplace(pattern, std::move(compiled)).first;
    }
    // Map nodes never move, and matching only reads the expression.
    return *it->second;
}

} // namespace kups
