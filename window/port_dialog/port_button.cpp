// The Port... button beside Com Port: it opens the dialog that binds the Com
// number to one of the ports present, or to a port server's address.

#include "tform1.h"

#include "click_only_button.h"
#include "number_text.h"
#include "port_bindings.h"
#include "port_dialog.h"
#include "ui_tform1.h"

#include <QPushButton>

#include <stdexcept>
#include <string>

namespace {

// Below Com Port's edit and up-down, in the free space above Fault in Hrs:
// no control of the layout moves for it.
constexpr QRect kPortButtonGeometry{69, 33, 61, 21};

} // namespace

void TForm1::addPortButton() {
    QPushButton* button = kestrix::addClickOnlyButton(ui->centralwidget, tr("Port..."), "Portbut",
                                                      kPortButtonGeometry);
    button->setAccessibleDescription(
        tr("Binds the Com Port number to one of the serial ports present, or to a "
           "port server's address."));
    connect(button, &QPushButton::clicked, this, guarded(&TForm1::PortbutClick));
}

void TForm1::PortbutClick() {
    const int number = kestrix::toIntStrict(ui->Comtxt->text().toStdString());
    if (number < kestrix::kFirstComNumber || number > kestrix::kLastComNumber)
        throw std::out_of_range("Com Port " + std::to_string(number) + " is not one of " +
                                std::to_string(kestrix::kFirstComNumber) + " to " +
                                std::to_string(kestrix::kLastComNumber));
    auto* dialog = new kestrix::PortDialog(number, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
