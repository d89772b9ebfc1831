#pragma once

#include <QObject>

#include <functional>

class TForm1;

namespace kestrix {

// Ends the window's program once it is asked to stop (SIGTERM or SIGINT on
// POSIX systems, stop_signals.h): a running transfer then ends by itself
// within a moment with its port closed, and the program quits once it has.
// Nothing is asked about unsaved changes, since no one may be there to answer
// (a logout, a service manager). Windows sends no such request.
class QuitOnStop : public QObject {
    Q_OBJECT

public:
    explicit QuitOnStop(TForm1& window);

private:
    void quitOnceTransferEnds();

    TForm1& window_;
};

// Calls react, on owner's thread, once the program is asked to stop; never on
// Windows (quit_on_stop_posix.cpp, quit_on_stop_win32.cpp).
void onStopRequest(QObject& owner, std::function<void()> react);

} // namespace kestrix
