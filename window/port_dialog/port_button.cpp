/*
 * Puts the button for binding a Com Port number on the window and opens the dialog behind it. A
 * click reads the number from the edit at that moment, checks its range and only then makes the
 * dialog; an exception on the way ends in runGuarded.
 */
#include "port_button.h"

#include "click_only_button.h"
#include "error_box.h"
#include "number_text.h"
#include "port_bindings.h"
#include "port_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>
#include <string>

namespace kestrix {
namespace {

// Below Com Port's edit and up-down, in the free space above Fault in Hrs:
// no control of the layout moves for it.
constexpr QRect kPortButtonGeometry{69, 33, 61, 21};

void openPortDialog(const QLineEdit* comPort, QWidget* window) {
    const int number = toIntStrict(comPort->text().toStdString());
    if (number < kFirstComNumber || number > kLastComNumber)
        throw std::out_of_range("Com Port " + std::to_string(number) + " is not one of " +
                                std::to_string(kFirstComNumber) + " to " +
                                std::to_string(kLastComNumber));
    // open() returns at once, so the dialog must live on the heap; it deletes itself when closed.
    auto* dialog = new PortDialog(number, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace

void addPortButton(QWidget* centralWidget, const QLineEdit* comPort) {
    QPushButton* button = addClickOnlyButton(centralWidget, PortDialog::tr("Port..."), "Portbut",
                                             kPortButtonGeometry);
    button->setAccessibleDescription(
        PortDialog::tr("Binds the Com Port number to one of the serial ports present, or to a "
                       "port server's address."));
    // The edit is captured as a pointer and must live as long as the button can be clicked.
    QObject::connect(button, &QPushButton::clicked, button, [button, comPort] {
        QWidget* window = button->window();
        runGuarded(window, [&] { openPortDialog(comPort, window); });
    });
}

} // namespace kestrix
