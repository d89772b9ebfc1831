/*
 * Checks the window's languages, first from the .ts files and then from running code. messagesOf
 * reads a .ts file into Message records and problemOf judges one record at a time, while a run of
 * lupdate over copies shows whether the files still match the sources. Other tests build the
 * window or the help window, or start the whole program, and look at texts, the kept setting, exit
 * status and error output. Tests of the kept setting first point XDG_CONFIG_HOME at a fresh
 * temporary folder, so they start without a kept language.
 */
#include "help_viewer.h"
#include "scoped_environment.h"
#include "tform1.h"
#include "window_controls.h"
#include "window_in_language.h"
#include "window_language.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kTranslationFolder = QStringLiteral(KESTRIX_TRANSLATIONS);

// One message element of a .ts file, with the name of the context it stands in.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty when done
};

// Reads the file as a stream: a context's name comes before its messages, so the last name read
// belongs to the messages that follow. The source and translation go into the message begun last.
// An unreadable or malformed file ends the whole test program through qFatal.
QList<Message> messagesOf(const QString& tsFile) {
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(tsFile));
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages.append({context, {}, {}, {}});
        else if (xml.name() == QLatin1String("source"))
            messages.last().source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // The attributes must be read first: readElementText moves the reader on to the end
            // tag, which has none.
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().translation = xml.readElementText();
        }
    }
    // atEnd() is also true after an error, so without this check a file broken halfway would pass
    // as a shorter list.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(tsFile), qPrintable(xml.errorString()));
    return messages;
}

// The placeholders %1, %2 ... of a text, sorted, each once.
QStringList placeholdersOf(const QString& text) {
    // The digits are taken together, so %12 is one placeholder and not %1 followed by a 2.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text))
        found.append(match.captured());
    // A translation may reorder or repeat placeholders: "%2: %1, %2" and "%1 in %2" both give %1,
    // %2.
    found.sort();
    found.removeDuplicates();
    return found;
}

// Why a message's translation is not finished; empty when it is.
QString problemOf(const Message& message) {
    const QString where = message.context + QStringLiteral(" \"") + message.source + '"';
    // Comes before the other checks, so an unfinished message without a translation is reported as
    // unfinished. The first problem found is the one returned.
    if (!message.type.isEmpty())
        return where + QStringLiteral(" is ") + message.type;
    if (message.translation.isEmpty())
        return where + QStringLiteral(" has no translation");
    // A source "%1 of %2" translated with %1 alone is reported as having the placeholders %1.
    if (placeholdersOf(message.translation) != placeholdersOf(message.source))
        return where + QStringLiteral(" has the placeholders ") +
               placeholdersOf(message.translation).join(',');
    // Qt shows "&&" as one ampersand, while a single "&" marks a shortcut key. Single ones are not
    // compared, since a translation may put its shortcut on another letter.
    if (message.translation.count(QStringLiteral("&&")) !=
        message.source.count(QStringLiteral("&&")))
        return where + QStringLiteral(" loses or adds an escaped ampersand");
    return {};
}

// For "de" this is kestrix_de.ts in the translation folder.
QString tsFileOf(const QString& language) {
    return kTranslationFolder + QStringLiteral("/kestrix_") + language + QStringLiteral(".ts");
}

