// libFuzzer target: the input is the text of the bindings file. Whatever it
// holds is read; the text written of what was read must read back to the
// same bindings and the same kept lines, and write again to the same text.
// Unbinding each bound number must leave a text that binds it no more and
// binds every other number as before. A check that breaks aborts, which the
// fuzzer reports with the input.

#include "bindings_text.h"
#include "fuzz_checks.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace kestrix;
using fuzz::require;

BindingsText read(std::string_view text) {
    BindingsText contents;
    readBindingsText(text, contents);
    return contents;
}

void checkUnbinding(const BindingsText& contents, int number) {
    BindingsText changed = contents;
    require(removeBinding(changed, number));
    const BindingsText again = read(bindingsFileText(changed));
    std::map<int, PortBinding> expected = contents.bindings;
    expected.erase(number);
    require(again.bindings == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BindingsText contents = read(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const BindingsText::UnreadLine& line : contents.unreadLines)
        require(!line.why.empty() && !unreadLineText(line).empty());
    const std::string written = bindingsFileText(contents);
    const BindingsText again = read(written);
    require(again.bindings == contents.bindings);
    require(again.keptLines == contents.keptLines);
    require(bindingsFileText(again) == written);
    for (const auto& [number, binding] : contents.bindings)
        checkUnbinding(contents, number);
    return 0;
}
