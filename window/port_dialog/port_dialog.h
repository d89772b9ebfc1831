#pragma once

#include "adapter_search.h"
#include "port_bindings.h"
#include "port_discovery.h"

#include <QDialog>
#include <QTimer>

#include <map>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kestrix {

class LiveAnnouncement;

// Chooses the port behind one Com number. It lists the serial ports present
// with what each is, the path to open it by and the Com numbers that open
// it, and below them every Com number that is bound with what it is bound to
// and leads to now, whether one of those ports or not; choosing a port (the bind button, which
// Enter presses, or a double click) binds the Com number to it, by identity for a USB adapter and
// by path otherwise, and closes the dialog. "Find my adapter" watches the ports while the user
// unplugs the adapter and plugs it in again, then selects the port that came.
// A port server's port is bound by its address instead: rfc2217://HOST:PORT
// or socket://HOST:PORT typed into the address field, bound with its own
// button (or Enter in the field); an address that is no valid URL is refused
// with what is wrong with it, and the dialog stays open.
// Each line of the bindings file that names no binding is shown as a warning
// above the list; a bindings file that cannot be read keeps the dialog from
// opening (BindingError).
class PortDialog : public QDialog {
    Q_OBJECT

public:
    PortDialog(int comNumber, QWidget* parent);

    // How often the search looks at the ports: a replug shows within a moment.
    static constexpr int kSearchInterval = 250;

protected:
    // Enter in the address field binds the address, not the selected port.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPorts();
    void showBindings();
    void showGuide(const QString& text);
    void bindChosenPort();
    void bindAddress();
    void startSearch();
    void lookForAdapter();
    void selectPort(const DetectedPort& port);
    const DetectedPort* chosenPort() const;

    int comNumber_;
    std::vector<DetectedPort> ports_;
    std::map<int, PortBinding> bindings_;
    QLabel* guide_ = nullptr;
    LiveAnnouncement* guideAnnouncement_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* bindingsHeading_ = nullptr;
    QTreeWidget* bindingList_ = nullptr;
    QPushButton* bindButton_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* addressProblem_ = nullptr;
    QTimer searchTimer_;
    std::optional<AdapterSearch> search_;
};

} // namespace kestrix
