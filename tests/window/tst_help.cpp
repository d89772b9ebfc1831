#include "help_context.h"
#include "help_topics.h"
#include "tform1.h"
#include "window_controls.h"
#include "window_in_language.h"
#include "window_language.h"

#include <QDir>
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

QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The pages of one language's help, by file name.
QStringList pagesOf(const QString& language) {
    return QDir(QStringLiteral(":/help/") + kestrix::helpPageName({}, language))
        .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Why a link of a page leads nowhere: neither to a file of the help nor, with
// a #fragment, to an anchor of that name in it; empty when it leads somewhere.
QString brokenLink(const QUrl& page, const QString& link) {
    const QUrl target = page.resolved(QUrl(link));
    const QString file = QLatin1Char(':') + target.path();
    const QString where = page.path() + QStringLiteral(" links to ") + link;
    if (!QFile::exists(file))
        return where + QStringLiteral(", which is no file");
    const QString anchor =
        QStringLiteral("(id|name)=\"%1\"").arg(QRegularExpression::escape(target.fragment()));
    if (target.hasFragment() && !textOf(file).contains(QRegularExpression(anchor)))
        return where + QStringLiteral(", which has no such anchor");
    return {};
}

QStringList brokenLinksOf(const QUrl& page) {
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    QStringList broken;
    for (const auto& match : link.globalMatch(textOf(QLatin1Char(':') + page.path())))
        broken << brokenLink(page, match.captured(1));
    broken.removeAll(QString());
    return broken;
}

} // namespace

// A language whose help holds the start page and no other, which the test
// program carries and registers only while a test needs it (outside any
// namespace, as the resource's functions are).
class IncompleteHelpLanguage {
public:
    IncompleteHelpLanguage() { Q_INIT_RESOURCE(tst_help_incomplete); }
    ~IncompleteHelpLanguage() { Q_CLEANUP_RESOURCE(tst_help_incomplete); }
    IncompleteHelpLanguage(const IncompleteHelpLanguage&) = delete;
    IncompleteHelpLanguage& operator=(const IncompleteHelpLanguage&) = delete;
};

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Q_CLEANUP_RESOURCE(tst_help_incomplete); // registered at start, wanted only below
    }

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

    // In each language the help shows that language's pages: the start page,
    // every item of the contents and F1's topic, each page's title the item's
    // text. A language without pages of its own shows the English ones.
    void theHelpSpeaksTheWindowsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("startTitle");
        QTest::addColumn<QString>("loadTitle");
        QTest::addRow("English") << "en"
                                 << "/help/"
                                 << "Kestrix Device Programming"
                                 << "Load Data";
        QTest::addRow("German") << "de"
                                << "/help/de/"
                                << "Kestrix Geräteprogrammierung"
                                << "Daten laden";
        QTest::addRow("French") << "fr"
                                << "/help/fr/"
                                << "Kestrix Programmation de l'unité"
                                << "Lire données";
        QTest::addRow("no translation") << "xx"
                                        << "/help/"
                                        << "Kestrix Device Programming"
                                        << "Load Data";
    }
    void theHelpSpeaksTheWindowsLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, folder);
        QFETCH(QString, startTitle);
        QFETCH(QString, loadTitle);
        const WindowInLanguage inLanguage(language);
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        QTextBrowser* help = helpWindow(window);
        QVERIFY(help);
        QCOMPARE(help->documentTitle(), startTitle);
        QListWidget* contents = helpContents(window);
        QCOMPARE(contents->count(), qsizetype(kestrix::helpContents().size()));
        for (int row = contents->count() - 1; row >= 0; --row) {
            QListWidgetItem* item = contents->item(row);
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                              contents->visualItemRect(item).center());
            QCOMPARE(help->source().path(),
                     folder + QString::fromLatin1(kestrix::helpContents()[row].page));
            QCOMPARE(help->documentTitle(), item->text());
            QVERIFY(help->toPlainText().size() > 200);
        }
        help->setSource(QUrl(QStringLiteral("load-data.html"))); // as a page's own link
        QCOMPARE(help->documentTitle(), loadTitle);
        QCOMPARE(currentContentsItem(window), loadTitle);
        control(window, "Loadbut")->setFocus();
        QTest::keyClick(control(window, "Loadbut"), Qt::Key_F1);
        QCOMPARE(help->source().path(), folder + QStringLiteral("load-data.html"));
        QCOMPARE(help->documentTitle(), loadTitle);
    }

    // The contents hold an item for every page of the help.
    void everyPageHasItsItemInTheContents() {
        QStringList listed;
        for (const kestrix::HelpTopic& topic : kestrix::helpContents())
            listed << QString::fromLatin1(topic.page);
        listed.sort();
        QCOMPARE(listed, pagesOf(QString::fromLatin1(kestrix::kSourceLanguage)));
    }

    // The contents show every title whole, in each language.
    void theContentsShowEveryTitleWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("English") << "en";
        QTest::addRow("German") << "de";
        QTest::addRow("French") << "fr";
    }
    void theContentsShowEveryTitleWhole() {
        QFETCH(QString, language);
        const WindowInLanguage inLanguage(language);
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        QListWidget* contents = helpContents(window);
        QVERIFY(contents);
        QTRY_VERIFY(contents->isVisible());
        for (int row = 0; row < contents->count(); ++row) {
            const QModelIndex item = contents->model()->index(row, 0);
            QVERIFY2(contents->viewport()->width() >= contents->sizeHintForIndex(item).width(),
                     qPrintable(contents->item(row)->text()));
        }
    }

    // Every language the window is translated into has its help: every page
    // of the English help, no other, and every link of every page leads to a
    // page of the same language (and to an anchor in it, for a #fragment).
    void everyLanguageHasEveryPageAndEveryLinkLeadsSomewhere() {
        QCOMPARE(kestrix::helpLanguages(),
                 QStringList(QString::fromLatin1(kestrix::kSourceLanguage)) +
                     kestrix::translatedLanguages());
        const QStringList english = pagesOf(QString::fromLatin1(kestrix::kSourceLanguage));
        QVERIFY(english.contains(QStringLiteral("index.html")));
        for (const QString& language : kestrix::helpLanguages()) {
            QCOMPARE(pagesOf(language), english);
            QStringList broken;
            for (const QString& page : english)
                broken << brokenLinksOf(
                    kestrix::helpPageUrl(kestrix::helpPageName(page, language)));
            QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral("; "))));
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

    // Every language's pages are checked, not only the English ones.
    void aTranslationWithoutAPageIsAProblem() {
        const IncompleteHelpLanguage incomplete;
        QVERIFY(kestrix::helpLanguages().contains(QStringLiteral("zz")));
        TForm1 window;
        QCOMPARE(window.findHelpProblem(),
                 QStringLiteral("the help has no page zz/load-data.html for its contents item "
                                "\"Load Data\""));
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
