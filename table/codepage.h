#pragma once

#include <string>
#include <string_view>

namespace kestrix {

// The table holds one byte per character in Windows-1252, the code page the
// device's texts are written in. Controls hold UTF-16.

// Encodes UTF-16 text into Windows-1252. A character the code page cannot hold
// becomes one '?' (a surrogate pair counts as one character), never a control
// byte.
std::string toCodePage(std::u16string_view text);

// Decodes Windows-1252 bytes into UTF-16. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, as the Windows conversion does.
std::u16string fromCodePage(std::string_view bytes);

} // namespace kestrix
