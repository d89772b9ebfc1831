#include "application_icon.h"
#include "compare_dialog.h"
#include "entry_grid_window.h"
#include "help_context.h"
#include "history_window.h"
#include "port_dialog.h"
#include "report_dialog.h"
#include "tform1.h"
#include "window_controls.h"
#include "window_in_language.h"
#include "window_language.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

QString caption(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return QString();
}

// Empty when text in the widget's font fits into room; otherwise what it
// needs, what it has and the font that stands in.
QString overflow(const QWidget* widget, const QString& text, QSize room) {
    const QSize needed = widget->fontMetrics().size(Qt::TextShowMnemonic, text);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    const QFontInfo font(widget->font());
    return QStringLiteral("%1: \"%2\" needs %3x%4 in %5x%6 (%7, %8 px)")
        .arg(widget->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height())
        .arg(font.family())
        .arg(font.pixelSize());
}

// Where the style puts a button's caption.
QSize textRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(contents, &option, button).size();
}

// A label's caption as one line: one that wraps, or shows markup, is laid
// out by its own rules, and an empty one has nothing to fit.
bool isOneLineCaption(const QLabel* label) {
    return !label->text().isEmpty() && !label->wordWrap() && label->textFormat() != Qt::RichText &&
           !(label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Where a table's column titles do not fit their columns: each column as
// wide as the style asks for its title at least, which counts the bold of the
// current column's title and the sort arrow where the style draws it beside
// the title.
QStringList columnTitleProblems(const QHeaderView* header) {
    QStringList problems;
    for (int section = 0; section < header->count(); ++section) {
        const int needed = header->sectionSizeHint(section);
        if (header->isSectionHidden(section) || needed <= header->sectionSize(section))
            continue;
        problems << QStringLiteral("%1: column \"%2\" needs %3 in %4")
                        .arg(header->parentWidget()->objectName(),
                             header->model()->headerData(section, Qt::Horizontal).toString())
                        .arg(needed)
                        .arg(header->sectionSize(section));
    }
    return problems;
}

// Every caption under root that does not fit its control: one-line labels,
// buttons, group boxes' titles and the column titles of tables.
QStringList captionProblems(const QWidget* root) {
    QStringList problems;
    for (const auto* label : root->findChildren<QLabel*>()) {
        if (isOneLineCaption(label))
            problems << overflow(label, label->text(), label->contentsRect().size());
    }
    for (const auto* button : root->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty())
            problems << overflow(button, button->text(), textRoom(button));
    }
    for (const auto* group : root->findChildren<QGroupBox*>()) {
        if (group->fontMetrics().horizontalAdvance(group->title()) >= group->width())
            problems << group->objectName() + ": its title is clipped";
    }
    for (const auto* header : root->findChildren<QHeaderView*>()) {
        if (!header->isHidden() && header->orientation() == Qt::Horizontal)
            problems << columnTitleProblems(header);
    }
    problems.removeAll(QString());
    return problems;
}

const QStringList kButtonNames = {"Exitbut", "Loadbut", "Sendbut", "Helpbut"};

// The factor the screen is scaled by in this run: CTest runs the layout at
// 1, 1.25, 1.5 and 2 through QT_SCALE_FACTOR.
qreal screenScale() {
    bool given = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    return given ? scale : 1.0;
}

// A size in logical pixels as the scaled screen's pixels, rounded.
QSize scaled(QSize size, qreal scale) {
    return QSize(qRound(size.width() * scale), qRound(size.height() * scale));
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void windowFrame() {
        TForm1 window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrix Device Programming  V. 3.10"));
        QCOMPARE(window.size(), QSize(536, 443));
        QCOMPARE(window.centralWidget()->pos(), QPoint(0, 0));
        QVERIFY(window.font().families().contains(QStringLiteral("MS Sans Serif")));
        QCOMPARE(window.font().pixelSize(), 11);
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
        QVERIFY(window.statusBar()->isSizeGripEnabled());
    }

    // On a scaled screen the window draws at the screen's own resolution:
    // its picture is the layout's size times the factor, rounded, in pixels
    // of the screen, not a smaller picture stretched.
    void rendersAtTheScreensScale() {
        const qreal scale = screenScale();
        TForm1 window;
        window.show();
        QCOMPARE(window.devicePixelRatioF(), scale);
        const QPixmap picture = window.grab();
        QCOMPARE(picture.devicePixelRatio(), scale);
        QCOMPARE(picture.size(), scaled(QSize(536, 443), scale));
    }

    // The icon has a picture rendered from its SVG for the title bar's and
    // the taskbar's sizes at every scale factor, so none is scaled up.
    void iconHasAPictureForEveryScale() {
        const QList<QSize> sizes = kestrix::applicationIcon().availableSizes();
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
            for (const int logical : {16, 32}) {
                const QSize wanted = scaled(QSize(logical, logical), scale);
                QVERIFY2(sizes.contains(wanted), qPrintable(QString::number(wanted.width())));
            }
        }
    }

    // Every control against the layout table: class, parent, place and size,
    // caption or initial text, character height in pixels, weight and help
    // number. Labels on the panel, the edits beside them and a few widths
    // differ from the Windows layout: they are widened for the wider fonts
    // that stand in for "MS Sans Serif" here, so that no caption is clipped.
    void controlsMatchTheLayout_data() {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelHeight"); // 0: the control shows no text
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("helpContext");

        const QString window = "centralwidget";
        QTest::addRow("Label1") << QByteArray("QLabel") << window << QRect(4, 16, 62, 16)
                                << "Com Port" << 13 << false << 0;
        QTest::addRow("Label6") << QByteArray("QLabel") << window << QRect(4, 80, 79, 16)
                                << "Fault in  Hrs" << 13 << false << 0;
        QTest::addRow("Label7") << QByteArray("QLabel") << window << QRect(16, 104, 104, 13)
                                << "Set to 0 to disable" << 11 << false << 0;
        QTest::addRow("StatusBar1") << QByteArray("QStatusBar") << "TForm1"
                                    << QRect(0, 424, 536, 19) << "" << 0 << false << 0;
        QTest::addRow("Exitbut") << QByteArray("QPushButton") << window << QRect(423, 375, 89, 25)
                                 << "Exit" << 11 << false << 0;
        QTest::addRow("Loadbut") << QByteArray("QPushButton") << window << QRect(16, 256, 89, 25)
                                 << "Load Data" << 11 << false << 100;
        QTest::addRow("Sendbut") << QByteArray("QPushButton") << window << QRect(16, 312, 89, 25)
                                 << "Send To Device" << 11 << false << 200;
        QTest::addRow("Helpbut") << QByteArray("QPushButton") << window << QRect(16, 160, 89, 25)
                                 << "Help" << 11 << false << 0;
        QTest::addRow("Comtxt") << QByteArray("QLineEdit") << window << QRect(69, 8, 20, 21) << "1"
                                << 11 << false << 0;
        QTest::addRow("Comupdn") << QByteArray("kestrix::UpDown") << window << QRect(89, 8, 15, 21)
                                 << "" << 0 << false << 0;
        // Not in the Windows layout: binds the Com Port number to a port.
        QTest::addRow("Portbut") << QByteArray("QPushButton") << window << QRect(69, 33, 61, 21)
                                 << "Port..." << 11 << false << 0;
        QTest::addRow("Panel1") << QByteArray("QFrame") << window << QRect(134, 16, 390, 337) << ""
                                << 0 << false << 0;
        QTest::addRow("Label2") << QByteArray("QLabel") << "Panel1" << QRect(6, 48, 219, 24)
                                << "Transmitter Index" << 19 << false << 0;
        QTest::addRow("Label3") << QByteArray("QLabel") << "Panel1" << QRect(6, 152, 219, 24)
                                << "Pager Capcode" << 19 << false << 0;
        QTest::addRow("Label4") << QByteArray("QLabel") << "Panel1" << QRect(6, 200, 219, 24)
                                << "Text for Pager / Display" << 19 << false << 0;
        QTest::addRow("Label10") << QByteArray("QLabel") << "Panel1" << QRect(6, 104, 219, 24)
                                 << "Transmitter ID" << 19 << false << 0;
        QTest::addRow("InfoLab") << QByteArray("QLabel") << "Panel1" << QRect(160, 16, 220, 16)
                                 << "InfoLab" << 13 << false << 0;
        QTest::addRow("IDtxt") << QByteArray("QLineEdit") << "Panel1" << QRect(230, 40, 46, 32)
                               << "0" << 19 << false << 300;
        QTest::addRow("IDupdn") << QByteArray("kestrix::UpDown") << "Panel1"
                                << QRect(276, 40, 15, 32) << "" << 0 << false << 300;
        QTest::addRow("Msgtxt") << QByteArray("QLineEdit") << "Panel1" << QRect(230, 192, 155, 32)
                                << "" << 19 << false << 500;
        QTest::addRow("Rategrp") << QByteArray("QGroupBox") << "Panel1" << QRect(16, 272, 345, 49)
                                 << " Pulsing rate for the audio alert for this ID" << 11 << true
                                 << 600;
        QTest::addRow("Captxt") << QByteArray("QLineEdit") << "Panel1" << QRect(230, 144, 97, 32)
                                << "" << 19 << false << 400;
        QTest::addRow("DisableCk") << QByteArray("QCheckBox") << "Panel1" << QRect(16, 16, 113, 17)
                                   << "Disable this ID" << 11 << true << 0;
        QTest::addRow("XmitIDtxt") << QByteArray("QLineEdit") << "Panel1" << QRect(230, 96, 110, 32)
                                   << "" << 19 << false << 400;
        QTest::addRow("PendCk") << QByteArray("QCheckBox") << "Panel1" << QRect(16, 240, 214, 21)
                                << "Pendant Transmitter" << 16 << true << 0;
        QTest::addRow("FltTxt") << QByteArray("QLineEdit") << window << QRect(84, 80, 31, 21) << "0"
                                << 11 << false << 750;
        QTest::addRow("FltUD") << QByteArray("kestrix::UpDown") << window << QRect(115, 80, 15, 21)
                               << "" << 0 << false << 750;
        QTest::addRow("GroupBox1") << QByteArray("QGroupBox") << window << QRect(134, 359, 281, 49)
                                   << "Pager Escalation Capcodes" << 11 << true << 0;
        QTest::addRow("Label8") << QByteArray("QLabel") << "GroupBox1" << QRect(8, 24, 46, 13)
                                << "Level 1" << 11 << true << 0;
        QTest::addRow("Label9") << QByteArray("QLabel") << "GroupBox1" << QRect(152, 24, 46, 13)
                                << "Level 2" << 11 << true << 0;
        QTest::addRow("Lev1Txt") << QByteArray("QLineEdit") << "GroupBox1" << QRect(56, 16, 72, 24)
                                 << "" << 13 << true << 850;
        QTest::addRow("Lev2Txt") << QByteArray("QLineEdit") << "GroupBox1" << QRect(200, 16, 72, 24)
                                 << "" << 13 << true << 850;
        // A check box does not wrap its text: the line break stands where the
        // two-line caption breaks; "&&" shows one ampersand.
        QTest::addRow("VersCk") << QByteArray("QCheckBox") << window << QRect(16, 359, 114, 41)
                                << "Kestrix version\n2.4 && up" << 11 << true << 0;
    }
    void controlsMatchTheLayout() {
        QFETCH(QByteArray, className);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, pixelHeight);
        QFETCH(bool, bold);
        QFETCH(int, helpContext);
        TForm1 window;
        window.show(); // lays out the status bar
        QWidget* widget = control(window, QTest::currentDataTag());
        QCOMPARE(QByteArray(widget->metaObject()->className()), className);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->grab().size(), scaled(geometry.size(), screenScale()));
        QCOMPARE(caption(widget), text);
        if (pixelHeight != 0) {
            QCOMPARE(widget->font().pixelSize(), pixelHeight);
            QCOMPARE(widget->font().bold(), bold);
        }
        QCOMPARE(widget->property(kestrix::kHelpContextProperty).toInt(), helpContext);
    }

    void startsWithTheInitialValues() {
        TForm1 window;
        QCOMPARE(control<QLineEdit>(window, "Comtxt")->text(), QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>(window, "IDtxt")->text(), QStringLiteral("0"));
        QCOMPARE(control<QLineEdit>(window, "FltTxt")->text(), QStringLiteral("0"));
        for (const char* edit : {"Msgtxt", "Captxt", "XmitIDtxt", "Lev1Txt", "Lev2Txt"})
            QVERIFY2(control<QLineEdit>(window, edit)->text().isEmpty(), edit);
        for (const char* box : {"DisableCk", "PendCk", "VersCk"})
            QVERIFY2(!control<QCheckBox>(window, box)->isChecked(), box);
        QVERIFY(control<QRadioButton>(window, "SlowRate")->isChecked());
        QVERIFY(!control<QRadioButton>(window, "MediumRate")->isChecked());
        QVERIFY(!control<QRadioButton>(window, "FastRate")->isChecked());
        QVERIFY(control(window, "InfoLab")->isHidden());
    }

    void controlDetails() {
        TForm1 window;
        const QStringList items = {"Slow Rate", "Medium Rate", "Fast Rate"};
        const QStringList buttons = {"SlowRate", "MediumRate", "FastRate"};
        for (qsizetype item = 0; item < items.size(); ++item) {
            const auto* button = control<QRadioButton>(window, qPrintable(buttons[item]));
            QCOMPARE(button->text(), items[item]);
            QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("Rategrp"));
        }
        const auto* info = control(window, "InfoLab");
        QCOMPARE(info->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 128));
        // The pendant box shows its text left of the box.
        QCOMPARE(control(window, "PendCk")->layoutDirection(), Qt::RightToLeft);
    }

    // No caption carries a keyboard accelerator; "&&" is the escaped ampersand.
    void captionsCarryNoAccelerator() {
        TForm1 window;
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            const QString text = caption(widget);
            QVERIFY2(QKeySequence::mnemonic(text).isEmpty(), qPrintable(widget->objectName()));
        }
        QCOMPARE(control<QCheckBox>(window, "VersCk")->text().count(QStringLiteral("&&")), 1);
    }

    // With whatever font stands in for "MS Sans Serif", each caption fits its
    // control, in English and in every language the window is translated
    // into, the controls where the layout puts them; a failure lists every
    // caption that does not.
    void captionsFitTheirControls_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("English") << "en";
        QTest::addRow("German") << "de";
        QTest::addRow("French") << "fr";
    }
    void captionsFitTheirControls() {
        QFETCH(QString, language);
        const WindowInLanguage inLanguage(language);
        TForm1 window;
        // An edit shows the mark of unsaved changes in the status bar, which
        // lays it out once the window shows.
        window.document().setEntryField(0, kestrix::kTextField, "Hall");
        window.show();
        QVERIFY(control<QLabel>(window, "UnsavedMark")->isVisible());
        // The program carries the language's translation, on every platform.
        QCOMPARE(control<QPushButton>(window, "Loadbut")->text() == QStringLiteral("Load Data"),
                 language == QStringLiteral("en"));
        QStringList problems = captionProblems(&window);
        // The longest announcements of the special indices.
        auto* info = control<QLabel>(window, "InfoLab");
        for (const char* index : {"301", "309"}) {
            control<QLineEdit>(window, "IDtxt")->setText(index);
            QVERIFY(info->isVisibleTo(&window));
            problems << overflow(info, info->text(), info->contentsRect().size());
        }
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // The same in the grid, the dialogs and the help window, as each opens.
    void dialogCaptionsFit_data() { captionsFitTheirControls_data(); }
    void dialogCaptionsFit() {
        QFETCH(QString, language);
        const WindowInLanguage inLanguage(language);
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Tablebut"), Qt::LeftButton);
        QVERIFY(window.entryGrid());
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        kestrix::HistoryWindow history(folder.filePath("history.jsonl").toStdString(), &window);
        kestrix::PortDialog port(1, &window);
        kestrix::ReportDialog report({"St Mary's", "Ward 3", "A. Fitter"}, &window);
        kestrix::DeviceImage other;
        other.table.setText(7, "Ward 7");
        kestrix::CompareDialog compare(window.document(), other, "other.csv", &window);
        QStringList problems = captionProblems(window.entryGrid());
        for (QWidget* dialog :
             std::initializer_list<QWidget*>{&history, &port, &report, &compare}) {
            dialog->show();
            problems << captionProblems(dialog);
        }
        problems << captionProblems(window.findChild<QTextBrowser*>()->window());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // Up-downs, labels, the panel and the group box are no tab stops; the
    // radio group is reached through its selected button.
    void tabOrder() {
        TForm1 window;
        QVERIFY(showActive(window));
        control(window, "Comtxt")->setFocus();
        const QStringList expected = {"Comtxt",    "Helpbut", "Loadbut", "Sendbut",  "Exitbut",
                                      "IDtxt",     "Captxt",  "Msgtxt",  "SlowRate", "DisableCk",
                                      "XmitIDtxt", "PendCk",  "FltTxt",  "Lev1Txt",  "Lev2Txt",
                                      "VersCk",    "Comtxt"};
        QStringList visited = {QApplication::focusWidget()->objectName()};
        for (qsizetype step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, expected);
    }

    void tabReachesTheSelectedRateItem() {
        TForm1 window;
        QVERIFY(showActive(window));
        control<QRadioButton>(window, "FastRate")->setChecked(true);
        control(window, "Msgtxt")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("FastRate"));
    }

    // F1 takes the first help number found from a control up through its parents.
    void helpContextOfEachControl_data() {
        QTest::addColumn<int>("context");
        QTest::addRow("Loadbut") << 100;
        QTest::addRow("Sendbut") << 200;
        QTest::addRow("IDtxt") << 300;
        QTest::addRow("IDupdn") << 300;
        QTest::addRow("Captxt") << 400;
        QTest::addRow("XmitIDtxt") << 400;
        QTest::addRow("Msgtxt") << 500;
        QTest::addRow("Rategrp") << 600;
        QTest::addRow("SlowRate") << 600;
        QTest::addRow("MediumRate") << 600;
        QTest::addRow("FastRate") << 600;
        QTest::addRow("FltTxt") << 750;
        QTest::addRow("FltUD") << 750;
        QTest::addRow("Lev1Txt") << 850;
        QTest::addRow("Lev2Txt") << 850;
        QTest::addRow("OpenTablebut") << 900;
        QTest::addRow("SaveTablebut") << 900;
        for (const char* none :
             {"Comtxt", "Comupdn", "Exitbut", "Helpbut", "DisableCk", "PendCk", "VersCk", "Panel1",
              "GroupBox1", "Label2", "InfoLab", "StatusBar1"})
            QTest::addRow("%s", none) << 0;
    }
    void helpContextOfEachControl() {
        QFETCH(int, context);
        TForm1 window;
        QCOMPARE(kestrix::helpContextFor(control(window, QTest::currentDataTag())), context);
    }

    void typingStopsAtTheLimit_data() {
        QTest::addColumn<int>("limit");
        QTest::addRow("Comtxt") << 1;
        QTest::addRow("IDtxt") << 3;
        QTest::addRow("Captxt") << 7;
        QTest::addRow("Lev1Txt") << 7;
        QTest::addRow("Lev2Txt") << 7;
        QTest::addRow("XmitIDtxt") << 8;
        QTest::addRow("Msgtxt") << 25;
        QTest::addRow("FltTxt") << 40; // no limit: all 40 typed characters stay
    }
    void typingStopsAtTheLimit() {
        QFETCH(int, limit);
        TForm1 window;
        QVERIFY(showActive(window));
        auto* edit = control<QLineEdit>(window, QTest::currentDataTag());
        edit->setFocus();
        edit->selectAll();
        const QString typed = QStringLiteral("1234567890").repeated(4);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed.left(limit));
    }

    // The up-downs stop at their bounds, stepped with the arrow keys in their edits.
    void upDownsKeepTheirBounds_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::addRow("Comupdn up to 16") << "Comtxt" << 15 << int(Qt::Key_Up) << "16";
        QTest::addRow("Comupdn stays at 16") << "Comtxt" << 16 << int(Qt::Key_Up) << "16";
        QTest::addRow("Comupdn stays at 1") << "Comtxt" << 1 << int(Qt::Key_Down) << "1";
        QTest::addRow("FltUD stays at 30") << "FltTxt" << 30 << int(Qt::Key_Up) << "30";
        QTest::addRow("FltUD stays at 0") << "FltTxt" << 0 << int(Qt::Key_Down) << "0";
        QTest::addRow("FltUD down from 30") << "FltTxt" << 30 << int(Qt::Key_Down) << "29";
        QTest::addRow("IDupdn stays at 309") << "IDtxt" << 309 << int(Qt::Key_Up) << "309";
        QTest::addRow("IDupdn stays at 0") << "IDtxt" << 0 << int(Qt::Key_Down) << "0";
        QTest::addRow("IDupdn up from 308") << "IDtxt" << 308 << int(Qt::Key_Up) << "309";
    }
    void upDownsKeepTheirBounds() {
        QFETCH(QString, edit);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        TForm1 window;
        auto* field = control<QLineEdit>(window, qPrintable(edit));
        field->setText(QString::number(start));
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->text(), expected);
    }

    void enterAndEscPressNoButton_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("key");
        for (const char* edit : {"Comtxt", "IDtxt", "FltTxt", "Lev1Txt", "Lev2Txt"})
            QTest::addRow("Enter in %s", edit) << edit << int(Qt::Key_Return);
        QTest::addRow("Esc in Comtxt") << "Comtxt" << int(Qt::Key_Escape);
        QTest::addRow("Esc in Captxt") << "Captxt" << int(Qt::Key_Escape);
    }
    void enterAndEscPressNoButton() {
        QFETCH(QString, edit);
        QFETCH(int, key);
        TForm1 window;
        QVERIFY(showActive(window));
        QList<QSignalSpy*> spies;
        for (const QString& name : kButtonNames)
            spies.append(new QSignalSpy(control<QPushButton>(window, qPrintable(name)),
                                        &QPushButton::clicked));
        auto* field = control(window, qPrintable(edit));
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key));
        for (qsizetype button = 0; button < spies.size(); ++button)
            QVERIFY2(spies[button]->isEmpty(), qPrintable(kButtonNames[button]));
        QVERIFY(window.isVisible());
        qDeleteAll(spies);
    }

    // Exit and the close box both end the application's event loop.
    void closingEndsTheApplication_data() {
        QTest::addColumn<bool>("withExitButton");
        QTest::addRow("Exit button") << true;
        QTest::addRow("close box") << false;
    }
    void closingEndsTheApplication() {
        QFETCH(bool, withExitButton);
        TForm1 window;
        QVERIFY(showActive(window));
        QTimer::singleShot(0, &window, [&] {
            if (withExitButton)
                QTest::mouseClick(control(window, "Exitbut"), Qt::LeftButton);
            else
                window.close();
        });
        QTimer stuck; // ends a loop that the window failed to end
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, qApp, [] { QApplication::exit(kStillRunning); });
        stuck.start(kGenerousWait);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window.isVisible());
    }

private:
    static constexpr int kStillRunning = 1;
    static constexpr int kGenerousWait = 10000;
};

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
