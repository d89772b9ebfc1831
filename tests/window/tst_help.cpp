#include "help_context.h"
#include "help_topics.h"
#include "tform1.h"
#include "window_controls.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The page browser of the help window, once the window has opened one.
QTextBrowser* helpWindow(const TForm1& window) {
    return window.findChild<QTextBrowser*>();
}

// The contents list beside the page.
QListWidget* helpContents(const TForm1& window) {
    return window.findChild<QListWidget*>();
}

QString currentContentsItem(const TForm1& window) {
    const QListWidgetItem* item = helpContents(window)->currentItem();
    return item ? item->text() : QString();
}

// The pages that a page links to, without their #fragments.
QStringList linkedPages(const QString& page) {
    QFile file(QStringLiteral(":/help/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    QStringList pages;
    for (const auto& match : link.globalMatch(QString::fromUtf8(file.readAll())))
        pages.append(match.captured(1));
    return pages;
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void helpButtonOpensTheStartPage() {
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        QTextBrowser* help = helpWindow(window);
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->source().fileName(), QStringLiteral("index.html"));
        QCOMPARE(help->documentTitle(), QStringLiteral("Kestrix Device Programming"));
        QCOMPARE(currentContentsItem(window), QStringLiteral("Kestrix Device Programming"));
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
        QVERIFY(showActive(window));
        QWidget* focused = control(window, QTest::currentDataTag());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        QTextBrowser* help = helpWindow(window);
        QVERIFY(help);
        QCOMPARE(help->source().fileName(), page);
        QCOMPARE(help->documentTitle(), title);
        QVERIFY(help->toPlainText().size() > 200);
        QCOMPARE(currentContentsItem(window), title);
    }

    void f1OpensNothingWhereNoControlHasANumber_data() {
        QTest::addColumn<int>("unused");
        for (const char* name : {"Comtxt", "Exitbut", "Helpbut", "DisableCk", "PendCk", "VersCk"})
            QTest::addRow("%s", name) << 0;
    }
    void f1OpensNothingWhereNoControlHasANumber() {
        TForm1 window;
        QVERIFY(showActive(window));
        QWidget* focused = control(window, QTest::currentDataTag());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        QVERIFY(!helpWindow(window));
    }

    // Each item of the contents shows a page of that title, and so does a
    // page's own link.
    void theContentsLeadToEveryPage() {
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        QListWidget* contents = helpContents(window);
        QVERIFY(contents && contents->count() > 1);
        QTextBrowser* help = helpWindow(window);
        for (int row = contents->count() - 1; row >= 0; --row) {
            QListWidgetItem* item = contents->item(row);
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                              contents->visualItemRect(item).center());
            QCOMPARE(help->documentTitle(), item->text());
            QVERIFY(help->toPlainText().size() > 200);
        }
        help->setSource(QUrl(QStringLiteral("verify.html")));
        QCOMPARE(help->documentTitle(), QStringLiteral("Verify"));
        QCOMPARE(currentContentsItem(window), QStringLiteral("Verify"));
    }

    void everyLinkOfThePagesLeadsToAPage() {
        for (const kestrix::HelpTopic& topic : kestrix::helpContents()) {
            const QString page = QString::fromLatin1(topic.page);
            const QStringList links = linkedPages(page);
            QVERIFY2(!links.isEmpty(), topic.page);
            for (const QString& link : links)
                QVERIFY2(QFile::exists(QStringLiteral(":/help/") + link),
                         qPrintable(QStringLiteral("%1 links to %2").arg(page, link)));
        }
    }

    // What --check-help relies on: the help holds every page of its contents
    // and the topic of every help number in the window, found without showing
    // anything.
    void theHelpServesEveryControl() {
        TForm1 window;
        QCOMPARE(window.findHelpProblem(), QString());
        QVERIFY(!helpWindow(window));
    }

    void aHelpNumberWithoutATopicIsAProblem() {
        TForm1 window;
        control(window, "Exitbut")->setProperty(kestrix::kHelpContextProperty, 4242);
        QVERIFY2(window.findHelpProblem().contains(QStringLiteral("help number 4242")),
                 qPrintable(window.findHelpProblem()));
    }

    // The help window does not keep the program running once the main window closes.
    void closingTheWindowEndsTheProgramWhileHelpIsOpen() {
        TForm1 window;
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
