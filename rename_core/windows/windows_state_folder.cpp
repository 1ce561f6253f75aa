// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/names/wide_text.h"
#include "rename_core/system/state_folder.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/windows/windows_handle.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace quillot {

namespace {

// A lock far past any end a state file reaches: the file's bytes stay
// readable to others (a lock on Windows bars the bytes it covers), while
// a second lock fails.
constexpr DWORD lock_offset_high = 0x7fffffff;

[[noreturn]] void Raise_last_error()
{
    throw Io_error(static_cast<int>(GetLastError()));
}

// With none, it succeeds without locking. With now, it makes one attempt. With any other mode it
// retries every 5 ms and gives up after 500 ms. The lock covers the single byte at
// lock_offset_high, so the readable bytes are never barred.
bool Lock(HANDLE file, State_folder::Locking locking)
{
    using Locking = State_folder::Locking;
    if (locking == Locking::none)
        return true;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        OVERLAPPED where{};
        where.OffsetHigh = lock_offset_high;
        // LOCKFILE_FAIL_IMMEDIATELY keeps each attempt from blocking, so the deadline is checked
        // between tries. No unlock is made here: the lock lasts until the handle closes.
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))
            return true;
        if (locking == Locking::now || std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Owns the handle, and with it any lock taken by Lock. Each method raises Io_error carrying the
// system's error code when a call fails.
class Windows_state_file : public State_file {
public:
    explicit Windows_state_file(Handle file) : file_(std::move(file)) {}

    void Append(std::string_view bytes) override
    {
        LARGE_INTEGER end{};
        // The pointer is moved to the present end before every append. Bytes therefore land after
        // whatever the file holds now, even after a Truncate.
        if (!SetFilePointerEx(file_.get(), end, nullptr, FILE_END))
            Raise_last_error();
        while (!bytes.empty()) {
            // Chunks of at most 16 MiB fit a DWORD. Only the bytes actually written are dropped,
            // so a short write is finished on the next pass.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
            DWORD written = 0;
            if (!WriteFile(file_.get(), bytes.data(), chunk, &written, nullptr))
                Raise_last_error();
            bytes.remove_prefix(written);
        }
    }

    void Truncate(std::uint64_t size) override
    {
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        // The file is cut where the pointer is set. A size past the current end lengthens the file
        // instead.
        if (!SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.get()))
            Raise_last_error();
    }

    // Windows writes a file's entry in its folder with its data.
    void Flush() override
    {
        if (!FlushFileBuffers(file_.get()))
            Raise_last_error();
    }

    std::uint64_t Size() override
    {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file_.get(), &size))
            Raise_last_error();
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    // A positional read like Regular_file::Read_at. If the end is reached first, the string is
    // shrunk to the bytes actually read; an offset at or past the end gives an empty string.
    std::string Read(std::uint64_t offset, std::size_t size) override
    {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(offset + got);
            where.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
            DWORD length = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 24));
            if (!ReadFile(file_.get(), bytes.data() + got, chunk, &length, &where)) {
                if (GetLastError() == ERROR_HANDLE_EOF)
                    break;
                Raise_last_error();
            }
            if (length == 0)
                break;
            got += length;
        }
        bytes.resize(got);
        return bytes;
    }

    // Gone when the last handle closes; until then no one can open it anew.
    void Remove() override
    {
        // Needs DELETE access, which Create and any locking Open ask for. A file opened with
        // Locking::none holds only read access, so this raises.
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (!SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition))
            Raise_last_error();
    }

private:
    Handle file_;
};

