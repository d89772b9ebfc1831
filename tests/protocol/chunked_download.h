#pragma once

// Feeds a download to the parser as a reader of a line that delivers bytes in
// bursts of any size would: for the tests and the fuzzer alike.

#include "download_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestrix::testing {

// A silence that completes an ID group cut short leaves the parser waiting
// for the next group, which the next silence cuts.
inline constexpr int kSilencesAtTheEnd = 2;

// Feeds the bursts in chunks of the sizes chunkSize() gives, with a silence
// after each burst and the line quiet after the last. Returns how the
// download ended; nothing if it has not.
template <typename ChunkSize>
std::optional<DownloadEnd> feedInChunks(const std::vector<std::vector<std::uint8_t>>& bursts,
                                        DownloadEvents& events, ChunkSize&& chunkSize) {
    DownloadParser parser(events);
    for (const std::vector<std::uint8_t>& burst : bursts) {
        for (std::size_t at = 0; at < burst.size() && !parser.end();) {
            const std::size_t size = std::min<std::size_t>(chunkSize(), burst.size() - at);
            at += parser.feed(std::span(burst).subspan(at, size));
        }
        parser.silence();
    }
    for (int repeat = 0; repeat < kSilencesAtTheEnd && !parser.end(); ++repeat)
        parser.silence();
    return parser.end();
}

} // namespace kestrix::testing
