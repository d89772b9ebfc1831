/*
 * Checks how an exception that leaves a handler turns into a message box. The wording rule is
 * tested on its own through errorBoxText, one data row per kind of last character. The other tests
 * go through runGuarded with a ModalBoxCatcher already in place, then read the boxes it recorded.
 */
#include "error_box.h"
#include "modal_box_catcher.h"
#include "number_text.h"

#include <QTest>

#include <stdexcept>

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    // A full stop is added when the last character's code is above 0x2E.
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addRow("ends in a letter") << "'' is not a valid integer value"
                                          << "'' is not a valid integer value.";
        QTest::addRow("ends in a digit") << "Error 5"
                                         << "Error 5.";
        QTest::addRow("ends in a colon") << "Reason:"
                                         << "Reason:.";
        // With the hyphen row below, this pins the limit: 0x2F is the first code to get a full
        // stop, 0x2D stays as it is.
        QTest::addRow("ends in a slash, 0x2F") << "a/"
                                               << "a/.";
        QTest::addRow("ends in a full stop") << "Done."
                                             << "Done.";
        QTest::addRow("ends in a hyphen, 0x2D") << "a-"
                                                << "a-";
        QTest::addRow("ends in an exclamation mark") << "Stop!"
                                                     << "Stop!";
        QTest::addRow("ends in a closing parenthesis") << "(x)"
                                                       << "(x)";
        // A blank is 0x20, below the limit, and it is not trimmed either.
        QTest::addRow("ends in a blank") << "Error "
                                         << "Error ";
        // There is no last character to compare, so nothing is added.
        QTest::addRow("empty") << ""
                               << "";
    }
    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(kestrix::errorBoxText(message), shown);
    }

    void reportsAStandardExceptionWithItsMessage() {
        ModalBoxCatcher catcher;
        // The message ends in "value", a letter, so the box text gains a full stop.
        kestrix::runGuarded(nullptr, [] { kestrix::toIntStrict("abc"); });
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalBoxCatcher::Box& box = catcher.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Kestrix"));
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
    }

    void reportsAnyOtherExceptionWithAnEmptyMessage() {
        ModalBoxCatcher catcher;
        // An int has no what() to show, yet a box must still appear.
        kestrix::runGuarded(nullptr, [] { throw 42; });
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Kestrix"));
        QCOMPARE(catcher.boxes().first().text, QString());
    }

    void aHandlerThatEndsNormallyShowsNothing() {
        ModalBoxCatcher catcher;
        // Without this flag the test would also pass if the handler were never called.
        bool ran = false;
        kestrix::runGuarded(nullptr, [&] { ran = true; });
        QVERIFY(ran);
        QVERIFY(catcher.boxes().isEmpty());
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
