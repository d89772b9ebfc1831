#pragma once

#include "simulated_device.h"
#include "tform1.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The ports folder of these tests: XDG_CONFIG_HOME points into a private
// folder for the whole test program, so that port 1 is the simulator. The
// backups and traces of the window's transfers go there too, never into the
// user's own folders.
class PortsFolder {
public:
    PortsFolder() {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (config_.path() + "/data").toUtf8());
        qputenv("XDG_STATE_HOME", (config_.path() + "/state").toUtf8());
        QDir().mkpath(path());
    }
    QString path() const { return config_.path() + "/kestrix/ports"; }
    QString port(int number) const { return path() + "/com" + QString::number(number); }

private:
    QTemporaryDir config_;
};

// kestrix-sim standing as port 1 of the ports folder, with extra options.
inline std::unique_ptr<kestrix::testing::SimulatedDevice> deviceOnCom1(const PortsFolder& ports,
                                                                       QStringList options = {}) {
    options << "--link" << ports.port(1);
    return std::make_unique<kestrix::testing::SimulatedDevice>(options);
}

// Clicks a transfer button and waits until the transfer has ended.
inline bool runTransfer(TForm1& window, const char* buttonName) {
    QSignalSpy finished(&window, &TForm1::transferFinished);
    QTest::mouseClick(window.findChild<QWidget*>(QLatin1String(buttonName)), Qt::LeftButton);
    return !finished.isEmpty() || finished.wait(60000);
}

inline QStatusBar* statusBar(const TForm1& window) {
    return window.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
}

inline QString statusText(const TForm1& window) {
    return statusBar(window)->currentMessage();
}

// Every status text the window shows, in order, from now on.
class StatusTexts {
public:
    explicit StatusTexts(const TForm1& window)
        : spy_(statusBar(window), &QStatusBar::messageChanged) {}
    QStringList texts() const {
        QStringList shown;
        for (const QList<QVariant>& signal : spy_)
            shown << signal.at(0).toString();
        return shown;
    }

private:
    QSignalSpy spy_;
};

// How many descriptors of this process are open on the device at devicePath:
// after a transfer, none.
inline int descriptorsOpenOn(const QString& devicePath) {
    int count = 0;
    const QDir descriptors("/proc/self/fd");
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::AllEntries | QDir::System))
        count += descriptor.symLinkTarget() == devicePath ? 1 : 0;
    return count;
}
