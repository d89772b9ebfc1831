#include "unit_images.h"

#include "file_read.h"
#include "file_replace.h"
#include "sha256.h"
#include "table_file.h"

#include <system_error>

namespace kestrix {

namespace {

// A file name of 32 hex digits for a key, whatever characters the labels hold.
constexpr std::size_t kNameDigits = 32;

} // namespace

std::vector<std::string> UnitImages::keysOf(const std::string& site, const std::string& unit,
                                            const std::string& portKey) {
    std::vector<std::string> keys;
    if (!unit.empty())
        keys.push_back("labels\n" + site + "\n" + unit);
    if (!portKey.empty())
        keys.push_back("port\n" + portKey);
    return keys;
}

std::filesystem::path UnitImages::fileOf(const std::string& key) const {
    return folder_ / (sha256Hex(key).substr(0, kNameDigits) + ".csv");
}

std::optional<DeviceImage> UnitImages::previous(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) {
        const std::filesystem::path file = fileOf(key);
        std::error_code error;
        if (!std::filesystem::exists(file, error))
            continue;
        try {
            return readTableFileAt(file);
        } catch (const FileReadError&) {
        } catch (const TableFileError&) {
            // A file that cannot be read is as good as none: the next key may
            // have one, and the next action replaces it.
        }
    }
    return std::nullopt;
}

std::optional<FileProblem> UnitImages::keep(const std::vector<std::string>& keys,
                                            const DeviceImage& image) const {
    if (keys.empty())
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return FileProblem{folder_, error.message()};
    std::string text;
    try {
        text = writeTableFile(image);
    } catch (const TableFileError& failure) {
        return FileProblem{fileOf(keys.front()), failure.what()};
    }
    for (const std::string& key : keys)
        if (auto problem = replaceFile(fileOf(key), text))
            return problem;
    return std::nullopt;
}

} // namespace kestrix
