/*
 * Checks an up-down control tied to a line edit: where it places itself, how it writes its
 * position and which number a step starts from. Each test builds its own EditWithUpDown with a
 * range, acts on it through calls, mouse clicks or keys, and reads the result from the edit's
 * text.
 */
#include "up_down.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

// An edit and its up-down on a small form.
struct EditWithUpDown {
    // Must stay the first member: the edit and the up-down are created with it as parent, and it
    // deletes them when it is destroyed.
    QWidget form;
    QLineEdit* edit = new QLineEdit(&form);
    kestrix::UpDown* upDown = new kestrix::UpDown(&form);

    EditWithUpDown(int minimum, int maximum) {
        edit->setGeometry(10, 10, 40, 21);
        // Placed away from the edit and with another height, so that a later match shows the
        // up-down moved itself.
        upDown->setGeometry(100, 100, 15, 15);
        upDown->setMinimum(minimum);
        upDown->setMaximum(maximum);
        // Comes after the range and both geometries, so they are already set when the two are tied
        // together.
        upDown->setAssociate(edit);
        form.show();
    }

    // Worked out at the time of the click, because tying changes the height: at 15 by 21 the
    // points are (7, 5) and (7, 15).
    QPoint upperHalf() const { return QPoint(upDown->width() / 2, upDown->height() / 4); }
    QPoint lowerHalf() const { return QPoint(upDown->width() / 2, upDown->height() * 3 / 4); }
};

} // namespace

class UpDownTest : public QObject {
    Q_OBJECT

private slots:
    void sitsAgainstItsEditAndWritesItsPosition() {
        EditWithUpDown pair(1, 16);
        // The left edge is the edit's right side, 10 + 40 = 50; top and height are the edit's, and
        // the width of 15 is kept.
        QCOMPARE(pair.upDown->geometry(), QRect(50, 10, 15, 21));
        // Nothing has set a position yet, so the edit shows the minimum.
        QCOMPARE(pair.edit->text(), QStringLiteral("1"));
        pair.upDown->setPosition(12);
        QCOMPARE(pair.edit->text(), QStringLiteral("12"));
    }

    // A step starts from the number in the edit, also when it was typed; from
    // the last number the edit held when it holds none.
    void stepsFromTheNumberInTheEdit_data() {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("inEdit");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("after");
        QTest::addRow("typed number up") << "5"
                                         << "12" << 1 << "13";
        QTest::addRow("typed number down") << "5"
                                           << "12" << -1 << "11";
        QTest::addRow("leading zeros") << "5"
                                       << "007" << 1 << "8";
        // 400 + 1 is beyond the range, so the result is the maximum, 309, even though the step
        // went up.
        QTest::addRow("above the maximum comes down to it") << "5"
                                                            << "400" << 1 << "309";
        QTest::addRow("below the minimum comes up to it") << "5"
                                                          << "-5" << -1 << "0";
        QTest::addRow("no number: from the last position") << "5"
                                                           << "abc" << 1 << "6";
        QTest::addRow("empty: from the last position") << "5"
                                                       << "" << -1 << "4";
        // "27x" is not read as 27 for its leading digits; the 27 comes from the earlier text.
        QTest::addRow("no number: from the last number typed") << "27"
                                                               << "27x" << 1 << "28";
    }
    void stepsFromTheNumberInTheEdit() {
        QFETCH(QString, earlier);
        QFETCH(QString, inEdit);
        QFETCH(int, steps);
        QFETCH(QString, after);
        EditWithUpDown pair(0, 309);
        // The first text gives the up-down a number to remember, the second is what it finds when
        // it steps.
        pair.edit->setText(earlier);
        pair.edit->setText(inEdit);
        pair.upDown->stepBy(steps);
        QCOMPARE(pair.edit->text(), after);
    }

    void clickingItsHalvesSteps() {
        EditWithUpDown pair(0, 2);
        QTest::mouseClick(pair.upDown, Qt::LeftButton, {}, pair.upperHalf());
        QCOMPARE(pair.edit->text(), QStringLiteral("1"));
        QTest::mouseClick(pair.upDown, Qt::LeftButton, {}, pair.upperHalf());
        // The step before reached the maximum of 2, so this click must leave it there and not wrap
        // round to 0.
        QTest::mouseClick(pair.upDown, Qt::LeftButton, {}, pair.upperHalf());
        QCOMPARE(pair.edit->text(), QStringLiteral("2"));
        QTest::mouseClick(pair.upDown, Qt::LeftButton, {}, pair.lowerHalf());
        QCOMPARE(pair.edit->text(), QStringLiteral("1"));
    }

    void theArrowKeysInTheEditStepIt() {
        EditWithUpDown pair(0, 30);
        // The keys are sent to the edit, not to the up-down, which has to pick them up from there.
        QTest::keyClick(pair.edit, Qt::Key_Up);
        QTest::keyClick(pair.edit, Qt::Key_Up);
        QCOMPARE(pair.edit->text(), QStringLiteral("2"));
        QTest::keyClick(pair.edit, Qt::Key_Down);
        QCOMPARE(pair.edit->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(UpDownTest)
#include "tst_up_down.moc"
