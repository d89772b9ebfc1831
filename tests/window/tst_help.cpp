#include "help_context.h"
#include "modal_box_catcher.h"
#include "tform1.h"
#include "window_controls.h"

#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The help window, once the window has opened one.
QTextBrowser* helpWindow(const TForm1& window) {
    return window.findChild<QTextBrowser*>();
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void helpButtonOpensTheStartPage() {
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE));
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        QTextBrowser* help = helpWindow(window);
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->source().fileName(), QStringLiteral("index.html"));
        QCOMPARE(help->documentTitle(), QStringLiteral("Kestrix Device Programming"));
    }

    // F1 opens the topic that the help file gives the focused control's number.
    void f1OpensTheTopicOfTheFocusedControl_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::addRow("Loadbut") << "load-data.html"
                                 << "Load Data";
        QTest::addRow("Sendbut") << "send-to-device.html"
                                 << "Send To Device";
        QTest::addRow("IDtxt") << "transmitter-index.html"
                               << "Transmitter index";
        QTest::addRow("Captxt") << "capcode-and-id.html"
                                << "Pager capcode and transmitter ID";
        QTest::addRow("XmitIDtxt") << "capcode-and-id.html"
                                   << "Pager capcode and transmitter ID";
        QTest::addRow("Msgtxt") << "pager-text.html"
                                << "Text for pager or display";
        QTest::addRow("SlowRate") << "pulsing-rate.html"
                                  << "Pulsing rate";
        QTest::addRow("FltTxt") << "fault-time.html"
                                << "Fault time";
        QTest::addRow("Lev2Txt") << "escalation-capcodes.html"
                                 << "Pager escalation capcodes";
        QTest::addRow("OpenTablebut") << "table-files.html"
                                      << "Table files";
        QTest::addRow("SaveTablebut") << "table-files.html"
                                      << "Table files";
    }
    void f1OpensTheTopicOfTheFocusedControl() {
        QFETCH(QString, page);
        QFETCH(QString, title);
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE));
        QVERIFY(showActive(window));
        QWidget* focused = control(window, QTest::currentDataTag());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        QTextBrowser* help = helpWindow(window);
        QVERIFY(help);
        QCOMPARE(help->source().fileName(), page);
        QCOMPARE(help->documentTitle(), title);
        QVERIFY(help->toPlainText().size() > 200);
    }

    void f1OpensNothingWhereNoControlHasANumber_data() {
        QTest::addColumn<int>("unused");
        for (const char* name : {"Comtxt", "Exitbut", "Helpbut", "DisableCk", "PendCk", "VersCk"})
            QTest::addRow("%s", name) << 0;
    }
    void f1OpensNothingWhereNoControlHasANumber() {
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE));
        QVERIFY(showActive(window));
        QWidget* focused = control(window, QTest::currentDataTag());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        QVERIFY(!helpWindow(window));
    }

    void withoutAHelpFileNothingHappens() {
        ModalBoxCatcher catcher;
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE) + QStringLiteral(".missing"));
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        control(window, "Captxt")->setFocus();
        QTest::keyClick(control(window, "Captxt"), Qt::Key_F1);
        QVERIFY(!helpWindow(window));
        QVERIFY(catcher.boxes().isEmpty());
    }

    // What --check-help relies on: the help file holds the start page and the
    // topic of every help number in the window, found without showing anything.
    void theHelpFileServesEveryControl() {
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE));
        QCOMPARE(window.findHelpProblem(), QString());
        QVERIFY(!helpWindow(window));
    }

    void aHelpNumberWithoutATopicIsAProblem() {
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE));
        control(window, "Exitbut")->setProperty(kestrix::kHelpContextProperty, 4242);
        QVERIFY2(window.findHelpProblem().contains(QStringLiteral("help number 4242")),
                 qPrintable(window.findHelpProblem()));
    }

    void aMissingHelpFileIsAProblemThatNamesIt() {
        TForm1 window;
        const QString missing = QStringLiteral(KESTRIX_HELP_FILE) + QStringLiteral(".missing");
        window.setHelpFile(missing);
        QVERIFY(window.findHelpProblem().contains(missing));
    }

    // The help window does not keep the program running once the main window closes.
    void closingTheWindowEndsTheProgramWhileHelpIsOpen() {
        TForm1 window;
        window.setHelpFile(QStringLiteral(KESTRIX_HELP_FILE));
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        QVERIFY(helpWindow(window) && helpWindow(window)->isVisible());
        QTimer::singleShot(0, &window, &QWidget::close);
        QTimer stuck; // ends a loop that the window failed to end
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, qApp, [] { QApplication::exit(kStillRunning); });
        stuck.start(kGenerousWait);
        QCOMPARE(QApplication::exec(), 0);
    }

private:
    static constexpr int kStillRunning = 1;
    static constexpr int kGenerousWait = 10000;
};

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
