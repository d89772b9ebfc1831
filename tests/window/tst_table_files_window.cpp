// Open Table, Save Table and the question on closing with unsaved changes,
// through the real window.

#include "file_contents.h"
#include "file_size_limit.h"
#include "modal_box_catcher.h"
#include "tform1.h"
#include "window_controls.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// A valid file: entries 0 and 5, settings of its own.
const QByteArray kTableFile = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                              "0,1234567,0012345,Front door,fast,0,0\r\n"
                              "5,42,0000042,\"  Caf\xC3\xA9, \"\"back\"\"  \",medium,1,1\r\n"
                              "\r\n"
                              "setting,value\r\n"
                              "fault hours,12\r\n"
                              "level 1,1234567\r\n"
                              "level 2,7654321\r\n"
                              "version 2.4,1\r\n";

QString textOf(const TForm1& window, const char* edit) {
    return control<QLineEdit>(window, edit)->text();
}

// Presses one button of the next message box, noting its text.
class BoxAnswer : public QObject {
public:
    // Looking starts at once and repeats, because a message box usually runs its own event loop:
    // the click or close() that opens it does not return until the box is answered. The timer
    // fires inside that loop, so this object must exist before the step that raises the box.
    explicit BoxAnswer(QMessageBox::StandardButton answer) : answer_(answer) {
        connect(&poll_, &QTimer::timeout, this, &BoxAnswer::answer);
        poll_.start(kPollInterval);
    }
    // One text for each box answered, in order, so a size of 0 shows that nothing was asked.
    const QStringList& texts() const { return texts_; }

private:
    static constexpr int kPollInterval = 10;
    // Looks for a box at every tick of the timer. Another kind of modal widget, or a box not yet
    // on screen, is left for a later tick.
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The text is taken before the click, since the click ends the box.
        texts_.append(box->text());
        if (QAbstractButton* button = box->button(answer_))
            button->click();
    }
    QMessageBox::StandardButton answer_;
    QTimer poll_;
    QStringList texts_;
};

} // namespace

// The tests share only the folder dir_; each makes its own TForm1, so no table or setting passes
// from one to the next. Files do stay in dir_ until the end, which is why saveOnClosing, which
// compares a whole folder listing, uses a folder of its own.
class TableFilesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void openReplacesTableAndSettingsAndShowsTheEntry() {
        TForm1 window;
        // The file has no entry 200, so this text must be gone after opening: the file replaces
        // the table and is not merged into it.
        window.document().table().setText(200, "left over");
        // Makes 5 the entry on show, so that the checks below can see its fields filled from the
        // file.
        control<QLineEdit>(window, "IDtxt")->setText("5");
        const QString path = writeFile("good.csv", kTableFile);

        QVERIFY(window.openTableFile(path));

