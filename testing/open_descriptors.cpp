#include "open_descriptors.h"

#include <filesystem>
#include <iterator>

namespace kestrix::testing {

int openDescriptorCount() {
    // The iterator holds one descriptor of its own while it runs, the same for every count.
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

} // namespace kestrix::testing