// Refuses an empty name, "." and "..", and any slash, backslash or colon, so a name cannot leave
// the folder. For example, "..\x" and "a:b" are both refused.
bool Is_plain_name(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

constexpr DWORD file_access = GENERIC_READ | GENERIC_WRITE | DELETE;
constexpr DWORD file_sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Windows_state_folder : public State_folder {
public:
    explicit Windows_state_folder(std::wstring path) : path_(std::move(path)) {}

    // CREATE_NEW never overwrites a file. The result is null when the name is already taken or the
    // new file cannot be locked. An invalid name, or any other failure, throws.
    std::unique_ptr<State_file> Create(const std::string& name) override
    {
        if (!Is_plain_name(name))
            throw Io_error(io_code::invalid_file_name);
        Handle file(CreateFileW(Path_of(name).c_str(), file_access, file_sharing, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)
                return nullptr;
            Raise_last_error();
        }
        // When locking fails, the new file stays on disk. The Handle closes it as null is
        // returned.
        if (!Lock(file.get(), Locking::now))
            return nullptr;
        return std::make_unique<Windows_state_file>(std::move(file));
    }

    // Every problem with the name or the file gives null instead of an exception. That covers a
    // refused or unconvertible name, a missing file, anything other than a plain file on disk, and
    // a lock that cannot be had.
    std::unique_ptr<State_file> Open(const std::string& name, Locking locking) override
    {
        if (!Is_plain_name(name))
            return nullptr;
        std::wstring path;
        try {
            path = Path_of(name);
        } catch (const Io_error&) {
            return nullptr;
        }
        // The link itself, should one be put here, is opened, and refused below.
        // Only read, the least access is asked for: a program holding the
        // record with read sharing alone does not hide it from the history.
        Handle file(CreateFileW(path.c_str(), locking == Locking::none ? GENERIC_READ : file_access, file_sharing,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION information;
        // FILE_FLAG_OPEN_REPARSE_POINT opened the link itself, so its reparse attribute shows
        // here. A link or junction is refused, and so are folders and devices, whose type is not
        // FILE_TYPE_DISK.
        if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(file.get(), &information) ||
            (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            return nullptr;
        // With a waiting mode, this can take up to half a second.
        if (!Lock(file.get(), locking))
            return nullptr;
        return std::make_unique<Windows_state_file>(std::move(file));
    }

    // A handle of Quillot's shares everything: a file that cannot even be
    // read is held by another program.
    bool Is_held(const std::string& name) override
    {
        if (!Is_plain_name(name))
            return false;
        // Opens for reading with every kind of sharing. When the open fails, the answer is not
        // held.
        Handle file(CreateFileW(Path_of(name).c_str(), GENERIC_READ, file_sharing, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.valid())
            return false;
        OVERLAPPED where{};
        where.OffsetHigh = lock_offset_high;
        // If the test lock on the same byte is refused, some open handle holds that lock. When it
        // is granted, it is released at once, so the check leaves nothing locked.
        if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where))
            return true;
        UnlockFileEx(file.get(), 0, 1, 0, &where);
        return false;
    }

    // Returns each entry whose name starts with prefix; an empty prefix matches every entry. A
    // folder that cannot be searched gives an empty list rather than an error.
    std::vector<std::string> Names(std::string_view prefix) override
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        const std::wstring pattern = path_ + L"\\*";
        HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            std::string name = Bytes_of_wide(data.cFileName);
            if (std::string_view(name).starts_with(prefix))
                names.push_back(std::move(name));
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return names;
    }

    std::string Path() const override
    {
        const std::wstring_view shown = std::wstring_view(path_).substr(4);  // without \\?\ before it
        return Bytes_of_wide(shown);
    }

private:
    // Wide_string_of can throw Io_error for a name it cannot convert. Open catches it, while
    // Create and Is_held let it through.
    std::wstring Path_of(const std::string& name) const { return path_ + L"\\" + Wide_string_of(name); }

    std::wstring path_;  // in its \\?\ form
};

// Empty when the folder is unknown. CoTaskMemFree runs on both paths, because
// SHGetKnownFolderPath's buffer must be freed even on failure, and freeing null does nothing.
std::wstring Local_application_data()
{
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        result = path;
    CoTaskMemFree(path);
    return result;
}

}  // namespace

// Converts the path, prefixes it once, creates the folder if it is missing, and then accepts only
// a real directory. Each failure returns null instead of throwing.
std::unique_ptr<State_folder> Open_state_folder_at(const std::string& path)
{
    std::wstring wide;
    try {
        wide = Wide_string_of(path);
    } catch (const Io_error&) {
        return nullptr;
    }
    if (!wide.starts_with(L"\\\\?\\"))
        wide = L"\\\\?\\" + wide;
    // A user's folder under the profile inherits its rights: the user's own.
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return nullptr;
    // Checked after creating: ERROR_ALREADY_EXISTS only says the name is taken. A file or a
    // junction under that name is caught here.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return nullptr;
    return std::make_unique<Windows_state_folder>(wide);
}

std::unique_ptr<State_folder> Open_user_state_folder()
{
    // Null when the profile's local application data folder is unknown. Otherwise the state folder
    // is Quillot inside it, created on first use.
    const std::wstring local = Local_application_data();
    if (local.empty())
        return nullptr;
    return Open_state_folder_at(Bytes_of_wide(local + L"\\Quillot"));
}

}  // namespace quillot
