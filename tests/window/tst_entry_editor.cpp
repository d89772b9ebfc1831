/*
 * Drives the window's entry editor with synthetic keys, clicks and pastes, then checks both what
 * the controls show and what the transmitter table holds. The usual path is to put values straight
 * into the table, type a number into IDtxt so that the window loads that entry, act on a control,
 * and compare. Loading an entry can itself change the table, because it fills in a rate and trims
 * the text, so a copy meant to prove that nothing changed has to be taken after the selection.
 * Tests that expect an error create a ModalBoxCatcher before the input that raises it.
 */
#include "entry_values.h"
#include "modal_box_catcher.h"
#include "tform1.h"
#include "transmitter_table.h"
#include "window_controls.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using kestrix::TransmitterTable;

namespace {

// The window on screen with the editor's controls at hand. Everything is
// driven through key and mouse events, as a user would.
struct Editor {
    // Must stay the first member: members are initialised in declaration order, and the pointers
    // below are looked up in this window.
    TForm1 window;
    QLineEdit* index = control<QLineEdit>(window, "IDtxt");
    QLineEdit* transmitterId = control<QLineEdit>(window, "XmitIDtxt");
    QLineEdit* capcode = control<QLineEdit>(window, "Captxt");
    QLineEdit* text = control<QLineEdit>(window, "Msgtxt");
    QCheckBox* disabled = control<QCheckBox>(window, "DisableCk");
    QCheckBox* pendant = control<QCheckBox>(window, "PendCk");
    QLabel* info = control<QLabel>(window, "InfoLab");
    // The order gives the item numbers used throughout: 0 slow, 1 medium, 2 fast. They are not the
    // stored rate codes; in the rate rules below, fast is item 2 but code 1, and slow is item 0
    // but code 4.
    QList<QRadioButton*> rateItems = {control<QRadioButton>(window, "SlowRate"),
                                      control<QRadioButton>(window, "MediumRate"),
                                      control<QRadioButton>(window, "FastRate")};

    // Returns the document's own table by reference, so a test can fill entries without going
    // through the controls and see at once what an edit stored. To keep an earlier state, copy it
    // into a TransmitterTable value.
    TransmitterTable& table() { return window.document().table(); }

    // Types over the whole text of an edit, one key at a time.
    void typeOver(QLineEdit* edit, const QString& keys) {
        // Ctrl+A selects the old text, so the first key replaces it. With empty keys the old text
        // is merely selected, not removed; a test that wants an empty edit has to press Backspace
        // afterwards.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, keys);
    }
    // Each digit is a change of its own, so a longer number also shows the entries of its
    // prefixes: selecting 20 shows 2 first, and entry 2 gets a rate on the way.
    void selectIndex(int number) { typeOver(index, QString::number(number)); }

    // Keys that may carry characters outside ASCII.
    void typeCharacters(QLineEdit* edit, const QString& characters) {
        // Nothing is selected here, so the characters go in at the cursor and whatever the edit
        // already holds stays.
        edit->setFocus();
        // QTest::keyClicks reduces each character to a single byte, which would lose the euro sign
        // or an omega. Sending the event with its text keeps the character, and Key_unknown serves
        // because the edit inserts the text, not the key code.
        for (const QChar character : characters)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

    // Takes the focus first, so that a later check of focusedName() shows a move made by the
    // window from this edit.
    void pressEnter(QLineEdit* edit) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    }

    int selectedRateItem() const {
        for (qsizetype item = 0; item < rateItems.size(); ++item)
            if (rateItems[item]->isChecked())
                return static_cast<int>(item);
        // No button is checked; kept apart from 0, which means slow.
        return -1;
    }

