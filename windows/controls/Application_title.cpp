// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Application_title.h"

#include <windows.h>

std::wstring Application_title(std::wstring_view executable_path)
{
    // With no "\", "/" or ":", find_last_of gives npos and npos + 1 wraps to 0, so the whole text
    // is kept as the name.
    std::wstring_view name = executable_path.substr(executable_path.find_last_of(L"\\/:") + 1);
    name = name.substr(0, name.find(L'.'));
    std::wstring title(name);
    if (title.size() > 1)
        CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    return title;
}

const std::wstring& Application_title()
{
    static const std::wstring title = [] {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            // A length equal to the buffer's size means the path was cut short, so the buffer
            // doubles and the call repeats until the path fits.
            if (length < path.size()) {
                path.resize(length);
                return Application_title(path);
            }
            path.resize(path.size() * 2);
        }
    }();
    return title;
}
