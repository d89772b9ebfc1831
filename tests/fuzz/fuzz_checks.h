#pragma once

// What every fuzzer here checks with.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kestrix::fuzz {

// A broken check aborts, which the fuzzer reports with the input.
inline void require(bool condition) {
    if (!condition)
        std::abort();
}

// The input's FNV-1a hash: the same input always draws the same random
// choices (chunk sizes and the like), so that a finding replays.
inline std::uint32_t seedOf(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;
    constexpr std::uint32_t kFnvPrime = 16777619u;
    std::uint32_t seed = kFnvOffsetBasis;
    for (std::size_t at = 0; at < size; ++at)
        seed = (seed ^ data[at]) * kFnvPrime;
    return seed;
}

} // namespace kestrix::fuzz
