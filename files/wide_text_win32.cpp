/*
 * Turns the system's UTF-16 texts into UTF-8, asking WideCharToMultiByte() first for the length
 * and then for the bytes.
 */
#include "wide_text.h"

#include <windows.h>

#include <climits>

namespace kestrix {

std::string utf8FromWide(std::wstring_view text) {
    // The conversion takes its length as an int, and a length of zero is an error to it.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int wideLength = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string systemErrorText(unsigned long code) {
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string utf8 = length > 0 ? utf8FromWide({text, length}) : "(no text for this error)";
    // The system allocated this buffer, so LocalFree() releases it, once utf8 holds its own copy;
    // null is allowed.
    LocalFree(text);
    return utf8;
}

} // namespace kestrix