        QCOMPARE(window.document().table().text(200), std::string_view(""));
        QCOMPARE(window.document().table().text(0), std::string_view("Front door"));
        QCOMPARE(window.document().table().rate(0), kestrix::kRateFast);
        QCOMPARE(textOf(window, "FltTxt"), QString("12"));
        QCOMPARE(textOf(window, "Lev1Txt"), QString("1234567"));
        QCOMPARE(textOf(window, "Lev2Txt"), QString("7654321"));
        QVERIFY(control<QCheckBox>(window, "VersCk")->isChecked());
        // Entry 5 shows as at the end of a load: its text trimmed, in the table too.
        QCOMPARE(textOf(window, "XmitIDtxt"), QString("42"));
        QCOMPARE(textOf(window, "Msgtxt"), QString::fromUtf8("Café, \"back\""));
        // The file spells the é in UTF-8 as the two bytes C3 A9, while the table holds it as the
        // single byte E9. The doubled quotes of the CSV field have become single ones, and the
        // comma inside the quotes did not split the field.
        QCOMPARE(window.document().table().text(5), std::string_view("Caf\xE9, \"back\""));
        QVERIFY(control<QCheckBox>(window, "PendCk")->isChecked());
        // A file brings disabled flags, so the shown entry's box follows it.
        QVERIFY(control<QCheckBox>(window, "DisableCk")->isChecked());
        QVERIFY(window.document().table().disabled(5));
        // Trimming entry 5 altered the table after the file was read, yet that must not count as a
        // change by the user.
        QVERIFY(!window.document().hasUnsavedChanges());
    }

    // A file that cannot be taken names itself and the reason, quotes what it
    // echoes, and changes nothing.
    void aBadFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("says");
        QByteArray badFlag = kTableFile;
        badFlag.replace("medium,1,1", "medium,1,2");
        QByteArray escapes = kTableFile;
        escapes.replace("medium,1,1", "medium,1,\x1b[2J\x1b]0;owned\x07" + QByteArray(100, 'x'));
        QTest::addRow("a flag that is no flag")
            << badFlag
            << "bad.csv was not opened: line 3: the pendant flag \"2\" is neither 0 nor 1";
        // The quoted value is cut after 40 characters, counted before escaping: the two escape
        // sequences with "owned" and the bell make 14, so 26 of the 100 x's remain before the
        // ellipsis. Each control character is spelled out, as \x1b for one.
        QTest::addRow("escape sequences, quoted and cut")
            << escapes
            << "line 3: the pendant flag \"\\x1b[2J\\x1b]0;owned\\x07" + QString(26, 'x') +
                   QChar(0x2026) + "\" is neither";
        QByteArray markup = kTableFile;
        markup.replace("medium,1,1", "medium,1,<b>bold</b>");
        QTest::addRow("markup, shown as it stands")
            << markup << "the pendant flag \"<b>bold</b>\" is neither";
        // The added 1048576 line feeds alone make up 1 MB, so the valid table in front of them
        // takes the file over the limit. Only the size can be the reason for refusing it.
        QTest::addRow("larger than 1 MB, however valid")
            << kTableFile + QByteArray(1 << 20, '\n') << "the file is larger than 1 MB";
    }
    void aBadFileChangesNothing() {
        QFETCH(QByteArray, file);
        QFETCH(QString, says);
        TForm1 window;
        ModalBoxCatcher boxes;
        window.document().table().setText(3, "mine");
        control<QLineEdit>(window, "Lev1Txt")->setText("111");
        // A copy, not a reference, so that the comparison after the refused file is with the table
        // as it was.
        const kestrix::TransmitterTable before = window.document().table();
        const QString path = writeFile("bad.csv", file);

        QVERIFY(!window.openTableFile(path));

        QCOMPARE(boxes.boxes().size(), 1);
        const QString message = boxes.boxes().front().text;
        QVERIFY2(message.contains(says), qPrintable(message));
        // The box must show its text as plain text, otherwise the row with <b> would be rendered
        // as bold instead of being shown as it stands.
        QVERIFY(boxes.boxes().front().plainText);
        // Other_Control covers the escape and bell characters and also line breaks, so the message
        // has to stay on one line with each such character spelled out.
        QVERIFY2(!std::any_of(message.begin(), message.end(),
                              [](QChar c) { return c.category() == QChar::Other_Control; }),
                 qPrintable(message));
        QVERIFY(window.document().table() == before);
        QCOMPARE(textOf(window, "Lev1Txt"), QString("111"));
        // The file's fault hours are 12. The 0 here shows that settings are not taken over either
        // when an entry is refused.
        QCOMPARE(textOf(window, "FltTxt"), QString("0"));
    }

    // A disk that fills up during Save: a box says why, the file that was there
    // stays as it was, and no temporary file is left beside it.
    void aFailedSaveKeepsTheOldFile() {
        TForm1 window;
        ModalBoxCatcher boxes;
        // The texts alone come to 100 times 25, or 2500 bytes. The limit set below is 100 bytes
        // above the old file's size, about 325 bytes, so the save is sure to run into it.
        for (int index = 0; index < 100; ++index)
            window.document().table().setText(index, "Twenty-five characters...");
        // Writing to the table directly does not mark the document unsaved, as browse() also
        // relies on. Typing in the window does, and the last check needs that.
        QTest::keyClicks(control(window, "Msgtxt"), "typed");
        const QString path = writeFile("kept.csv", kTableFile);
        {
            // The limit belongs to this block alone, so it covers the save and is gone before the
            // checks read the folder.
            const kestrix::testing::FileSizeLimit fullDisk(kTableFile.size() + 100);
            QVERIFY(!window.saveTableFile(path));
        }
        QCOMPARE(boxes.boxes().size(), 1);
        const QString message = boxes.boxes().front().text;
        QVERIFY2(message.contains("Could not save " + path + ": File too large"),
                 qPrintable(message));
        QCOMPARE(readFile(path), kTableFile);
        // The patterns match names that extend the file's own, with or without a leading dot, and
        // QDir::Hidden is needed for the dotted ones to be listed at all.
        QCOMPARE(QDir(QFileInfo(path).path())
                     .entryList({"kept.csv*", ".kept.csv*"}, QDir::Files | QDir::Hidden),
                 QStringList{"kept.csv"});
        QVERIFY(window.document().hasUnsavedChanges());
    }

    // Save writes what Open reads: the same table and settings come back.
    void saveThenOpenGivesTheSameImage() {
        TForm1 window;
        // A text that is hard on the format: it has outer spaces, a byte above ASCII, quotes and a
        // comma, and all of it must come back unchanged. Entry 7 is never shown here, so nothing
        // trims it.
        window.document().table().setText(7, " \x80 \"quoted\", ");
        window.document().table().setRate(7, 3);
        window.document().table().setPendant(300, true);
        control<QLineEdit>(window, "FltTxt")->setText("30");
        control<QLineEdit>(window, "Lev2Txt")->setText("0000007");
        // Showing an entry can write to it, for instance by storing slow for an unset rate. The
        // reopened window shows its entry on opening, so without this call the two tables could
        // differ at entry 0.
        window.ShowEntry(0); // as opening the file shows it
        const QString path = dir_.filePath("saved.csv");
        QVERIFY(window.saveTableFile(path));
        QVERIFY(!window.document().hasUnsavedChanges());

        TForm1 reopened;
        QVERIFY(reopened.openTableFile(path));
        QVERIFY(reopened.document().table() == window.document().table());
        QCOMPARE(textOf(reopened, "FltTxt"), QString("30"));
        QCOMPARE(textOf(reopened, "Lev2Txt"), QString("0000007"));
    }

    // The buttons ask the chooser; an empty answer does nothing.
    void buttonsGoThroughTheChooser() {
        TForm1 window;
        QStringList asked;
        QString answer = dir_.filePath("by-button.csv");
        // The chooser captures answer by reference, so clearing that string further down turns the
        // next reply into a cancel without setting a new chooser.
        window.setTableFileChooser([&](QWidget*, TForm1::TableFileAction action) {
            asked << (action == TForm1::TableFileAction::Open ? "open" : "save");
            return answer;
        });
        window.document().table().setText(9, "by button");
        QTest::mouseClick(control(window, "SaveTablebut"), Qt::LeftButton);
        QVERIFY(QFile::exists(answer));
        window.document().table().setText(9, "changed");
        QTest::mouseClick(control(window, "OpenTablebut"), Qt::LeftButton);
        QCOMPARE(window.document().table().text(9), std::string_view("by button"));
        answer.clear();
        window.document().table().setText(9, "kept");
        QTest::mouseClick(control(window, "OpenTablebut"), Qt::LeftButton);
        QCOMPARE(window.document().table().text(9), std::string_view("kept"));
        QCOMPARE(asked, QStringList({"save", "open", "open"}));
    }

    // Names beyond ASCII, and beyond the Windows code page, reach the file
    // system as the user chose them, both ways, and a box names them as such.
    void fileNamesBeyondAsciiOpenAndSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("Latin-1") << QString::fromUtf8("K\u00fcche \u00e9t\u00e9.csv");
        // The slash makes this a file in a subfolder, so the folder's name is put to the test as
        // well as the file's.
        QTest::addRow("beyond the code page")
            << QString::fromUtf8("\u75c5\u9662/\u0141\u00f3d\u017a \u2116 3.csv");
    }
    void fileNamesBeyondAsciiOpenAndSave() {
        QFETCH(QString, name);
        // Makes the subfolder that a name may contain; for a name without one this is dir_ itself,
        // which already exists, and mkpath succeeds.
        QVERIFY(QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(name)).path()));
        const QString path = dir_.filePath(name);
        TForm1 window;
        ModalBoxCatcher boxes;
        window.setTableFileChooser([&](QWidget*, TForm1::TableFileAction) { return path; });
        window.document().table().setText(3, "Stair B");
        QTest::mouseClick(control(window, "SaveTablebut"), Qt::LeftButton);
        QVERIFY(QFileInfo(path).isFile());
        // Asking for the path again could succeed even if it were garbled the same way both times;
        // the listing gives the name as the folder holds it.
        QVERIFY(QDir(QFileInfo(path).path())
                    .entryList(QDir::Files)
                    .contains(QFileInfo(path).fileName()));

        window.document().table().setText(3, "changed");
        QTest::mouseClick(control(window, "OpenTablebut"), Qt::LeftButton);
        QCOMPARE(window.document().table().text(3), std::string_view("Stair B"));

        QVERIFY(boxes.boxes().isEmpty());
        // A folder that was never made, so the save must fail, and its own name has a letter
        // beyond ASCII for the box to repeat.
        const QString missing =
            QFileInfo(path).path() + QString::fromUtf8("/\u00f6de/") + QFileInfo(path).fileName();
        QVERIFY(!window.saveTableFile(missing));
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().front().text.startsWith("Could not save " + missing + ": "),
                 qPrintable(boxes.boxes().front().text));
    }

    void aFailedSaveSaysSoAndStaysUnsaved_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("says");
        QTest::addRow("no such folder") << "0"
                                        << "missing/x.csv"
                                        << "Could not save";
        QTest::addRow("fault time no number") << "ten"
                                              << "x.csv"
                                              << "fault time \"ten\"";
    }
    void aFailedSaveSaysSoAndStaysUnsaved() {
        QFETCH(QString, fault);
        QFETCH(QString, where);
        QFETCH(QString, says);
        TForm1 window;
        ModalBoxCatcher boxes;
        // The first row has a valid fault time and a folder that does not exist; the second has a
        // usable path and a fault time that is no number. Each save thus has one reason to fail.
        control<QLineEdit>(window, "FltTxt")->setText(fault);
        QTest::keyClicks(control(window, "Msgtxt"), "typed");
        QVERIFY(!window.saveTableFile(dir_.filePath(where)));
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().front().text.contains(says), qPrintable(boxes.boxes().front().text));
        QVERIFY(window.document().hasUnsavedChanges());
        QVERIFY(!QFile::exists(dir_.filePath(where)));
    }

    // Only the user's own changes count; each row changes one thing after
    // browsing and (when asked) answers the close question.
    void closingAsksOnlyWithUnsavedChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        QTest::addRow("browse entries only") << "browse" << false;
        QTest::addRow("type a text") << "text" << true;
        QTest::addRow("click a rate") << "rate" << true;
        QTest::addRow("click the disable box") << "disable" << true;
        QTest::addRow("click the version box") << "version" << true;
        QTest::addRow("step the fault time") << "step" << true;
        QTest::addRow("type a Level") << "level" << true;
        QTest::addRow("type a text, then save") << "save" << false;
        QTest::addRow("type a text, then open") << "open" << false;
    }
    void closingAsksOnlyWithUnsavedChanges() {
        QFETCH(QString, change);
        QFETCH(bool, asks);
        TForm1 window;
        QVERIFY(showActive(window));
        auto* mark = control<QLabel>(window, "UnsavedMark");
        // Browsing comes before the change in every row, so a mark that appeared merely from
        // showing entries would be caught here and not be taken for the row's own change.
        browse(window);
        QVERIFY(!mark->isVisible());
        makeChange(window, change);
        // The window shows beforehand what the question will be about.
        QCOMPARE(mark->isVisible(), asks);

        BoxAnswer discard(QMessageBox::Discard);
        QTest::mouseClick(control(window, "Exitbut"), Qt::LeftButton);

        // The window closes in every row, either unasked or after Discard. Only the number of
        // boxes tells the two apart.
        QVERIFY(!window.isVisible());
        QCOMPARE(discard.texts().size(), asks ? 1 : 0);
    }

    // Cancel keeps the window with its changes; the close box asks as well.
    void cancelKeepsTheWindow() {
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::keyClicks(control(window, "Captxt"), "123");
        {
            // The block ends this answerer before the next one is made. With both alive, either
            // could reach the second question first, and Cancel would keep the window open.
            BoxAnswer cancel(QMessageBox::Cancel);
            window.close();
            QCOMPARE(cancel.texts().size(), 1);
        }
        QVERIFY(window.isVisible());
        QCOMPARE(window.document().table().capcode(0), std::string_view("123"));
        BoxAnswer discard(QMessageBox::Discard);
        QTest::mouseClick(control(window, "Exitbut"), Qt::LeftButton);
        QCOMPARE(discard.texts().size(), 1);
        QVERIFY(!window.isVisible());
    }

    // Save on closing saves as Save Table... does and closes; a file dialog
    // cancelled, or a save that fails (and says why), keeps the window open
    // with its changes and marked unsaved.
    void saveOnClosing_data() {
        QTest::addColumn<QString>("chosen"); // the file, in the test folder; "" cancels
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("says"); // the failure's box, "" for none
        QTest::addRow("saved") << "closing.csv" << true << "";
        QTest::addRow("file dialog cancelled") << "" << false << "";
        QTest::addRow("the save fails")
            << "no such folder/closing.csv" << false << "Could not save ";
    }
    void saveOnClosing() {
        QFETCH(QString, chosen);
        QFETCH(bool, closes);
        QFETCH(QString, says);
        const QTemporaryDir folder;
        TForm1 window;
        QVERIFY(showActive(window));
        std::vector<TForm1::TableFileAction> asked;
        window.setTableFileChooser([&](QWidget*, TForm1::TableFileAction action) {
            asked.push_back(action);
            // An empty choice is passed on as an empty string, because filePath("") would give the
            // folder's own path instead of a cancel.
            return chosen.isEmpty() ? QString() : folder.filePath(chosen);
        });
        QTest::keyClicks(control(window, "Msgtxt"), "typed");
        {
            ModalBoxCatcher boxes(QMessageBox::Save);
            QTest::mouseClick(control(window, "Exitbut"), Qt::LeftButton);
            // The question on closing is always the first box. A failed save adds a second with
            // its reason, while a cancelled file dialog adds none.
            QCOMPARE(boxes.boxes().size(), says.isEmpty() ? 1 : 2);
            QVERIFY(boxes.boxes().first().text.contains("Save them before closing?"));
            if (!says.isEmpty())
                QVERIFY2(boxes.boxes().last().text.contains(says),
                         qPrintable(boxes.boxes().last().text));
        }
        QVERIFY(asked == std::vector{TForm1::TableFileAction::Save});
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(window.document().hasUnsavedChanges(), !closes);
        // isVisible() is false for any child of a closed window, whatever the mark's own state.
        // isVisibleTo() leaves the window's state out, so the check means something in the row
        // that closes too.
        QCOMPARE(control<QLabel>(window, "UnsavedMark")->isVisibleTo(&window), !closes);
        QCOMPARE(window.document().table().text(0), std::string_view("typed"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 closes ? QStringList{chosen} : QStringList());
        if (closes)
            QVERIFY(readFile(folder.filePath(chosen)).contains(",typed,"));
    }

private:
    // Hides the global function of the same name, so the call inside needs its "::" or it would
    // call itself without end. A failure ends the run through qFatal, since QVERIFY returns
    // without a value and cannot be used in a function that returns one.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        if (!::writeFile(path, bytes))
            qFatal("cannot write the test file %s", qPrintable(name));
        return path;
    }

    // Steps through entries with their rates unset: showing them stores slow
    // and trims, none of which is the user's change.
    static void browse(TForm1& window) {
        // Entry 2 is among those shown below, so showing it has something to trim.
        window.document().table().setText(2, "  untrimmed  ");
        auto* index = control<QLineEdit>(window, "IDtxt");
        for (const char* shown : {"1", "2", "3", "301"}) {
            index->selectAll();
            QTest::keyClicks(index, shown);
        }
        index->setFocus();
        QTest::keyClick(index, Qt::Key_Down);
    }

    // For "save" and "open" a text is typed first, so that there is a change for the save or the
    // open to clear. A QVERIFY that fails in here leaves only this helper; the calling test goes
    // on, with the failure recorded.
    void makeChange(TForm1& window, const QString& change) {
        if (change == "text" || change == "save" || change == "open")
            QTest::keyClicks(control(window, "Msgtxt"), "typed");
        else if (change == "rate")
            QTest::mouseClick(control(window, "FastRate"), Qt::LeftButton);
        else if (change == "disable")
            QTest::mouseClick(control(window, "DisableCk"), Qt::LeftButton);
        else if (change == "version")
            QTest::mouseClick(control(window, "VersCk"), Qt::LeftButton);
        else if (change == "step")
            QTest::keyClick(control(window, "FltTxt"), Qt::Key_Up);
        else if (change == "level")
            QTest::keyClicks(control(window, "Lev1Txt"), "5");
        if (change == "save")
            QVERIFY(window.saveTableFile(dir_.filePath("close.csv")));
        if (change == "open")
            QVERIFY(window.openTableFile(writeFile("close-open.csv", kTableFile)));
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(TableFilesWindowTest)
#include "tst_table_files_window.moc"
