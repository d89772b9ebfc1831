// The stop request on POSIX systems: the stop signals' self-pipe turns
// readable, which a socket notifier brings to the window's event loop.

#include "quit_on_stop.h"

#include "stop_signals_posix.h"

#include <QSocketNotifier>

namespace kestrix {

void onStopRequest(QObject& owner, std::function<void()> react) {
    if (stopDescriptor() < 0)
        return; // the program does not take the stop signals
    auto* notifier = new QSocketNotifier(stopDescriptor(), QSocketNotifier::Read, &owner);
    // The pipe stays readable: one call is enough.
    QObject::connect(notifier, &QSocketNotifier::activated, &owner,
                     [notifier, react = std::move(react)] {
                         notifier->setEnabled(false);
                         react();
                     });
}

} // namespace kestrix
