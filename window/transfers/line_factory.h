#pragma once

#include <functional>
#include <memory>

namespace kestrix {

class SerialLine;

// Makes the serial line each transfer uses: the platform's serial port, or in
// tests an in-process device behind it.
using LineFactory = std::function<std::unique_ptr<SerialLine>()>;

} // namespace kestrix
