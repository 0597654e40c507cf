#pragma once

#include <QLatin1String>

#include <cstddef>

// A QLatin1String from a string literal that is a constant expression with
// every compiler: QLatin1String(const char *) counts with strlen, which only
// GCC folds at compile time.
template <std::size_t N> constexpr QLatin1String latin1Literal(const char (&text)[N])
{
    return QLatin1String(text, int(N - 1));
}
