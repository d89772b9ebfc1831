#pragma once

#include "in_process_device.h"
#include "tform1.h"
#include "window_controls.h"

#include <QString>
#include <QStringList>

// The window whose transfers reach the simulator's device logic on an
// in-process line, started with kestrix-sim's options. Make it after anything
// the window must find when it is made, such as its language.
//
//   WindowOnDevice rig({"--memory", memoryFile});
//   QVERIFY2(rig.start(), qPrintable(rig.failure()));
//   QVERIFY(runTransfer(rig.window, "Loadbut"));
struct WindowOnDevice {
    explicit WindowOnDevice(const QStringList& deviceOptions = {}) : device(deviceOptions) {
        window.setLineFactory(device.lineFactory());
    }

    // True once the device took its options and the window is on screen and
    // active; otherwise failure() says which of the two failed.
    bool start() { return device.isRunning() && showActive(window); }
    QString failure() const {
        return device.isRunning() ? QStringLiteral("the window did not become active")
                                  : device.errorText();
    }

    kestrix::testing::InProcessDevice device;
    TForm1 window;
};
