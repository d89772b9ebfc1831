// Times the grid of all entries on a full table of 310 entries, offscreen:
// opening it with the Table... button, pasting 310 whole rows (every column
// of every entry) with Ctrl+V, and undoing that paste with Ctrl+Z, each up to
// the moment the events it posted (repaints included) have been handled.
// Every figure is the median of the runs, with the smallest and the largest.
//
//   build/bench/bench/grid_bench [--runs N]

#include "entry_grid_window.h"
#include "full_table.h"
#include "run_spread.h"
#include "window_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace kestrix;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kDefaultRuns = 9;

// The full table as a spreadsheet puts it on the clipboard: tab-separated.
QString fullTableAsRows() {
    const TransmitterTable table = bench::fullTable();
    QString text;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        text += QStringLiteral("%1\t%2\t%3\t%4\tFast\t0\t0\r\n")
                    .arg(index)
                    .arg(QString::fromLatin1(table.transmitterId(index)),
                         QString::fromLatin1(table.capcode(index)),
                         QString::fromLatin1(table.text(index)));
    return text;
}

template <typename Action> double millisecondsOf(Action&& action) {
    const auto start = Clock::now();
    action();
    QApplication::processEvents();
    return Milliseconds(Clock::now() - start).count();
}

struct RunTimes {
    double open = 0;
    double paste = 0;
    double undo = 0;
};

bool runOnce(const QString& rows, RunTimes& times) {
    TForm1 window;
    window.document().table() = bench::fullTable();
    if (!showActive(window))
        return false;
    times.open =
        millisecondsOf([&] { QTest::mouseClick(control(window, "Tablebut"), Qt::LeftButton); });
    EntryGridWindow* grid = window.entryGrid();
    auto* view = control<QTableView>(*grid, "EntryTable");
    QApplication::setActiveWindow(grid);
    if (!QTest::qWaitForWindowActive(grid))
        return false;
    window.document().table() = TransmitterTable();
    view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus();
    QApplication::clipboard()->setText(rows);
    times.paste = millisecondsOf([&] { QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); });
    const bool pasted = window.document().table().text(309) == bench::entryText(309);
    times.undo = millisecondsOf([&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); });
    const bool undone = window.document().table().text(309).empty();
    window.document().saved(); // closes without asking
    return pasted && undone;
}

void printRow(const char* name, const std::vector<double>& values) {
    const bench::Spread spread = bench::spreadOf(values);
    std::printf("%-28s %8.2f (%.2f..%.2f)\n", name, spread.median, spread.min, spread.max);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = bench::runsAsked(QApplication::arguments(), kDefaultRuns);
    const QString rows = fullTableAsRows();
    std::vector<double> opens;
    std::vector<double> pastes;
    std::vector<double> undos;
    for (int run = 0; run < runs; ++run) {
        RunTimes times;
        if (!runOnce(rows, times)) {
            std::fprintf(stderr, "run %d: the grid did not open, paste or undo as expected\n", run);
            return 1;
        }
        opens.push_back(times.open);
        pastes.push_back(times.paste);
        undos.push_back(times.undo);
    }
    std::printf("grid of %d entries, %d runs, milliseconds: median (min..max)\n",
                TransmitterTable::kEntryCount, runs);
    printRow("open the grid", opens);
    printRow("paste 310 rows", pastes);
    printRow("undo the paste", undos);
    return 0;
}
