#pragma once

#include "image_differences.h"

#include <vector>

class QWidget;

namespace kestrix {

// Shows, modally, the fields in which the device differs from the window: a
// heading with the number of differing entries (each setting counts as one), a
// read-only table "DifferencesTable" of index, field, window value and device
// value (a setting's index left empty) and a Close button. The heading is the
// label "DifferencesHeading". With no differences a plain message box says in
// one line that the device matches the window.
void showDeviceDifferences(QWidget* parent, const std::vector<FieldDifference>& differences);

} // namespace kestrix
