#pragma once

#include "window_language.h"

#include <QApplication>

// Puts the window's texts into a language for the life of the object (a
// test), and back into English after it.
class WindowInLanguage {
public:
    explicit WindowInLanguage(const QString& language) {
        kestrix::installTranslations(*qApp, language);
    }
    ~WindowInLanguage() {
        kestrix::installTranslations(*qApp, QString::fromLatin1(kestrix::kSourceLanguage));
    }
    WindowInLanguage(const WindowInLanguage&) = delete;
    WindowInLanguage& operator=(const WindowInLanguage&) = delete;
};
