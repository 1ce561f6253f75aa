// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <thread>

// Tells a window, by a message posted to it, that a name in the folder it
// watches came, went or changed: a thread of its own waits on the system's
// change notification. Only that something changed is told; the preview
// reads the folder again whole, so each change's own record is not wanted.
class Folder_watch {
public:
    // changes: what counts, names alone by default; a history also hears
    // its records written.
    Folder_watch(HWND window, UINT message, DWORD changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    ~Folder_watch();
    Folder_watch(const Folder_watch&) = delete;
    Folder_watch& operator=(const Folder_watch&) = delete;

    // Watches folder from now on, or nothing for an empty path or a folder
    // that cannot be watched.
    void Watch(const std::wstring& folder);

private:
    void Stop();

    HWND window_;
    UINT message_;
    DWORD changes_;
    HANDLE stop_;
    std::thread waiter_;
};