    // There is a focus widget only while the window is active, so showActive() must have succeeded
    // before this is called.
    QString focusedName() const { return QApplication::focusWidget()->objectName(); }
};

// The entries of an index list and their rate codes, as a table row holds them.
using RateCodes = QList<QPair<int, int>>;

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. One object serves all the slots, so state lives in a local Editor and not
// in members.
class EntryEditorTest : public QObject {
    Q_OBJECT

private slots:
    // The rules: an entry without a rate takes the rate of the index below it, or slow if that one
    // has none either. Index 0 is not a source, so with 0 set to fast, index 1 still becomes slow
    // (code 4). A rate already set wins over the one below: 5 keeps medium although 4 is fast.
    void selectingAppliesTheRateRules_data() {
        QTest::addColumn<RateCodes>("stored");
        QTest::addColumn<int>("selected");
        // Position in Editor::rateItems, whereas the next column is the code stored in the table.
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("rate");
        QTest::addRow("5 takes fast from 4") << RateCodes{{4, 1}} << 5 << 2 << 1;
        QTest::addRow("2 takes medium from 1") << RateCodes{{1, 2}} << 2 << 1 << 2;
        QTest::addRow("1 never inherits from 0") << RateCodes{{0, 1}} << 1 << 0 << 4;
        QTest::addRow("predecessor also without rate gives slow") << RateCodes{} << 7 << 0 << 4;
        QTest::addRow("a set rate is not inherited over")
            << RateCodes{{4, 1}, {5, 2}} << 5 << 1 << 2;
    }
    void selectingAppliesTheRateRules() {
        QFETCH(RateCodes, stored);
        QFETCH(int, selected);
        QFETCH(int, item);
        QFETCH(int, rate);
        Editor editor;
        QVERIFY(showActive(editor.window));
        for (const auto& [index, code] : stored)
            editor.table().setRate(index, code);
        // Read before the selection to show that inheriting copies the rate upwards and leaves its
        // source alone. In the row with nothing stored, 6 must still be without a rate after 7 has
        // become slow.
        const int below = editor.table().rate(selected - 1);
        editor.selectIndex(selected);
        QCOMPARE(editor.selectedRateItem(), item);
        QCOMPARE(editor.table().rate(selected), rate);
        QCOMPARE(editor.table().rate(selected - 1), below);
    }

    void steppingUpCarriesTheRateThroughUnsetEntries() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setRate(20, kestrix::kRateFast);
        editor.selectIndex(20);
        // Each step shows one entry, which stores the rate it inherits and so becomes the source
        // for the next: 21 takes fast from 20, 22 from 21, 23 from 22.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(editor.index, Qt::Key_Up);
        QCOMPARE(editor.index->text(), QStringLiteral("23"));
        for (int index = 21; index <= 23; ++index)
            QCOMPARE(editor.table().rate(index), kestrix::kRateFast);
        // Not shown yet, so it has inherited nothing.
        QCOMPARE(editor.table().rate(24), kestrix::kRateNone);
        QCOMPARE(editor.selectedRateItem(), 2);
    }

