/*
 * Reads the user's light or dark setting from the registry once, when called, and in dark mode
 * gives the whole application another style and palette; in light mode it leaves both alone.
 */
#include "system_colour_scheme.h"

#include "dark_palette.h"

#include <QApplication>
#include <QSettings>
#include <QStyleFactory>

namespace kestrix {

namespace {

// Where Windows keeps whether applications are to be light or dark.
constexpr char kPersonalizeKey[] =
    R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)";
constexpr char kAppsUseLightTheme[] = "AppsUseLightTheme";

bool appsUseDarkMode() {
    const QSettings personalize(QString::fromLatin1(kPersonalizeKey), QSettings::NativeFormat);
    // A missing value counts as 1, so the window stays light.
    return personalize.value(QString::fromLatin1(kAppsUseLightTheme), 1).toInt() == 0;
}

} // namespace

void followSystemColourScheme() {
    if (!appsUseDarkMode())
        return;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
}

} // namespace kestrix
