// The Port... button and its dialog, driven by mouse and keys as a user
// would, against a fake sysfs and /dev tree: the list of ports present, the
// binding that choosing one writes, and finding an adapter by unplugging it.

#include "fake_device_tree.h"
#include "file_contents.h"
#include "modal_box_catcher.h"
#include "port_bindings.h"
#include "port_dialog.h"
#include "pty_pair.h"
#include "scoped_environment.h"
#include "window_controls.h"
#include "window_in_language.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace fs = std::filesystem;
using kestrix::PortBinding;
using kestrix::PortDialog;
using kestrix::testing::FakeDeviceTree;
using kestrix::testing::ScopedEnvironment;

namespace {

const FakeDeviceTree::UsbAdapter kConverter = FakeDeviceTree::converter();

QStringList rowTexts(const QTreeWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(row)->text(column);
        rows << cells.join(" | ");
    }
    return rows;
}

QStringList headerTexts(const QTreeWidget* list) {
    QStringList titles;
    for (int column = 0; column < list->columnCount(); ++column)
        titles << list->headerItem()->text(column);
    return titles;
}

QPoint rowCentre(QTreeWidget* list, int row) {
    return list->visualItemRect(list->topLevelItem(row)).center();
}

// How a user chooses a port in the list.
enum class Choice { ClickAndEnter, ArrowsAndBindButton, DoubleClick, Escape };

} // namespace

Q_DECLARE_METATYPE(Choice)

class PortDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        const fs::path base = fs::canonical(folder_->path().toStdString());
        devices_ = std::make_unique<FakeDeviceTree>(base / "devices");
        devices_->addUart("ttyS0");
        devices_->addUsbAdapter(kConverter);
        root_ =
            std::make_unique<ScopedEnvironment>("KESTRIX_DEVICE_ROOT", devices_->root().c_str());
        config_ = std::make_unique<ScopedEnvironment>(
            "XDG_CONFIG_HOME",
            QFile::encodeName(QString::fromStdString((base / "config").string())));
    }
    void cleanup() {
        config_.reset();
        root_.reset();
        devices_.reset();
        folder_.reset();
    }

    void choosingAPortBindsTheComNumber_data() {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("binding"); // "" for none, else usb:... or a path in the tree
        QTest::addRow("adapter: click, Enter: its identity")
            << Choice::ClickAndEnter << 1 << "usb:0403:6001:A12";
        QTest::addRow("built-in port: arrow keys, bind button: its path")
            << Choice::ArrowsAndBindButton << 0 << "dev/ttyS0";
        QTest::addRow("adapter: double click") << Choice::DoubleClick << 1 << "usb:0403:6001:A12";
        QTest::addRow("Esc binds nothing") << Choice::Escape << 1 << "";
    }
    void choosingAPortBindsTheComNumber() {
        QFETCH(Choice, choice);
        QFETCH(int, row);
        QFETCH(QString, binding);
        kestrix::bindPort(5, *kestrix::parseUsbIdentity("usb:0403:6001:A12"));
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        PortDialog* dialog = openDialog(window, "3");
        QVERIFY(dialog);
        auto* list = control<QTreeWidget>(*dialog, "PortList");
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Port for Com Port 3"));
        const QString root = QString::fromStdString(devices_->root().string());
        QCOMPARE(headerTexts(list), (QStringList{"Port", "What it is", "Path to use", "Com Port"}));
        QCOMPARE(rowTexts(list),
                 (QStringList{"ttyS0 | built-in serial port | " + root + "/dev/ttyS0 | ",
                              "ttyUSB0 | FTDI FT232R USB UART, usb:0403:6001:A12 | " + root +
                                  "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0 | "
                                  "5"}));

        switch (choice) {
        case Choice::ClickAndEnter:
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
            QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), row);
            QTest::keyClick(list, Qt::Key_Return);
            break;
        case Choice::ArrowsAndBindButton:
            QTest::keyClick(list, Qt::Key_End);
            for (int step = list->topLevelItemCount() - 1; step > row; --step)
                QTest::keyClick(list, Qt::Key_Up);
            QTest::mouseClick(control<QPushButton>(*dialog, "Bindbut"), Qt::LeftButton);
            break;
        case Choice::DoubleClick:
            // A user's double click: a click, then the second press that the
            // system reports as the double click.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
            break;
        case Choice::Escape:
            QTest::keyClick(list, Qt::Key_Escape);
            break;
        }
        QTRY_VERIFY(!window.findChild<PortDialog*>());
        QCOMPARE(bound(3), binding);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Unplug and replug: the guide follows, and the port that came back under
    // a new name is selected for Enter to bind.
    void findMyAdapter() {
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        PortDialog* dialog = openDialog(window, "2");
        QVERIFY(dialog);
        auto* list = control<QTreeWidget>(*dialog, "PortList");
        auto* guide = control<QLabel>(*dialog, "Guide");
        QVERIFY(!control(*dialog, "BindingList")->isVisible());
        QCOMPARE(control<QLabel>(*dialog, "BindingsHeading")->text(),
                 QStringLiteral("No Com Port number is bound: Com Port N opens /dev/ttyS<N-1>."));
        QTest::mouseClick(control<QPushButton>(*dialog, "Findbut"), Qt::LeftButton);
        QCOMPARE(guide->text(), QStringLiteral("Unplug the adapter now, then plug it in again."));

        devices_->unplug("ttyUSB0");
        QTRY_COMPARE(guide->text(),
                     QStringLiteral("ttyUSB0 went away. Now plug the adapter in again."));
        QCOMPARE(list->topLevelItemCount(), 1);

        FakeDeviceTree::UsbAdapter replugged = kConverter;
        replugged.name = "ttyUSB1";
        devices_->addUsbAdapter(replugged);
        QTRY_COMPARE(guide->text(),
                     QStringLiteral("Your adapter is ttyUSB1: FTDI FT232R USB UART, "
                                    "usb:0403:6001:A12. Press Enter to bind Com Port 2 to it."));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("ttyUSB1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!window.findChild<PortDialog*>());
        QCOMPARE(bound(2), QStringLiteral("usb:0403:6001:A12"));
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Every Com number that is bound shows below the ports with what it leads
    // to now, as kestrix-cli ports lists it, in the window's language: also a
    // pseudo-terminal, a network address and a link made by hand in the ports
    // folder, none of which is a port in the list above.
    void everyBindingShowsWithWhatItLeadsTo_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("patterns"); // missing, no device, unplugged, found
        QTest::addRow("English") << "en" << QStringList{"Com Port", "Bound to"}
                                 << QStringList{"%1 (missing)", "%1 (no character device)",
                                                "%1, not plugged in now", "%1, now %2"};
        QTest::addRow("German") << "de" << QStringList{"COM-Port", "Gebunden an"}
                                << QStringList{"%1 (fehlt)", "%1 (kein Zeichengerät)",
                                               "%1, derzeit nicht eingesteckt", "%1, derzeit %2"};
        QTest::addRow("French") << "fr" << QStringList{"Port COM", "Lié à"}
                                << QStringList{
                                       "%1 (absent)", "%1 (pas un périphérique en mode caractère)",
                                       "%1, non branché pour l'instant", "%1, actuellement %2"};
    }
    void everyBindingShowsWithWhatItLeadsTo() {
        QFETCH(QString, language);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, patterns);
        const kestrix::testing::PtyPair terminal;
        QVERIFY(terminal.isOpen());
        const fs::path base = fs::canonical(folder_->path().toStdString());
        QVERIFY(writeFile(QString::fromStdString((base / "plain-file").string()), "x"));
        kestrix::bindPort(1, fs::path(terminal.path()));
        kestrix::bindPort(2, fs::path("rfc2217://[::1]:4001"));
        kestrix::bindPort(3, base / "ttyUSB7");
        kestrix::bindPort(4, base / "plain-file");
        kestrix::bindPort(5, *kestrix::parseUsbIdentity("usb:0403:6001:A12"));
        kestrix::bindPort(6, *kestrix::parseUsbIdentity("usb:1a86:7523"));
        fs::create_symlink(terminal.path(), portsFolder() / "com7");
        const WindowInLanguage inLanguage(language);
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        PortDialog* dialog = openDialog(window, "3");
        QVERIFY(dialog);
        auto* bindings = control<QTreeWidget>(*dialog, "BindingList");
        QVERIFY(bindings->isVisible());
        QCOMPARE(headerTexts(bindings), titles);
        const QString pty = QString::fromStdString(terminal.path());
        const QString folder = QString::fromStdString(base.string());
        const QString byId = QString::fromStdString(devices_->root().string()) +
                             "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0";
        QCOMPARE(rowTexts(bindings),
                 (QStringList{"1 | " + pty, "2 | rfc2217://[::1]:4001",
                              "3 | " + patterns[0].arg(folder + "/ttyUSB7"),
                              "4 | " + patterns[1].arg(folder + "/plain-file"),
                              "5 | " + patterns[3].arg("usb:0403:6001:A12", byId),
                              "6 | " + patterns[2].arg("usb:1a86:7523"), "7 | " + pty}));
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Port... reads the Com Port box as the transfers do: a number that is no
    // Com Port opens nothing and says why.
    void comPortThatIsNoNumberOpensNothing() {
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        QVERIFY(!openDialog(window, "0"));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QStringLiteral("Com Port 0 is not one of 1 to 16."));
    }

    // A hand-edited line that names no binding, or binds a number an earlier
    // line binds, is a warning in the dialog, with its line number, and stays
    // in the file when a port is chosen.
    void handEditedLinesShowAsWarnings() {
        const fs::path bindings = portsFolder() / "bindings";
        fs::create_directories(bindings.parent_path());
        QVERIFY(writeFile(QString::fromStdString(bindings.string()),
                          "free text\ncom99 path /x\ncom5 path /y\ncom5 path /z\n"));
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        PortDialog* dialog = openDialog(window, "3");
        QVERIFY(dialog);
        auto* warnings = control<QLabel>(*dialog, "BindingsWarnings");
        QVERIFY(warnings->isVisible());
        const QString file = QString::fromStdString(bindings.string());
        QCOMPARE(warnings->text(),
                 "Warning: " + file +
                     ": line 1 (\"free text\") is not read, and kept as it is: it does not "
                     "begin with comN, a Com number\n"
                     "Warning: " +
                     file +
                     ": line 2 (\"com99 path /x\") is not read, and kept as it is: \"com99\" is "
                     "no Com number from 1 to 16\n"
                     "Warning: " +
                     file +
                     ": line 4 (\"com5 path /z\") is not read, and kept as it is: Com 5 is bound "
                     "on an earlier line");

        QTest::keyClick(control<QTreeWidget>(*dialog, "PortList"), Qt::Key_Return);
        QTRY_VERIFY(!window.findChild<PortDialog*>());
        QCOMPARE(bound(3), QStringLiteral("dev/ttyS0"));
        QVERIFY(readFile(QString::fromStdString(bindings.string()))
                    .endsWith("free text\ncom99 path /x\ncom5 path /z\n"));
        QVERIFY(boxes.boxes().isEmpty());
    }

    // A bindings file that cannot be read says so, in Port... and in Load
    // Data alike: no Com number falls back to the port it opens unbound.
    void unreadableBindingsFileSaysSo_data() {
        QTest::addColumn<QString>("button");
        QTest::addRow("Port...") << "Portbut";
        QTest::addRow("Load Data") << "Loadbut";
    }
    void unreadableBindingsFileSaysSo() {
        QFETCH(QString, button);
        const fs::path bindings = portsFolder() / "bindings";
        fs::create_directories(bindings); // a folder where the file would be
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        typeComPort(window, "3");
        QTest::mouseClick(control<QPushButton>(window, qPrintable(button)), Qt::LeftButton);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text,
                 "cannot read " + QString::fromStdString(bindings.string()) + ": Is a directory.");
        QVERIFY(!window.findChild<PortDialog*>());
    }

    // A port server's address typed into its field: Enter there binds the
    // address, not the port selected in the list; one that is no URL is
    // refused with what is wrong with it, and the dialog stays open.
    void bindingAPortServerAddress() {
        ModalBoxCatcher boxes;
        TForm1 window;
        QVERIFY(showActive(window));
        PortDialog* dialog = openDialog(window, "4");
        QVERIFY(dialog);
        auto* address = control<QLineEdit>(*dialog, "NetworkAddress");
        auto* problem = control<QLabel>(*dialog, "AddressProblem");
        QVERIFY(!problem->isVisible());
        address->setFocus();
        QTest::keyClicks(address, "rfc2217://portserver:0");
        QTest::keyClick(address, Qt::Key_Return);
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(),
                 QStringLiteral("The address has the port 0, not one from 1 to 65535."));
        QCOMPARE(window.findChild<PortDialog*>(), dialog);
        QVERIFY(!kestrix::portBinding(4));

        address->clear();
        QTest::keyClicks(address, "rfc2217://[::1]:4001");
        QTest::keyClick(address, Qt::Key_Return);
        QTRY_VERIFY(!window.findChild<PortDialog*>());
        const std::optional<PortBinding> binding = kestrix::portBinding(4);
        QVERIFY(binding && std::holds_alternative<fs::path>(*binding));
        QCOMPARE(std::get<fs::path>(*binding).string(), std::string("rfc2217://[::1]:4001"));
        QVERIFY(boxes.boxes().isEmpty());
    }

