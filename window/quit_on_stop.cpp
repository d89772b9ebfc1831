#include "quit_on_stop.h"

#include "tform1.h"

#include <QCoreApplication>

namespace kestrix {

QuitOnStop::QuitOnStop(TForm1& window) : window_(window) {
    onStopRequest(*this, [this] { quitOnceTransferEnds(); });
}

// A queued quit lets the window finish its end of the transfer first; quit()
// also ends the event loop of a message box that may be open.
void QuitOnStop::quitOnceTransferEnds() {
    if (!window_.isTransferRunning())
        return QCoreApplication::quit();
    connect(&window_, &TForm1::transferFinished, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

} // namespace kestrix
