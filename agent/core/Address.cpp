/*
 * Orders addresses by raw bytes, which lets them serve as map keys.
 */
#include "Address.h"

#include <algorithm>
#include <cstring>

bool Address::operator<(const Address &other) const
{
    const size_t common = std::min(name.size(), other.name.size());
    const int order = std::memcmp(name.data(), other.name.data(), common);
    if (order != 0)
        return order < 0;
    // Equal so far, so the shorter goes first: "AB" before "ABC".
    return name.size() < other.name.size();
}
