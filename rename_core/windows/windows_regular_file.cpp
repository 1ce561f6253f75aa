// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/regular_file.h"

#include "rename_core/names/wide_text.h"
#include "rename_core/texts/io_error.h"

#include <windows.h>

#include <algorithm>

namespace quillot {

Regular_file::Regular_file(const std::string& native_path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE))
{
    // Read, write and delete are all shared, so others may change, rename or delete the file while
    // it is open here. OPEN_EXISTING means a missing file fails rather than being created.
    const HANDLE file = CreateFileW(Wide_string_of(native_path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw Io_error(static_cast<int>(GetLastError()));
    // The handle is stored before the type check, but the failing branch closes it by hand: a
    // constructor that throws never runs its own destructor.
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // A name such as CON.jpg opens a device, a pipe's is a pipe: only a
    // file on a disk is read.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        throw Io_error(io_code::not_a_regular_file);
    }
    // The size is taken once, at opening. size_ is never updated afterwards, even if the file
    // grows or shrinks.
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

Regular_file::~Regular_file()
{
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

// Each pass reads at an absolute offset given through OVERLAPPED, so the file pointer is never
// used. The loop repeats because one ReadFile may return fewer bytes than asked. Fewer than size
// bytes come back only when the end of the file is reached.
std::size_t Regular_file::Read_at(std::uint64_t offset, void* into, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>((offset + done) & 0xffffffffU);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD read = 0;
        // Each pass asks for at most 1 GiB, which fits a DWORD count. For example, a 3 GiB request
        // takes three passes, provided each one is served in full.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 30));
        if (!ReadFile(reinterpret_cast<HANDLE>(handle_), static_cast<char*>(into) + done, wanted, &read, &at)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            throw Io_error(static_cast<int>(error));
        }
        if (read == 0)
            break;
        done += read;
    }
    return done;
}

}  // namespace quillot
