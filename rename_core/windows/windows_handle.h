// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <utility>

namespace quillot {

// A kernel object's handle, closed when it goes.
class Handle {
public:
    // Defaults to INVALID_HANDLE_VALUE, the empty state. valid() also counts nullptr as empty,
    // because some Win32 calls report failure with a null handle rather than INVALID_HANDLE_VALUE.
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    // Leaves the source empty, so only one of the two closes the handle. Copies are deleted and no
    // move assignment is declared, so a Handle can only be moved into a new one.
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

}  // namespace quillot
