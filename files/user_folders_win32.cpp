#include "user_folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <array>

namespace kestrix {
namespace {

// %LOCALAPPDATA%, the user's own folder on this machine (it does not roam
// with the profile). The known folder stands in when the variable is unset or
// not an absolute path, as for a program started by a service.
std::filesystem::path localAppData() {
    std::array<wchar_t, MAX_PATH> value{};
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        const std::filesystem::path folder(value.data());
        if (folder.is_absolute())
            return folder;
    }
    std::filesystem::path folder;
    PWSTR known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)))
        folder = known;
    CoTaskMemFree(known);
    return folder;
}

} // namespace

std::filesystem::path userFolder(UserFolder folder) {
    const std::filesystem::path kestrix = localAppData() / L"Kestrix";
    switch (folder) {
    case UserFolder::Ports:
        return kestrix / L"Ports";
    case UserFolder::Backups:
        return kestrix / L"Backups";
    case UserFolder::Traces:
        return kestrix / L"Traces";
    case UserFolder::History:
        return kestrix / L"History";
    case UserFolder::Window:
        return kestrix / L"Window";
    }
    return {};
}

} // namespace kestrix
