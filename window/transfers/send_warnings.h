#pragma once

#include "upload_records.h"

#include <vector>

class QWidget;

namespace kestrix {

// Asks before a send that carries values as something other than they read,
// listing each as kestrix-cli warns of it, with Send and Cancel (Cancel is
// the default). True when the send may go ahead: nothing to tell, or Send.
bool confirmWireChanges(QWidget* parent, const std::vector<WireChange>& changes);

} // namespace kestrix
