#pragma once

class QLineEdit;
class QWidget;

namespace kestrix {

// Adds the Port... button beside Com Port to the window's central widget: it
// opens the dialog that binds the Com number in comPort to one of the ports
// present, or to a port server's address.
void addPortButton(QWidget* centralWidget, const QLineEdit* comPort);

} // namespace kestrix