private:
    fs::path portsFolder() const {
        return fs::canonical(folder_->path().toStdString()) / "config/kestrix/ports";
    }

    static void typeComPort(TForm1& window, const QString& comPort) {
        auto* edit = control<QLineEdit>(window, "Comtxt");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, comPort);
    }

    // Types the Com Port number and clicks Port...; the dialog, once shown.
    PortDialog* openDialog(TForm1& window, const QString& comPort) {
        typeComPort(window, comPort);
        QTest::mouseClick(control<QPushButton>(window, "Portbut"), Qt::LeftButton);
        auto* dialog = window.findChild<PortDialog*>();
        if (!dialog || !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
    }

    // What number is bound to, as the test rows write it.
    QString bound(int number) const {
        const std::optional<PortBinding> binding = kestrix::portBinding(number);
        if (!binding)
            return {};
        if (const auto* identity = std::get_if<kestrix::UsbIdentity>(&*binding))
            return QString::fromStdString(kestrix::identityText(*identity));
        return QString::fromStdString(
            std::get<fs::path>(*binding).lexically_relative(devices_->root()).string());
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakeDeviceTree> devices_;
    std::unique_ptr<ScopedEnvironment> root_;
    std::unique_ptr<ScopedEnvironment> config_;
};

QTEST_MAIN(PortDialogTest)
#include "tst_port_dialog.moc"