// A file that cannot be opened reads as empty, so the result does not tell the two apart.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextIsTranslated_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("German") << "de";
        QTest::addRow("French") << "fr";
    }
    // Finished, with the English text's placeholders and escaped ampersands;
    // a failure lists every message that is not.
    void everyTextIsTranslated() {
        QFETCH(QString, language);
        const QList<Message> messages = messagesOf(tsFileOf(language));
        // A file without messages has no problems to find and would otherwise pass.
        QVERIFY(!messages.isEmpty());
        QStringList problems;
        for (const Message& message : messages)
            problems << problemOf(message);
        // Finished messages left empty strings in the list; they go before the list is judged.
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // lupdate over the window's sources into copies of the .ts files changes
    // nothing: no text marked for translation is missing from them, and none
    // of theirs is gone from the window.
    void translationsHoldTheWindowsTexts() {
        // lupdate rewrites the files it is given, so it works on copies and the source tree stays
        // as it is.
        QTemporaryDir copies;
        QVERIFY(copies.isValid());
        // The arguments of the build's kestrix_lupdate, "|" between them.
        QStringList arguments = QStringLiteral(KESTRIX_LUPDATE_ARGUMENTS).split(QLatin1Char('|'));
        // lupdate takes the names after -ts as the files to update, so the copies must follow this
        // option.
        arguments << QStringLiteral("-ts");
        const QStringList languages = kestrix::translatedLanguages();
        for (const QString& language : languages) {
            const QString copy = copies.filePath(QFileInfo(tsFileOf(language)).fileName());
            QVERIFY(QFile::copy(tsFileOf(language), copy));
            arguments << copy;
        }
        QProcess lupdate;
        lupdate.start(QStringLiteral(KESTRIX_LUPDATE), arguments);
        // Also false when lupdate could not be started or is still running after Qt's default of
        // 30 seconds.
        QVERIFY(lupdate.waitForFinished());
        // A lupdate that failed could leave the copies untouched, and the comparison below would
        // then pass without having checked anything.
        QCOMPARE(lupdate.exitCode(), 0);
        // The comparison is byte by byte, so a change in order or layout counts as well as a
        // changed text.
        for (const QString& language : languages)
            QVERIFY2(contentsOf(copies.filePath(QFileInfo(tsFileOf(language)).fileName())) ==
                         contentsOf(tsFileOf(language)),
                     qPrintable(tsFileOf(language) + " is not up to date: run the target "
                                                     "kestrix_lupdate and translate"));
    }

    void theProgramCarriesGermanAndFrench() {
        // The order counts too, as the lists are compared item by item.
        QCOMPARE(kestrix::translatedLanguages(), QStringList({"de", "fr"}));
        // English is known although it is not among the translated languages: the texts in the
        // source are already English.
        QVERIFY(kestrix::isKnownLanguage("en"));
        QVERIFY(kestrix::isKnownLanguage("fr"));
        QVERIFY(!kestrix::isKnownLanguage("xx"));
        QVERIFY(!kestrix::isKnownLanguage(""));
    }

    // The window's own texts and Qt's (a dialog's Cancel button) in the
    // language installed; English, and a language without translation, leave
    // the texts as written.
    void theWindowSpeaksTheInstalledLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("loadCaption");
        QTest::addColumn<QString>("qtCancel");
        QTest::addRow("English") << "en"
                                 << "Load Data"
                                 << "Cancel";
        QTest::addRow("German") << "de"
                                << "Daten laden"
                                << "Abbrechen";
        QTest::addRow("French") << "fr"
                                << "Lire données"
                                << "Annuler";
        QTest::addRow("no translation") << "it"
                                        << "Load Data"
                                        << "Cancel";
    }
    void theWindowSpeaksTheInstalledLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, loadCaption);
        QFETCH(QString, qtCancel);
        // With German installed first, the English and "it" rows would show "Daten laden" if the
        // earlier translation stayed in place.
        kestrix::installTranslations(*qApp, QStringLiteral("de")); // replaced, never added to
        // Declared before the window, so it is destroyed after it.
        const WindowInLanguage inLanguage(language);
        TForm1 window;
        QCOMPARE(control<QPushButton>(window, "Loadbut")->text(), loadCaption);
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), qtCancel);
    }

    // The command line's language wins over the setting; the setting, an
    // unknown code in it ignored, over the system's.
    void theStartLanguage() {
        QTemporaryDir config;
        const kestrix::testing::ScopedEnvironment home("XDG_CONFIG_HOME",
                                                       QFile::encodeName(config.path()));
        QVERIFY(kestrix::keptLanguage().isEmpty());
        // keepLanguage returns the reason for a failure; an empty string means the setting was
        // written.
        QCOMPARE(kestrix::keepLanguage("fr"), QString());
        QCOMPARE(kestrix::keptLanguage(), QStringLiteral("fr"));
        // An empty argument stands for a command line without a language, so the kept "fr"
        // decides; in the next line "de" overrides it.
        QCOMPARE(kestrix::startLanguage(""), QStringLiteral("fr"));
        QCOMPARE(kestrix::startLanguage("de"), QStringLiteral("de"));
        // Keeping an unknown code is not reported as an error, but the code is ignored when read
        // back, so "xx" also ends the earlier choice of "fr".
        QCOMPARE(kestrix::keepLanguage("xx"), QString());
        QVERIFY(kestrix::keptLanguage().isEmpty());
        QCOMPARE(kestrix::keepLanguage(""), QString());
        QVERIFY(kestrix::keptLanguage().isEmpty());
    }

    void aSettingThatCannotBeWrittenSaysWhy() {
        QTemporaryDir config;
        QFile blocker(config.filePath("kestrix"));
        // Opening for writing creates the file; constructing the QFile alone does not.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        const kestrix::testing::ScopedEnvironment home("XDG_CONFIG_HOME",
                                                       QFile::encodeName(config.path()));
        // The text of the reason depends on the system, so the test asks just that there is one.
        QVERIFY(!kestrix::keepLanguage("de").isEmpty());
        QVERIFY(kestrix::keptLanguage().isEmpty());
    }

    // The help window's language choice keeps the setting as it is chosen.
    void theHelpWindowChoosesTheLanguage() {
        QTemporaryDir config;
        const kestrix::testing::ScopedEnvironment home("XDG_CONFIG_HOME",
                                                       QFile::encodeName(config.path()));
        QWidget owner;
        kestrix::HelpViewer help(&owner);
        help.showContents();
        // The choice is found by its object name, so renaming it in the help window breaks this
        // test. findChild gives null when there is no match.
        auto* choice = owner.findChild<QComboBox*>(QStringLiteral("LanguageChoice"));
        QVERIFY(choice);
        QCOMPARE(choice->currentData().toString(), QString()); // the system's language
        QStringList codes;
        for (int item = 0; item < choice->count(); ++item)
            codes << choice->itemData(item).toString();
        // The order matters below: items 2 and 3 are checked by index, and the End and Home keys
        // rely on "fr" being last and the empty code first.
        QCOMPARE(codes, QStringList({"", "en", "de", "fr"}));
        // Languages are listed under their own names, whatever language the window is in.
        QCOMPARE(choice->itemText(2), QStringLiteral("Deutsch"));
        QCOMPARE(choice->itemText(3), QStringLiteral("Français"));
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_End);
        QCOMPARE(kestrix::keptLanguage(), QStringLiteral("fr"));
        // Home selects the first item, whose empty code returns the choice to the system's
        // language.
        QTest::keyClick(choice, Qt::Key_Home);
        QVERIFY(kestrix::keptLanguage().isEmpty());
    }

    // kestrix --language: a code it does not know ends it with status 1 and
    // the languages it knows; a known one is taken.
    void theCommandLinesLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addRow("unknown")
            << "xx" << 1 << "kestrix: unknown language \"xx\"; the window knows en, de, fr\n";
        // The code must match as a whole: "de_DE" is not shortened to "de".
        QTest::addRow("region") << "de_DE" << 1
                                << "kestrix: unknown language \"de_DE\"; the window knows en, de, "
                                   "fr\n";
        QTest::addRow("French") << "fr" << 0 << "";
    }
    void theCommandLinesLanguage() {
        QFETCH(QString, language);
        QFETCH(int, status);
        QFETCH(QString, error);
        QProcess kestrix;
        // With --check-help the run with a known language ends by itself too, which
        // waitForFinished needs.
        kestrix.start(QStringLiteral(KESTRIX_PROGRAM),
                      {QStringLiteral("--language"), language, QStringLiteral("--check-help")});
        QVERIFY(kestrix.waitForFinished());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(kestrix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kestrix.exitCode(), status);
        // Qt may warn before it, about the environment.
        const QString errors = QString::fromUtf8(kestrix.readAllStandardError());
        // Because of such warnings the output cannot be required to be empty, nor to equal the
        // message: a good run must not mention a language, and a refusal must end with the
        // message.
        if (error.isEmpty())
            QVERIFY2(!errors.contains(QStringLiteral("language")), qPrintable(errors));
        else
            QVERIFY2(errors.endsWith(error), qPrintable(errors));
    }

    // Without any display to open a window on, a language it does not know
    // is still refused in words, not by Qt's abort for want of a display.
    void anUnknownLanguageIsRefusedWithoutADisplay() {
        QProcess kestrix;
        // Starts from the full environment and takes out the display settings alone, so the
        // program keeps whatever else it needs to start.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, since a value such as "offscreen" would let Qt start without a
        // display.
        for (const char* display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(display));
        kestrix.setProcessEnvironment(environment);
        kestrix.start(QStringLiteral(KESTRIX_PROGRAM), {QStringLiteral("--language"), "xx"});
        QVERIFY(kestrix.waitForFinished());
        QCOMPARE(kestrix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kestrix.exitCode(), 1);
        // Compared in full, unlike above, so a complaint from Qt ahead of the refusal fails the
        // test.
        QCOMPARE(QString::fromUtf8(kestrix.readAllStandardError()),
                 QStringLiteral("kestrix: unknown language \"xx\"; the window knows en, de, fr\n"));
    }
};

// Creates the QApplication that the widgets and qApp need before the tests run.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
