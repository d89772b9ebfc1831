// Windows asks a window to end through its own close messages, which the
// window answers as any close: there is no stop request to wait for.

#include "quit_on_stop.h"

namespace kestrix {

void onStopRequest(QObject&, std::function<void()>) {}

} // namespace kestrix
