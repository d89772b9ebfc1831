// The Verify... button between Load Data and Send To Device.

#include "window_transfers.h"

#include "click_only_button.h"
#include "error_box.h"

#include <QPushButton>

namespace kestrix {
namespace {

// In the gap that separates Load Data and Send To Device: no control of the
// layout moves for it.
constexpr QRect kVerifyButtonGeometry{16, 284, 89, 25};

} // namespace

void WindowTransfers::addVerifyButton(QWidget* centralWidget) {
    QPushButton* button =
        addClickOnlyButton(centralWidget, tr("Verify..."), "Verifybut", kVerifyButtonGeometry);
    button->setAccessibleDescription(
        tr("Reads the unit and lists where it differs from the window, which stays as it is."));
    connect(button, &QPushButton::clicked, this,
            [this] { runGuarded(window_, [this] { verify(); }); });
}

} // namespace kestrix