    // A code the window does not know (only the device sends one) leaves the
    // selection where it was and stays stored.
    void anUnknownRateCodeLeavesTheSelection() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setRate(4, kestrix::kRateMedium);
        editor.table().setRate(5, 3);
        editor.selectIndex(4);
        QCOMPARE(editor.selectedRateItem(), 1);
        editor.selectIndex(5);
        QCOMPARE(editor.selectedRateItem(), 1);
        // The button alone would not tell this from inheriting, since an unset 5 would also show
        // medium, taken from 4. The stored 3 shows that an unknown code counts as a rate that is
        // set.
        QCOMPARE(editor.table().rate(5), 3);
    }

    void showingTrimsTheTextForGood_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addRow("spaces at both ends") << QByteArray("  Room 12  ") << "Room 12";
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows, and the B, e and d of "Bed" are all hex digits.
        QTest::addRow("tabs and control characters") << QByteArray("\t\x01"
                                                                   "Bed 3\x1f\r")
                                                     << "Bed 3";
        QTest::addRow("blanks inside stay") << QByteArray(" A  B ") << "A  B";
        // Byte 0xa0 is a no-break space, which the trimming does not count as a blank. X is no hex
        // digit, so this literal needs no split.
        QTest::addRow("no-break spaces stay")
            << QByteArray("\xa0X\xa0") << QString::fromUtf8("\u00a0X\u00a0");
        QTest::addRow("only blanks") << QByteArray("   ") << "";
    }
    void showingTrimsTheTextForGood() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setText(9, stored.toStdString());
        editor.selectIndex(9);
        QCOMPARE(editor.text->text(), shown);
        // The table is compared too, because the trimmed text replaces the stored one and is not
        // just displayed. Latin-1 is enough here: the rows use no character outside it.
        QCOMPARE(QByteArray::fromStdString(std::string(editor.table().text(9))), shown.toLatin1());
    }

    // Showing changes the table in two ways only: no rate becomes the
    // inherited or the slow rate, and the text loses its blank ends. Showing
    // it again changes nothing, whether by IDtxt or by ShowEntry.
    void showingChangesOnlyRateAndTextAndOnlyOnce() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        TransmitterTable& table = editor.table();
        table.setRate(40, kestrix::kRateMedium);
        table.setDisabled(41, true);
        table.setPendant(41, true);
        table.setCapcode(41, "1234567");
        table.setText(41, " Ward \xe9 ");
        table.setTransmitterId(41, "16777215");
        editor.selectIndex(4); // a neighbour, shown on the way to 41
        // Typing 41 passes through 4, and showing 4 gives it the slow rate. The copy is taken
        // after that has happened, so entry 41 is the only one that may differ from it.
        const TransmitterTable before = table;
        editor.typeOver(editor.index, "41");

        // The expected table is the copy with the two permitted changes: medium, inherited from
        // 40, and the text without its outer blanks. Comparing whole tables also catches a stray
        // write to another entry.
        TransmitterTable expected = before;
        expected.setRate(41, kestrix::kRateMedium);
        expected.setText(41, "Ward \xe9");
        QVERIFY(table == expected);
        QVERIFY(editor.disabled->isChecked());
        QVERIFY(editor.pendant->isChecked());
        QCOMPARE(editor.capcode->text(), QStringLiteral("1234567"));
        QCOMPARE(editor.transmitterId->text(), QStringLiteral("16777215"));
        QCOMPARE(editor.text->text(), QString::fromUtf8("Ward é"));
        QCOMPARE(editor.text->cursorPosition(), 0); // shown from its beginning

        // Goes through 4 and 41 once more; both now have a rate and trimmed text, so neither has
        // anything left to change.
        editor.typeOver(editor.index, "41");
        QVERIFY(table == expected);
        editor.window.ShowEntry(41);
        QVERIFY(table == expected);
    }

    // A before of -1 means that no other index is selected first. Contact closures are numbered
    // from index 302, so the number is the index less 301: 309 gives 8. Leaving the special
    // indices hides the label but does not reset its caption, which is why 300 after 302 still
    // expects the text for closure 1.
    void specialIndicesAreAnnounced_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("caption");
        QTest::addRow("0 hides it, caption as it was") << -1 << 0 << false << "InfoLab";
        QTest::addRow("301 is the XEP pendant")
            << -1 << 301 << true << "This index is the XEP pendant";
        QTest::addRow("302 is contact closure 1")
            << -1 << 302 << true << "This index is contact closure 1";
        QTest::addRow("309 is contact closure 8")
            << -1 << 309 << true << "This index is contact closure 8";
        QTest::addRow("300 after 302 hides it, caption as it was")
            << 302 << 300 << false << "This index is contact closure 1";
    }
    void specialIndicesAreAnnounced() {
        QFETCH(int, before);
        QFETCH(int, selected);
        QFETCH(bool, visible);
        QFETCH(QString, caption);
        Editor editor;
        QVERIFY(showActive(editor.window));
        if (before >= 0)
            editor.selectIndex(before);
        editor.selectIndex(selected);
        // A widget counts as visible only if its window is shown as well, so this check depends on
        // showActive() above.
        QCOMPARE(editor.info->isVisible(), visible);
        QCOMPARE(editor.info->text(), caption);
    }

    // Enter moves from the ID to the capcode to the text; from the text it selects the next index,
    // here 0 to 1, shows that entry and returns to the ID field.
    void enterLeadsFromFieldToFieldAndOnToTheNextIndex() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setText(1, "Next one");
        // Attached before the first key, to show that the window acts on Enter without keeping it
        // from the edit, which still emits returnPressed.
        QSignalSpy textReturn(editor.text, &QLineEdit::returnPressed);
        editor.pressEnter(editor.transmitterId);
        QCOMPARE(editor.focusedName(), QStringLiteral("Captxt"));
        QTest::keyClick(editor.capcode, Qt::Key_Return);
        QCOMPARE(editor.focusedName(), QStringLiteral("Msgtxt"));
        QTest::keyClick(editor.text, Qt::Key_Return);
        QCOMPARE(editor.index->text(), QStringLiteral("1"));
        QCOMPARE(editor.text->text(), QStringLiteral("Next one"));
        QCOMPARE(editor.focusedName(), QStringLiteral("XmitIDtxt"));
        QCOMPARE(editor.transmitterId->selectedText(), editor.transmitterId->text());
        QCOMPARE(textReturn.size(), 1); // the edit still got its key
    }

    void otherKeysOnlyType() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.transmitterId->setFocus();
        QTest::keyClicks(editor.transmitterId, "12");
        QCOMPARE(editor.transmitterId->text(), QStringLiteral("12"));
        QCOMPARE(editor.focusedName(), QStringLiteral("XmitIDtxt"));
        // The index is still the one the window starts with, so typing has not stepped on to
        // another entry.
        QCOMPARE(editor.index->text(), QStringLiteral("0"));
    }

    void enterInTheTextStepsFromATypedIndex() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setText(13, "Thirteen");
        // The step must start from the number typed into IDtxt, 12 to 13, not from the index the
        // window opened with.
        editor.selectIndex(12);
        editor.pressEnter(editor.text);
        QCOMPARE(editor.index->text(), QStringLiteral("13"));
        QCOMPARE(editor.text->text(), QStringLiteral("Thirteen"));
        QCOMPARE(editor.focusedName(), QStringLiteral("XmitIDtxt"));
    }

    void enterInTheTextAt309OnlyMovesTheFocus() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.selectIndex(309);
        // Copied after the selection, since showing 3, 30 and 309 gives each of them a rate. From
        // here on Enter must change nothing: 309 is the last index and there is no next entry to
        // show.
        const TransmitterTable before = editor.table();
        editor.pressEnter(editor.text);
        QCOMPARE(editor.index->text(), QStringLiteral("309"));
        QCOMPARE(editor.focusedName(), QStringLiteral("XmitIDtxt"));
        QVERIFY(editor.table() == before);
    }

    // Typing 125 over the selected "0" shows 1, 12 and 125 in turn, each
    // through the rate rules and the trimming.
    void typingAnIndexShowsEachPrefix() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        TransmitterTable& table = editor.table();
        // Gives each prefix a different outcome, so a skipped or mixed-up one would show: 1
        // becomes slow because 0 is not a source, 12 takes medium from 11, and 125 takes fast from
        // 124.
        table.setRate(0, kestrix::kRateFast);
        table.setRate(11, kestrix::kRateMedium);
        table.setRate(124, kestrix::kRateFast);
        table.setText(1, " one ");
        table.setText(12, " twelve ");
        table.setText(125, " one two five ");
        editor.typeOver(editor.index, "125");
        QCOMPARE(table.rate(1), kestrix::kRateSlow);
        QCOMPARE(table.rate(12), kestrix::kRateMedium);
        QCOMPARE(table.rate(125), kestrix::kRateFast);
        QCOMPARE(table.text(1), std::string_view("one"));
        QCOMPARE(table.text(12), std::string_view("twelve"));
        QCOMPARE(table.text(125), std::string_view("one two five"));
        QCOMPARE(editor.text->text(), QStringLiteral("one two five"));
        QCOMPARE(editor.selectedRateItem(), 2);
    }

    void editsAreStoredAtOnceInTheTablesCodePage() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.selectIndex(6);
        editor.typeCharacters(editor.text, QString::fromUtf8(" Café € Ω "));
        // One byte for each character: é is stored as 0xe9, the euro sign as 0x80, and the omega,
        // which the code page lacks, as a question mark. The outer blanks are stored as well,
        // because trimming happens when an entry is shown and not while it is typed.
        QCOMPARE(editor.table().text(6), std::string_view(" Caf\xe9 \x80 ? "));
        // The leading zeros must survive, so the value has to be stored as text and not as a
        // number.
        editor.typeCharacters(editor.capcode, QStringLiteral("0012345"));
        QCOMPARE(editor.table().capcode(6), std::string_view("0012345"));
        editor.typeCharacters(editor.transmitterId, QStringLiteral("16777215"));
        QCOMPARE(editor.table().transmitterId(6), std::string_view("16777215"));
        // The edit keeps what was typed until the entry is shown again.
        QCOMPARE(editor.text->text(), QString::fromUtf8(" Café € Ω "));
    }

    // A paste that would put a line break, a tab or another control
    // character into a field changes nothing; a clean one goes in whole.
    void aPasteWithAControlCharacterIsRefused_data() {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("pasted");
        QTest::addRow("line feed in the text") << "Msgtxt"
                                               << "Hall, west\nwing";
        QTest::addRow("tab in the capcode") << "Captxt"
                                            << "001\t234";
        // Split so that the digits 1 and 2 are not read as part of the hex escape.
        QTest::addRow("escape in the ID") << "XmitIDtxt"
                                          << "\x1b"
                                             "12";
        QTest::addRow("C1 control in the text") << "Msgtxt" << QString(QChar(0x85)) + "Hall";
    }
    void aPasteWithAControlCharacterIsRefused() {
        QFETCH(QString, editName);
        QFETCH(QString, pasted);
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.selectIndex(6);
        auto* edit = control<QLineEdit>(editor.window, editName.toLatin1().constData());
        // Taken after the selection, which has already given entry 6 its rate, so only the paste
        // could make a difference.
        const kestrix::EntryValues before = kestrix::EntryValues::of(editor.table(), 6);
        edit->setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(kestrix::EntryValues::of(editor.table(), 6) == before);
        QCOMPARE(edit->text(), QString());
        // A clean paste into the same edit shows that the earlier one was refused for its content,
        // and not because pasting fails altogether.
        QApplication::clipboard()->setText(QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    void choicesAreStoredAtOnce() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.selectIndex(8);
        const std::array<int, 3> rateOfItem = {kestrix::kRateSlow, kestrix::kRateMedium,
                                               kestrix::kRateFast};
        // Starts with fast because entry 8, with no rate below it, already shows slow. Clicking
        // slow first would change nothing; in this order each click has to store a new code.
        for (const int item : {2, 1, 0}) {
            QTest::mouseClick(editor.rateItems[item], Qt::LeftButton);
            QCOMPARE(editor.table().rate(8), rateOfItem[item]);
        }
        QTest::mouseClick(editor.disabled, Qt::LeftButton);
        QVERIFY(editor.table().disabled(8));
        QTest::mouseClick(editor.pendant, Qt::LeftButton);
        QVERIFY(editor.table().pendant(8));
        // A second click on the same box shows that clearing is stored just as setting is.
        QTest::mouseClick(editor.pendant, Qt::LeftButton);
        QVERIFY(!editor.table().pendant(8));
        // The neighbours on both sides must be untouched, so the writes went to the selected index
        // alone.
        QVERIFY(!editor.table().disabled(7) && !editor.table().pendant(9));
    }

    // Selecting an index sets the disabled box from the table; the pendant box
    // comes with the entry.
    void theFlagsFollowTheSelectedIndex() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setDisabled(3, true);
        editor.table().setPendant(3, true);
        editor.selectIndex(3);
        QVERIFY(editor.disabled->isChecked() && editor.pendant->isChecked());
        editor.selectIndex(4);
        QVERIFY(!editor.disabled->isChecked() && !editor.pendant->isChecked());
        // Clearing the boxes to show entry 4 must not be written back as if the user had clicked
        // them; entry 3 keeps both flags.
        QVERIFY(editor.table().disabled(3) && editor.table().pendant(3));
    }

    // With IDtxt empty, each write-back reports the conversion error and
    // stores nothing; the control keeps what the user did.
    void withoutAnIndexEveryChangeIsRefused_data() {
        QTest::addColumn<QString>("changed");
        for (const char* name :
             {"Captxt", "Msgtxt", "XmitIDtxt", "FastRate", "DisableCk", "PendCk"})
            QTest::addRow("%s", name) << name;
    }
    void withoutAnIndexEveryChangeIsRefused() {
        QFETCH(QString, changed);
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.typeOver(editor.index, "");
        // typeOver() with no keys has only selected the old number; this key removes it.
        QTest::keyClick(editor.index, Qt::Key_Backspace);
        QCOMPARE(editor.index->text(), QString());
        const TransmitterTable before = editor.table();
        ModalBoxCatcher catcher;
        QWidget* target = control(editor.window, qPrintable(changed));
        // A single character or a single click makes exactly one change, and so one write-back and
        // one box. Typing more would raise a box for each character.
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            editor.typeCharacters(edit, QStringLiteral("5"));
        else
            QTest::mouseClick(target, Qt::LeftButton);
        // Retried while events are processed, because the box need not have been noted by the time
        // the input call returns.
        QTRY_COMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().text, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Kestrix"));
        QVERIFY(editor.table() == before);
    }

    void theEditorRecoversAtTheNextValidIndex() {
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setCapcode(7, "7777");
        ModalBoxCatcher catcher;
        editor.typeOver(editor.index, "x");
        QTRY_COMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().text, QStringLiteral("'x' is not a valid integer value."));
        // The index is still "x", so this write-back fails as well and adds the second box; the
        // count runs on from the first.
        editor.typeCharacters(editor.capcode, QStringLiteral("9"));
        QTRY_COMPARE(catcher.boxes().size(), 2);
        QCOMPARE(editor.capcode->text(), QStringLiteral("9"));
        // A valid number is enough to recover: the entry is loaded and its stored capcode replaces
        // the refused 9 in the edit.
        editor.selectIndex(7);
        QCOMPARE(editor.capcode->text(), QStringLiteral("7777"));
        // A failed conversion must not fall back to index 0, or the refused 9 would have ended up
        // there.
        QCOMPARE(editor.table().capcode(0), std::string_view());
    }

    // A number outside 0..309 is brought back into range and that entry shown.
    void anIndexOutsideTheTableIsBroughtIntoRange_data() {
        // The keys arrive one by one. For 400 the window sees 4, 40 and then 400, which becomes
        // 309. For -5 it first sees a lone minus, which is no number and raises the one expected
        // box; the 5 then completes -5, which becomes 0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("errorBoxes");
        QTest::addRow("400 becomes 309") << "400"
                                         << "309" << 0;
        QTest::addRow("999 becomes 309") << "999"
                                         << "309" << 0;
        QTest::addRow("-5 becomes 0, after the lone minus is refused") << "-5"
                                                                       << "0" << 1;
    }
    void anIndexOutsideTheTableIsBroughtIntoRange() {
        QFETCH(QString, typed);
        QFETCH(QString, index);
        QFETCH(int, errorBoxes);
        Editor editor;
        QVERIFY(showActive(editor.window));
        editor.table().setText(0, "Zero");
        editor.table().setText(309, "Last");
        // Starts at an entry that is neither end of the table, so that arriving at 0 or 309 can
        // only come from the typed number. The texts stored at both ends tell which entry is
        // really shown.
        editor.selectIndex(150);
        ModalBoxCatcher catcher;
        editor.typeOver(editor.index, typed);
        QCOMPARE(editor.index->text(), index);
        QCOMPARE(editor.text->text(),
                 index == "0" ? QStringLiteral("Zero") : QStringLiteral("Last"));
        QCOMPARE(catcher.boxes().size(), errorBoxes);
    }
};

// Supplies main() with an application object. The test class is declared in a source file rather
// than a header, so the code moc generates for it has to be included after the class, as done
// below.
QTEST_MAIN(EntryEditorTest)
#include "tst_entry_editor.moc"
