/*
 * Converts through std::u8string, which std::filesystem treats as UTF-8 whatever the platform's
 * native path encoding.
 */
#include "path_text.h"

namespace kestrix {

std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path pathFromText(std::string_view text) {
    return std::u8string(text.begin(), text.end());
}

} // namespace kestrix
