// The message for a port that would not open: the system's code and text on
// the first line, the port tried on the second, then advice that fits the
// kind of error and the platform.

#include "open_failure_text.h"

#include <QStringList>
#include <QTest>

using kestrix::Platform;
using kestrix::PortError;
using kestrix::PortErrorKind;

// Checks the complete text that openFailureText builds from an error and a platform, without
// opening a port. Qt Test runs wording once for each row that wording_data adds; a row pairs a
// hand-made PortError with a platform and the lines expected. The platform is an argument, so the
// Windows wording is checked on whichever system runs the test. The metatype declarations let the
// data table store these two types in its columns.
Q_DECLARE_METATYPE(PortError)
Q_DECLARE_METATYPE(Platform)

class OpenFailureTextTest : public QObject {
    Q_OBJECT

private slots:
    void wording_data() {
        QTest::addColumn<PortError>("error");
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QStringList>("lines");

        // This text ends in a line feed, the one in denied in a full stop, and the one in
        // windowsDenied in a full stop, blanks and CR LF. The expected first lines have none of
        // these endings, so the rows also check that they are trimmed.
        const PortError missing{PortErrorKind::NotFound, 2, "No such file or directory\n",
                                "/dev/ttyUSB0"};
        const PortError busy{PortErrorKind::Busy, 16, "Device or resource busy", "/dev/ttyUSB0"};
        const PortError denied{PortErrorKind::NoPermission, 13, "Permission denied.",
                               "/dev/ttyUSB0"};
        const PortError windowsDenied{PortErrorKind::NoPermission, 5, "Access is denied.  \r\n",
                                      "\\\\.\\COM3"};
        // Shares code 5 with windowsDenied but not its kind or platform, and expects no advice:
        // advice picked by the number alone would fail one of the two rows.
        const PortError other{PortErrorKind::Other, 5, "Input/output error", "/dev/ttyS0"};

        QTest::addRow("not found, Linux")
            << missing << Platform::Linux
            << QStringList{"Cannot open serial port: Error 2 No such file or directory",
                           "Port: /dev/ttyUSB0",
                           "No port by that name: check that the adapter is plugged in and "
                           "that the Com Port number is the adapter's."};
        QTest::addRow("busy, Linux")
            << busy << Platform::Linux
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "Another program holds the port: close it (a terminal program, or "
                           "another Kestrix) and try again."};
        // The error is the one of the row above, so the longer list of culprits can come only from
        // the platform.
        QTest::addRow("busy, Windows names the usual culprits")
            << busy << Platform::Windows
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "Another program holds the port: close it (another terminal program, "
                           "a modem manager, or another Kestrix) and try again."};
        QTest::addRow("no permission, Linux: the dialout group")
            << denied << Platform::Linux
            << QStringList{"Cannot open serial port: Error 13 Permission denied",
                           "Port: /dev/ttyUSB0",
                           "Your user may not use this port: add it to the port's group "
                           "(usually dialout) with \"sudo usermod -aG dialout $USER\", then log "
                           "out and in again."};
        QTest::addRow("no permission, Windows: no dialout sentence")
            << windowsDenied << Platform::Windows
            << QStringList{"Cannot open serial port: Error 5 Access is denied", "Port: \\\\.\\COM3",
                           "Windows refused access to the port: it may be held by another "
                           "program, or the adapter's driver may need to be reinstalled."};
        // Exactly two lines: a blank line or a line feed at the end of the message would add an
        // empty item to the split list and fail the row.
        QTest::addRow("other errors get no advice")
            << other << Platform::Linux
            << QStringList{"Cannot open serial port: Error 5 Input/output error",
                           "Port: /dev/ttyS0"};
    }

    void wording() {
        QFETCH(PortError, error);
        QFETCH(Platform, platform);
        QFETCH(QStringList, lines);
        QCOMPARE(QString::fromStdString(kestrix::openFailureText(error, platform)).split('\n'),
                 lines);
    }
};

QTEST_GUILESS_MAIN(OpenFailureTextTest)
#include "tst_open_failure_text.moc"
