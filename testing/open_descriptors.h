#pragma once

namespace kestrix::testing {

// How many file descriptors this process holds, from /proc/self/fd.
int openDescriptorCount();

} // namespace kestrix::testing
