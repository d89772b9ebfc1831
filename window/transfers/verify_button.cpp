// The Verify... button between Load Data and Send To Device.

#include "tform1.h"

#include "click_only_button.h"
#include "ui_tform1.h"

#include <QPushButton>

namespace {

// In the gap that separates Load Data and Send To Device: no control of the
// layout moves for it.
constexpr QRect kVerifyButtonGeometry{16, 284, 89, 25};

} // namespace

void TForm1::addVerifyButton() {
    QPushButton* button = kestrix::addClickOnlyButton(ui->centralwidget, tr("Verify..."),
                                                      "Verifybut", kVerifyButtonGeometry);
    button->setAccessibleDescription(
        tr("Reads the unit and lists where it differs from the window, which stays as it is."));
    connect(button, &QPushButton::clicked, this, guarded(&TForm1::VerifybutClick));
}
