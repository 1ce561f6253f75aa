// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Folder_watch.h"

// stop_ is a manual-reset event, unsignalled at first: once set it stays set until Watch resets it
// for the next thread.
Folder_watch::Folder_watch(HWND window, UINT message, DWORD changes)
    : window_(window),
      message_(message),
      changes_(changes),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}

Folder_watch::~Folder_watch()
{
    Stop();
    CloseHandle(stop_);
}

void Folder_watch::Watch(const std::wstring& folder)
{
    // Joins any earlier waiter first, so only one thread waits and waiter_ is never assigned while
    // joinable, which would call std::terminate.
    Stop();
    if (folder.empty())
        return;
    const HANDLE change = FindFirstChangeNotificationW(folder.c_str(), FALSE, changes_);
    if (change == INVALID_HANDLE_VALUE)
        return;
    ResetEvent(stop_);
    waiter_ = std::thread([this, change] {
        const HANDLE handles[] = {stop_, change};
        // Result 1 is the change handle; the stop event, a failure or anything else ends the loop.
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            PostMessageW(window_, message_, 0, 0);
            // Rearms the handle for the next change.
            if (!FindNextChangeNotification(change))
                break;
        }
        FindCloseChangeNotification(change);
    });
}

void Folder_watch::Stop()
{
    if (!waiter_.joinable())
        return;
    SetEvent(stop_);
    waiter_.join();
}
