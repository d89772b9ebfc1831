/*
 * Settles which language the window speaks and puts the matching translators into the application.
 * The set of languages comes from the names of the translation resources, and a code is checked
 * against that listing each time. The code that startLanguage picks goes on to
 * installTranslations, which clears the earlier translators before it loads new ones. Translators
 * are found again by name among the application's children, so no state is kept here.
 */
#include "window_language.h"

#include "setting_file.h"
#include "user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <filesystem>

namespace kestrix {
namespace {

// The translations the program carries: kestrix_CODE.qm for the window's
// texts and qtbase_CODE.qm for Qt's own, both compiled in as resources.
constexpr char kTranslationsFolder[] = ":/i18n";
constexpr char kWindowTranslation[] = "kestrix_";
constexpr char kQtTranslation[] = "qtbase_";
constexpr char kTranslationSuffix[] = ".qm";
// Installed translators carry this name, so that the next choice replaces them.
constexpr char kTranslatorName[] = "KestrixTranslator";
// The longest setting read back, in bytes: a language code, not a file.
constexpr std::size_t kSettingLimit = 32;

std::filesystem::path languageFile() {
    return userFolder(UserFolder::Window) / "language";
}

QString translationFile(const char* prefix, const QString& code) {
    return QString::fromLatin1(kTranslationsFolder) + QLatin1Char('/') +
           QString::fromLatin1(prefix) + code + QString::fromLatin1(kTranslationSuffix);
}

QString systemLanguage() {
    for (const QString& name : QLocale::system().uiLanguages()) {
        // QLocale's name puts the language before an underscore: "de-AT" becomes "de_AT", of which
        // section 0 is "de", the form the resources are named by.
        const QString code = QLocale(name).name().section(QLatin1Char('_'), 0, 0);
        if (isKnownLanguage(code))
            return code;
    }
    return QString::fromLatin1(kSourceLanguage);
}

void installTranslation(QCoreApplication& application, const QString& file) {
    auto* translator = new QTranslator(&application);
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
    // Only a translator that has loaded is installed, so a language without Qt's own file still
    // gets the window's texts.
    if (translator->load(file))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void removeTranslations(QCoreApplication& application) {
    // findChildren returns a list of its own, so deleting a child inside the loop does not disturb
    // the walk.
    for (QTranslator* translator : application.findChildren<QTranslator*>(
             QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

QStringList translatedLanguages() {
    const QString prefix = QString::fromLatin1(kWindowTranslation);
    const QString suffix = QString::fromLatin1(kTranslationSuffix);
    QStringList codes;
    // The code is what stands between prefix and suffix: "kestrix_de.qm" has 13 characters, less 8
    // and 3 leaves the 2 of "de".
    for (const QString& file :
         QDir(QString::fromLatin1(kTranslationsFolder)).entryList({prefix + '*' + suffix}))
        codes.append(file.mid(prefix.size(), file.size() - prefix.size() - suffix.size()));
    return codes;
}

QStringList knownLanguages() {
    return QStringList(QString::fromLatin1(kSourceLanguage)) + translatedLanguages();
}

bool isKnownLanguage(const QString& code) {
    return knownLanguages().contains(code);
}

QString keptLanguage() {
    const QString code =
        QString::fromStdString(keptSetting(languageFile(), kSettingLimit)).trimmed();
    // A kept code that is no longer among the translations counts as none, so startLanguage goes
    // on to the system's languages.
    return isKnownLanguage(code) ? code : QString();
}

QString keepLanguage(const QString& code) {
    if (const auto problem = keepSetting(languageFile(), code.toStdString()))
        return QString::fromStdString(problem->text());
    return {};
}

QString startLanguage(const QString& fromCommandLine) {
    if (!fromCommandLine.isEmpty())
        return fromCommandLine;
    const QString kept = keptLanguage();
    return kept.isEmpty() ? systemLanguage() : kept;
}

void installTranslations(QCoreApplication& application, const QString& code) {
    removeTranslations(application);
    // The old translators are already gone here, so returning early is what brings back the texts
    // as written.
    if (!translatedLanguages().contains(code))
        return;
    installTranslation(application, translationFile(kWindowTranslation, code));
    installTranslation(application, translationFile(kQtTranslation, code));
}

QString installedLanguage() {
    const auto* translator = QCoreApplication::instance()->findChild<QTranslator*>(
        QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly);
    return translator ? translator->language() : QString::fromLatin1(kSourceLanguage);
}

} // namespace kestrix
