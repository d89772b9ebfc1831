#pragma once

#include "image_differences.h"

#include <vector>

class QString;
class QTableWidget;
class QWidget;

namespace kestrix {

// Shows, modally, the fields in which the device differs from the window: a
// heading with the number of differing entries (each setting counts as one), a
// read-only table "DifferencesTable" of index, field, window value and device
// value (a setting's index left empty) and a Close button. The heading is the
// label "DifferencesHeading". With no differences a plain message box says in
// one line that the device matches the window.
void showDeviceDifferences(QWidget* parent, const std::vector<FieldDifference>& differences);

// The read-only table of such a list, for the compare of two images too: the
// columns Index, Field and the two sides' titles, rows selected whole, none
// yet. showDifferencesIn fills it, one row per difference in order.
QTableWidget* makeDifferencesTable(const QString& firstTitle, const QString& secondTitle,
                                   QWidget* parent);
void showDifferencesIn(QTableWidget* table, const std::vector<FieldDifference>& differences);

// "1 entry", "3 entries": a count of differing entries in the window's language.
QString countedEntries(int count);

} // namespace kestrix
