// What a screen reader finds in the window and its dialogs, read through
// QAccessible as assistive technology reads it: every control's name, role
// and description, the numbers of the up-downs, the status texts announced as
// they change, and the keys that reach the buttons Tab passes by.

#include "device_on_com1.h"
#include "differences_dialog.h"
#include "error_box.h"
#include "fake_device_tree.h"
#include "in_process_device.h"
#include "input_blocker.h"
#include "live_announcement.h"
#include "memory_file_in_folder.h"
#include "modal_box_catcher.h"
#include "port_dialog.h"
#include "scoped_environment.h"
#include "send_warnings.h"
#include "verdict_catcher.h"
#include "window_controls.h"
#include "window_on_device.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <functional>

using kestrix::testing::InProcessDevice;
using kestrix::testing::writeMemoryFile;

namespace {

using Role = QAccessible::Role;
// Opens one of the message boxes, owned by its argument.
using BoxOpener = std::function<void(QWidget*)>;

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    if (!found)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return found;
}

QString nameOf(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

QString descriptionOf(QObject* object) {
    return accessible(object)->text(QAccessible::Description);
}

// One notification that assistive technology was told shows.
struct Announcement {
    QString object;
    QString text;
    QString description;
    Role parentRole = QAccessible::NoRole;
};

// Every notification shown while it exists: it takes the place of the
// platform's bridge, which is where Qt hands each accessibility event.
class Announcements {
public:
    Announcements() {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&record);
    }
    ~Announcements() {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    QStringList textsOf(const QString& object) const {
        QStringList texts;
        for (const Announcement& announcement : shown_)
            if (announcement.object == object)
                texts << announcement.text;
        return texts;
    }
    const QList<Announcement>& all() const { return shown_; }
    // The text of the latest notification; empty before the first.
    QString latest() const { return shown_.isEmpty() ? QString() : shown_.last().text; }

private:
    static void record(QAccessibleEvent* event) {
        if (!current_ || event->type() != QAccessible::ObjectShow)
            return;
        QAccessibleInterface* shown = event->accessibleInterface();
        if (!shown || shown->role() != QAccessible::Notification)
            return;
        QAccessibleInterface* parent = shown->parent();
        current_->shown_.append({event->object()->objectName(), shown->text(QAccessible::Name),
                                 shown->text(QAccessible::Description),
                                 parent ? parent->role() : QAccessible::NoRole});
    }

    static inline Announcements* current_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QList<Announcement> shown_;
};

// The controls a user works with, as opposed to labels and the frames and
// groups that hold them; the up-downs' own edits, which never show, are none.
bool isControl(const QWidget* widget) {
    if (widget->objectName() == "qt_spinbox_lineedit")
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

// Runs inspect on the modal window that opens next, then closes it.
void inspectNextModal(const std::function<void(QWidget*)>& inspect) {
    QTimer::singleShot(0, qApp, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QVERIFY(QTest::qWaitForWindowActive(modal));
        inspect(modal);
        modal->close();
    });
}

// The memory of kestrix-sim with eight entries that a send writes, 0 to 7.
QByteArray eightEntries() {
    QByteArray memory = "fault 0\n";
    for (int index = 0; index < 8; ++index)
        memory += "entry " + QByteArray::number(index) + " 4 0001234 000000100 \"Room\"\n";
    return memory;
}

// The text of the label that names the widget; empty when none does.
QString labelOf(QObject* widget) {
    for (const auto& [related, relation] : accessible(widget)->relations(QAccessible::Label))
        if (related->role() == QAccessible::StaticText)
            return related->text(QAccessible::Name);
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(BoxOpener)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Qt hands on its accessibility events only while assistive technology
    // listens; here the test takes its place, as a screen reader switches it on.
    void initTestCase() {
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    // The name a screen reader speaks for each control, from its label where
    // it has one, and its role.
    void windowControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("label"); // empty: no label names it
        const Role edit = QAccessible::EditableText;
        const Role button = QAccessible::Button;
        const Role upDown = QAccessible::SpinBox;
        QTest::addRow("Comtxt") << "Com Port" << edit << QString("Com Port");
        QTest::addRow("Comupdn") << "Com Port up-down" << upDown << QString();
        QTest::addRow("Portbut") << "Port..." << button << QString();
        QTest::addRow("FltTxt") << "Fault in  Hrs" << edit << QString("Fault in  Hrs");
        QTest::addRow("FltUD") << "Fault in Hrs up-down" << upDown << QString();
        QTest::addRow("Helpbut") << "Help" << button << QString();
        QTest::addRow("OpenTablebut") << "Open Table..." << button << QString();
        QTest::addRow("SaveTablebut") << "Save Table..." << button << QString();
        QTest::addRow("Loadbut") << "Load Data" << button << QString();
        QTest::addRow("Verifybut") << "Verify..." << button << QString();
        QTest::addRow("Tablebut") << "Table..." << button << QString();
        QTest::addRow("Sendbut") << "Send To Device" << button << QString();
        QTest::addRow("Exitbut") << "Exit" << button << QString();
        QTest::addRow("VersCk") << "Kestrix version 2.4 & up" << QAccessible::CheckBox << QString();
        QTest::addRow("Panel1") << "Transmitter entry" << QAccessible::Grouping << QString();
        QTest::addRow("DisableCk") << "Disable this ID" << QAccessible::CheckBox << QString();
        QTest::addRow("IDtxt") << "Transmitter Index" << edit << QString("Transmitter Index");
        QTest::addRow("IDupdn") << "Transmitter Index up-down" << upDown << QString();
        QTest::addRow("XmitIDtxt") << "Transmitter ID" << edit << QString("Transmitter ID");
        QTest::addRow("Captxt") << "Pager Capcode" << edit << QString("Pager Capcode");
        QTest::addRow("Msgtxt") << "Text for Pager / Display" << edit
                                << QString("Text for Pager / Display");
        QTest::addRow("PendCk") << "Pendant Transmitter" << QAccessible::CheckBox << QString();
        QTest::addRow("Rategrp") << "Pulsing rate for the audio alert for this ID"
                                 << QAccessible::Grouping << QString();
        QTest::addRow("SlowRate") << "Slow Rate" << QAccessible::RadioButton << QString();
        QTest::addRow("MediumRate") << "Medium Rate" << QAccessible::RadioButton << QString();
        QTest::addRow("FastRate") << "Fast Rate" << QAccessible::RadioButton << QString();
        QTest::addRow("GroupBox1")
            << "Pager Escalation Capcodes" << QAccessible::Grouping << QString();
        QTest::addRow("Lev1Txt") << "Pager Escalation Capcode Level 1" << edit
                                 << QString("Level 1");
        QTest::addRow("Lev2Txt") << "Pager Escalation Capcode Level 2" << edit
                                 << QString("Level 2");
        QTest::addRow("StatusBar1") << "" << QAccessible::StatusBar << QString();
        QTest::addRow("SizeGrip") << "Resize window" << QAccessible::Grip << QString();
    }
    void windowControls() {
        QFETCH(QString, name);
        QFETCH(Role, role);
        QFETCH(QString, label);
        TForm1 window;
        QObject* widget = control(window, QTest::currentDataTag());
        QCOMPARE(nameOf(widget), name);
        QCOMPARE(accessible(widget)->role(), role);
        QVERIFY(!descriptionOf(widget).isEmpty());
        QCOMPARE(labelOf(widget), label);
    }

    // Every control, those added to the layout included, has a name of its
    // own and says what it does.
    void everyControlIsNamedApartAndDescribed() {
        TForm1 window;
        QMap<QString, QString> controlOfName;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!isControl(widget))
                continue;
            const QString name = nameOf(widget);
            QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
            QVERIFY2(!descriptionOf(widget).isEmpty(), qPrintable(widget->objectName()));
            QVERIFY2(!controlOfName.contains(name),
                     qPrintable(name + " names " + widget->objectName() + " and " +
                                controlOfName.value(name)));
            controlOfName.insert(name, widget->objectName());
        }
    }

    // An up-down's number is its value: read from its edit, and set into it.
    void upDownsExposeTheirNumber() {
        TForm1 window;
        auto* edit = control<QLineEdit>(window, "FltTxt");
        QAccessibleValueInterface* value = accessible(control(window, "FltUD"))->valueInterface();
        QVERIFY(value);
        edit->setText("12");
        QCOMPARE(value->currentValue().toInt(), 12);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 30);
        value->setCurrentValue(31);
        QCOMPARE(edit->text(), QStringLiteral("30"));
    }

    // A send that the device refuses at index 7, end to end: the refusal
    // reaches a screen reader as a notification in the status bar, with the
    // event in more words, and the status bar itself is named with it.
    void statusTextsAreAnnounced() {
        QTemporaryDir folder;
        WindowOnDevice rig(
            {"--memory", writeMemoryFile(folder, eightEntries()), "--nak-index", "7"});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        const ModalBoxCatcher boxes;
        QVERIFY(runTransfer(window, "Loadbut"));
        const StatusTexts statusTexts(window);
        const Announcements announcements;

        QVERIFY(runTransfer(window, "Sendbut"));

        const QString refusal = QStringLiteral("Error processing id 007");
        QCOMPARE(statusText(window), refusal);
        QTRY_COMPARE(announcements.latest(), refusal);
        QCOMPARE(nameOf(statusBar(window)), refusal);
        const Announcement& last = announcements.all().last();
        QCOMPARE(last.object, QStringLiteral("StatusAnnouncement"));
        QCOMPARE(last.parentRole, QAccessible::StatusBar);
        QVERIFY2(last.description.contains("index 7"), qPrintable(last.description));
        // The count of records is not read out record by record.
        QVERIFY(announcements.all().size() < statusTexts.texts().size());
    }

    // The first message at once, then only the latest once a second is over.
    void announcementsKeepTheirPace() {
        QWidget owner;
        auto* announcement = new kestrix::LiveAnnouncement(&owner);
        announcement->setObjectName("Announcement");
        const Announcements announcements;

        announcement->announce("Trying to connect to device ");
        announcement->announce("");
        announcement->announce("Connected to Device ");
        announcement->announce("Processed ID 0");
        QCOMPARE(announcements.textsOf("Announcement"),
                 QStringList{"Trying to connect to device "});
        QTest::qWait(kestrix::LiveAnnouncement::kMinimumGap / 2);
        QCOMPARE(announcements.textsOf("Announcement").size(), 1);
        QTRY_COMPARE(announcements.textsOf("Announcement"),
                     (QStringList{"Trying to connect to device ", "Processed ID 0"}));
        QTest::qWait(kestrix::LiveAnnouncement::kMinimumGap * 3 / 2);
        QCOMPARE(announcements.textsOf("Announcement").size(), 2);
    }

    // The buttons that Tab passes by answer their keys from an edit, and the
    // focus stays where it was.
    void shortcutsPressTheButtonsTabPassesBy_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addRow("Open Table...") << "OpenTablebut" << QKeySequence("Ctrl+O");
        QTest::addRow("Save Table...") << "SaveTablebut" << QKeySequence("Ctrl+S");
        QTest::addRow("Port...") << "Portbut" << QKeySequence("Ctrl+P");
        QTest::addRow("Verify...") << "Verifybut" << QKeySequence("Ctrl+R");
        QTest::addRow("Table...") << "Tablebut" << QKeySequence("Ctrl+T");
    }
    void shortcutsPressTheButtonsTabPassesBy() {
        QFETCH(QString, button);
        QFETCH(QKeySequence, keys);
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        window.setTableFileChooser([](QWidget*, TForm1::TableFileAction) { return QString(); });
        QVERIFY(showActive(window));
        const VerdictCatcher verdicts;
        auto* pressed = control<QPushButton>(window, qPrintable(button));
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        auto* text = control(window, "Msgtxt");
        text->setFocus();

        QTest::keySequence(&window, keys);

        QVERIFY(clicks.wait());
        QCOMPARE(QApplication::focusWidget(), text);
        QVERIFY(descriptionOf(pressed).contains(keys.toString(QKeySequence::NativeText)));
        if (window.isTransferRunning())
            QVERIFY(QSignalSpy(&window, &TForm1::transferFinished).wait());
    }

    // While a transfer blocks the window, its shortcuts do nothing either.
    void shortcutsWaitWhileInputIsBlocked() {
        TForm1 window;
        int asked = 0;
        window.setTableFileChooser([&asked](QWidget*, TForm1::TableFileAction) {
            ++asked;
            return QString();
        });
        QVERIFY(showActive(window));
        control(window, "Msgtxt")->setFocus();
        auto blocker = std::make_unique<kestrix::InputBlocker>(std::vector<QWidget*>{&window});
        QTest::keySequence(&window, QKeySequence("Ctrl+O"));
        QTest::qWait(300); // longer than a button's animated click
        QCOMPARE(asked, 0);
        blocker.reset();
        QTest::keySequence(&window, QKeySequence("Ctrl+O"));
        QTRY_COMPARE(asked, 1);
    }

    // The rate and the check boxes need no mouse either: the arrows move
    // between the rates and choose one, Space ticks a box.
    void choicesTakeTheirKeys() {
        TForm1 window;
        QVERIFY(showActive(window));
        control(window, "SlowRate")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("MediumRate"));
        QVERIFY(control<QAbstractButton>(window, "MediumRate")->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(control<QAbstractButton>(window, "SlowRate")->isChecked());
        auto* disable = control<QAbstractButton>(window, "DisableCk");
        disable->setFocus(Qt::TabFocusReason);
        QTest::keyClick(disable, Qt::Key_Space);
        QVERIFY(disable->isChecked());
    }

    // Each control that Tab reaches looks different once it has the focus.
    void focusIsVisibleOnEveryTabStop() {
        TForm1 window;
        QVERIFY(showActive(window));
        control(window, "Comtxt")->setFocus();
        QWidget* first = QApplication::focusWidget();
        QWidget* focused = first;
        do {
            QWidget* next = focused->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(&window) ||
                   !next->isEnabled())
                next = next->nextInFocusChain();
            const QImage before = next->grab().toImage();
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            QCOMPARE(focused, next);
            QVERIFY2(focused->grab().toImage() != before, qPrintable(focused->objectName()));
        } while (focused != first);
    }

    void portDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Role>("role");
        QTest::addRow("Guide") << "Choose the port for Com Port 3: select it and press Enter, or "
                                  "use \"Find my adapter\"."
                               << QAccessible::StaticText;
        QTest::addRow("PortList") << "Serial ports" << QAccessible::Tree;
        QTest::addRow("Bindbut") << "Bind to Com Port 3" << QAccessible::Button;
        QTest::addRow("Findbut") << "Find my adapter" << QAccessible::Button;
        QTest::addRow("Closebut") << "Close" << QAccessible::Button;
    }
    void portDialog() {
        QFETCH(QString, name);
        QFETCH(Role, role);
        const QTemporaryDir folder;
        kestrix::testing::FakeDeviceTree devices(folder.path().toStdString());
        devices.addUart("ttyS0");
        const kestrix::testing::ScopedEnvironment root("KESTRIX_DEVICE_ROOT",
                                                       devices.root().c_str());
        QWidget owner;
        kestrix::PortDialog dialog(3, &owner);
        QObject* widget = control(dialog, QTest::currentDataTag());
        QCOMPARE(nameOf(widget), name);
        QCOMPARE(accessible(widget)->role(), role);
        if (role != QAccessible::StaticText)
            QVERIFY(!descriptionOf(widget).isEmpty());
    }

    // The steps of finding an adapter are spoken, each once: the user's hands
    // are on the cable.
    void portDialogAnnouncesItsGuide() {
        const QTemporaryDir folder;
        kestrix::testing::FakeDeviceTree devices(folder.path().toStdString());
        devices.addUart("ttyS0");
        devices.addUsbAdapter(kestrix::testing::FakeDeviceTree::converter());
        const kestrix::testing::ScopedEnvironment root("KESTRIX_DEVICE_ROOT",
                                                       devices.root().c_str());
        QWidget owner;
        kestrix::PortDialog dialog(3, &owner);
        const Announcements announcements;
        QTest::mouseClick(control(dialog, "Findbut"), Qt::LeftButton);
        QCOMPARE(announcements.textsOf("GuideAnnouncement"),
                 QStringList{"Unplug the adapter now, then plug it in again."});

        devices.unplug("ttyUSB0");
        const QStringList unplugged = {"Unplug the adapter now, then plug it in again.",
                                       "ttyUSB0 went away. Now plug the adapter in again."};
        QTRY_COMPARE(announcements.textsOf("GuideAnnouncement"), unplugged);
        // Several looks at the ports later, nothing has been said again.
        QTest::qWait(kestrix::LiveAnnouncement::kMinimumGap +
                     4 * kestrix::PortDialog::kSearchInterval);
        QCOMPARE(announcements.textsOf("GuideAnnouncement"), unplugged);
    }

    // The list of differences takes the focus and carries its heading; Enter
    // closes it from there.
    void differencesDialog() {
        QWidget owner;
        bool inspected = false;
        inspectNextModal([&](QWidget* dialog) {
            auto* table = control(*dialog, "DifferencesTable");
            QCOMPARE(QApplication::focusWidget(), table);
            QCOMPARE(nameOf(table), QStringLiteral("Differences"));
            QCOMPARE(accessible(table)->role(), QAccessible::Table);
            QVERIFY(
                descriptionOf(table).startsWith("The device differs from the window in 1 entry."));
            auto* close = control(*dialog, "Closebut");
            QCOMPARE(nameOf(close), QStringLiteral("Close"));
            QVERIFY(!descriptionOf(close).isEmpty());
            QTest::keyClick(table, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
            inspected = true;
        });
        kestrix::showDeviceDifferences(&owner, {{7, "text", "Room", "Hall"}});
        QVERIFY(inspected);
    }

    // The mark of unsaved changes in the status bar: a text named and
    // described for a screen reader, there only while the table has changes
    // that were neither sent nor saved.
    void unsavedMark() {
        TForm1 window;
        QVERIFY(showActive(window));
        QWidget* mark = control(window, "UnsavedMark");
        QCOMPARE(mark->parentWidget()->objectName(), QStringLiteral("StatusBar1"));
        QVERIFY(accessible(mark)->state().invisible);
        window.document().setEntryField(0, kestrix::kTextField, "Room");
        QVERIFY(!accessible(mark)->state().invisible);
        QCOMPARE(nameOf(mark), QStringLiteral("Unsaved changes"));
        QCOMPARE(accessible(mark)->role(), QAccessible::StaticText);
        QCOMPARE(descriptionOf(mark),
                 QStringLiteral("The table has changes that were neither sent nor saved."));
        window.document().undo();
        QVERIFY(accessible(mark)->state().invisible);
    }

    // The message boxes: an alert named with the application title, its
    // buttons named and described.
    void messageBoxes_data() {
        QTest::addColumn<BoxOpener>("open");
        QTest::addColumn<QStringList>("buttons");
        QTest::addRow("error box")
            << BoxOpener([](QWidget* owner) { kestrix::showErrorBox(owner, "Com Port 17"); })
            << QStringList{"OK"};
        QTest::addRow("send warnings") << BoxOpener([](QWidget* owner) {
            kestrix::WireChange change;
            change.index = 3;
            change.value = "12ab";
            change.sent = "0000012";
            change.held = "0000012";
            kestrix::confirmWireChanges(owner, {change});
        }) << QStringList{"Send", "Cancel"};
        // Closing a window with changes neither sent nor saved; Esc keeps it open.
        QTest::addRow("closing question") << BoxOpener([](QWidget*) {
            TForm1 window;
            window.document().setEntryField(0, kestrix::kTextField, "Room");
            window.show();
            window.close();
        }) << QStringList{"Save", "Discard", "Cancel"};
    }
    void messageBoxes() {
        QFETCH(BoxOpener, open);
        QFETCH(QStringList, buttons);
        QWidget owner;
        QStringList named;
        inspectNextModal([&](QWidget* box) {
            QCOMPARE(accessible(box)->role(), QAccessible::AlertMessage);
            QCOMPARE(nameOf(box), QStringLiteral("Kestrix"));
            for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons()) {
                QCOMPARE(accessible(button)->role(), QAccessible::Button);
                QVERIFY(!descriptionOf(button).isEmpty());
                named << nameOf(button);
            }
        });
        open(&owner);
        named.sort();
        buttons.sort();
        QCOMPARE(named, buttons);
    }

    // The help window says which keys it takes, and Esc closes it.
    void helpWindow() {
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        auto* page = window.findChild<QTextBrowser*>();
        QVERIFY(page && page->isVisible());
        QWidget* help = page->window();
        QCOMPARE(nameOf(help), QStringLiteral("Kestrix Help"));
        QVERIFY(descriptionOf(help).contains("Esc"));
        QCOMPARE(nameOf(page), QStringLiteral("Help page"));
        QCOMPARE(nameOf(window.findChild<QListWidget*>()), QStringLiteral("Help contents"));
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(page, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

private:
    // The backups and traces of the transfers go into a folder of the test's own.
    const PortsFolder folders_;
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
