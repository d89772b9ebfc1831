// The grid of all entries while a load runs: it takes no input, and what the
// load brings shows in it at once, in a new undo history.

#include "device_on_com1.h"
#include "entry_grid_window.h"
#include "file_contents.h"
#include "in_process_device.h"
#include "memory_of_entries.h"
#include "window_controls.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

using kestrix::testing::InProcessDevice;

class GridTransferTest : public QObject {
    Q_OBJECT

private slots:
    void theGridIsBlockedDuringALoadAndShowsWhatItBrought() {
        QTemporaryDir folder;
        const QString memory = folder.filePath("memory.txt");
        QVERIFY(writeFile(memory, kestrix::testing::memoryOfEntries(3)));
        InProcessDevice device({"--memory", memory});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Tablebut"), Qt::LeftButton);
        kestrix::EntryGridWindow* grid = window.entryGrid();
        auto* view = control<QTableView>(*grid, "EntryTable");
        QApplication::setActiveWindow(grid);
        QVERIFY(QTest::qWaitForWindowActive(grid));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClicks(view, "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(window.document().table().capcode(0), std::string_view("9"));
        QSignalSpy finished(&window, &TForm1::transferFinished);
        device.holdLineAfterSending(kGreeting);

        QTest::mouseClick(control(window, "Loadbut"), Qt::LeftButton);
        QTRY_COMPARE(device.openLines(), 1);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(window.document().table().capcode(0), std::string_view("9"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.document().table().capcode(0), std::string_view("9"));

        device.release();
        QVERIFY(finished.wait(30000));
        const QModelIndex text = view->model()->index(2, 3);
        QCOMPARE(text.data().toString(), QStringLiteral("Twenty-five characters..."));
        QCOMPARE(view->model()->index(0, 2).data().toString(), QStringLiteral("1234567"));
        QVERIFY(!window.document().hasUnsavedChanges());
        // The load is one step: undone, the capcode typed before it is back.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.document().table().capcode(0), std::string_view("9"));
    }

private:
    // "READY" and CR: the load waits before its download command is answered.
    static constexpr std::size_t kGreeting = 6;

    PortsFolder ports_;
};

QTEST_MAIN(GridTransferTest)
#include "tst_grid_transfer.moc"
