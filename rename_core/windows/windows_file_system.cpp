// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/windows/windows_file_system.h"

#include "rename_core/names/wide_text.h"
#include "rename_core/names/windows_file_names.h"
#include "rename_core/system/start_folder.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/windows/windows_handle.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quillot {

namespace {

constexpr std::wstring_view long_path_prefix = L"\\\\?\\";
constexpr std::wstring_view unc_long_path_prefix = L"\\\\?\\UNC\\";

// "\\?\C:\" is the root folder; "\\?\C:" would be the volume itself.
bool Is_drive_root(std::wstring_view long_path)
{
    return long_path.size() == long_path_prefix.size() + 3 && long_path[long_path.size() - 2] == L':';
}

std::wstring Without_trailing_separators(std::wstring path)
{
    while (path.size() > long_path_prefix.size() && path.back() == L'\\' && !Is_drive_root(path))
        path.pop_back();
    if (path.size() == long_path_prefix.size() + 2 && path.back() == L':')
        path.push_back(L'\\');
    return path;
}

std::wstring Full_path_of(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return {};
    full.resize(length);
    return full;
}

// The \\?\ form of a path as the user typed it, relative or not: no length
// limit, and no trailing dot or space cut off a name on the way.
std::wstring Long_path_of(const std::wstring& typed)
{
    if (typed.starts_with(long_path_prefix))
        return Without_trailing_separators(typed);
    const std::wstring full = Full_path_of(typed);
    if (full.starts_with(L"\\\\.\\") || full.empty())
        return {};  // a device, not a folder
    if (full.starts_with(L"\\\\"))
        return Without_trailing_separators(std::wstring(unc_long_path_prefix) + full.substr(2));
    return Without_trailing_separators(std::wstring(long_path_prefix) + full);
}

// Where the open folder really is, links and junctions resolved, so that no
// link can be turned to point elsewhere between two renames.
std::wstring Final_path_of(HANDLE folder)
{
    const DWORD size = GetFinalPathNameByHandleW(folder, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0)
        return {};
    std::wstring path(size, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(folder, path.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= size)
        return {};
    path.resize(length);
    return Without_trailing_separators(path);
}

// True when path opens the folder whose information is held: the same
// volume, the same file index.
bool Names_folder(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& held)
{
    const Handle other(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    return other.valid() && GetFileInformationByHandle(other.get(), &information) &&
           information.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
           information.nFileIndexHigh == held.nFileIndexHigh && information.nFileIndexLow == held.nFileIndexLow;
}

// A name Windows does not keep as given, or longer than a name may be:
// refused before any call, the same way for a run and for its preview.
std::optional<int> Refusal_of(std::string_view new_name)
{
    if (!Is_name_windows_keeps(new_name))
        return io_code::invalid_file_name;
    constexpr std::size_t longest_name_units = 255;  // NTFS, FAT and exFAT alike
    if (Wide_string_of(new_name).size() > longest_name_units)
        return io_code::name_too_long;
    return std::nullopt;
}

class Windows_open_folder : public Open_folder {
public:
    // held: the folder's information, as read from its handle.
    Windows_open_folder(Handle folder, const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& held)
        : folder_(std::move(folder)),
          path_(path),
          base_(path),
          held_(held),
          volume_serial_(Identity().device)
    {
        if (!base_.ends_with(L'\\'))
            base_.push_back(L'\\');
    }

    bool Next(Directory_entry& entry) override
    {
        const FILE_ID_BOTH_DIR_INFO* information = Next_information();
        if (!information)
            return false;
        name_ = Bytes_of_wide(std::wstring_view(information->FileName, information->FileNameLength / sizeof(WCHAR)));
        entry.name = name_;
        // Links to folders carry the directory bit too.
        entry.is_directory = (information->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.number = static_cast<std::uint64_t>(information->FileId.QuadPart);
        return true;
    }

    // The listing gave the file's number: no file is opened to learn it.
    std::optional<File_identity> Identity_of_listed(const Directory_entry& entry) const override
    {
        if (entry.number == 0)
            return Identity_of(entry.name);
        return File_identity{entry.number, volume_serial_, 0};
    }

    // Both names are taken relative to the held folder, as renameat does on
    // Linux: by Windows' contract its path is never resolved again, so a
    // folder moved or put in its place meanwhile, or a parent renamed,
    // cannot send the rename elsewhere (and the folder is held without
    // delete sharing, so that no program moves it). Where names still go
    // by the folder's path (wine joins them to the path the folder was
    // opened by; a network share's server may let its own programs move
    // it), the folder at that path must be the held one before each rename:
    // the run stops at the first file after the folder left, saying why.
    // ReplaceIfExists false: an existing new name fails the call
    // (ERROR_ALREADY_EXISTS) and is left as it is.
    void Rename(std::string_view old_name, std::string_view new_name) override
    {
        if (const std::optional<int> refusal = Refusal_of(new_name))
            throw Io_error(*refusal);
        const Handle file = [&] {
            try {
                return Open_in_folder(Wide_string_of(old_name));
            } catch (const Io_error&) {
                Check_folder_in_place();
                throw;
            }
        }();
        Check_folder_in_place();
        const NTSTATUS status = Set_name(file.get(), Wide_string_of(new_name));
        if (status < 0) {
            Check_folder_in_place();
            throw Io_error(static_cast<int>(RtlNtStatusToDosError(status)));
        }
    }

    Folder_identity Identity() const override
    {
        BY_HANDLE_FILE_INFORMATION information;
        if (!GetFileInformationByHandle(folder_.get(), &information))
            return {};
        return {information.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    }

    bool Holds(std::string_view name) const override
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        try {
            return GetFileAttributesExW((base_ + Wide_string_of(name)).c_str(), GetFileExInfoStandard, &data) != 0;
        } catch (const Io_error&) {
            return false;  // bytes no wide name gives: no such entry
        }
    }

    // NTFS's file number holds a sequence number that grows each time the
    // number is given to another file, and a rename keeps it: the number
    // alone proves the file. (The creation time would be the documented
    // proof too, but wine makes it up from the Linux file's times, which a
    // rename changes.)
    std::optional<File_identity> Identity_of(std::string_view name) const override
    {
        std::wstring path;
        try {
            path = base_ + Wide_string_of(name);
        } catch (const Io_error&) {
            return std::nullopt;
        }
        const Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION information;
        if (!file.valid() || !GetFileInformationByHandle(file.get(), &information))
            return std::nullopt;
        return File_identity{(static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                             information.dwVolumeSerialNumber, 0};
    }

    // FILETIME counts 100 ns from 1601.
    std::optional<std::int64_t> Modified_time(std::string_view name) const override
    {
        const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes_of(name);
        if (!data)
            return std::nullopt;
        const std::uint64_t ticks = (static_cast<std::uint64_t>(data->ftLastWriteTime.dwHighDateTime) << 32) |
                                    data->ftLastWriteTime.dwLowDateTime;
        constexpr std::int64_t ticks_from_1601_to_1970 = 116'444'736'000'000'000;
        return (static_cast<std::int64_t>(ticks) - ticks_from_1601_to_1970) / 10'000'000;
    }

    std::optional<std::uint64_t> File_size(std::string_view name) const override
    {
        const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes_of(name);
        if (!data)
            return std::nullopt;
        return (static_cast<std::uint64_t>(data->nFileSizeHigh) << 32) | data->nFileSizeLow;
    }

    // What the system tells of the entry name, never through a link.
    std::optional<WIN32_FILE_ATTRIBUTE_DATA> Attributes_of(std::string_view name) const
    {
        std::wstring path;
        try {
            path = base_ + Wide_string_of(name);
        } catch (const Io_error&) {
            return std::nullopt;
        }
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            return std::nullopt;
        return data;
    }

    std::string Full_path() const override
    {
        std::wstring path = base_;
        path.pop_back();
        return Bytes_of_wide(path);
    }

private:
    // Gives file the name in the held folder; the call's status.
    NTSTATUS Set_name(HANDLE file, const std::wstring& name) const
    {
        const std::size_t name_bytes = name.size() * sizeof(wchar_t);
        std::vector<std::uint64_t> buffer((offsetof(FILE_RENAME_INFO, FileName) + name_bytes + 8) / 8 + 1);
        auto* information = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        information->ReplaceIfExists = FALSE;
        information->RootDirectory = folder_.get();
        information->FileNameLength = static_cast<DWORD>(name_bytes);
        std::copy(name.begin(), name.end(), information->FileName);
        IO_STATUS_BLOCK status_block;
        return NtSetInformationFile(file, &status_block, information,
                                    static_cast<ULONG>(buffer.size() * sizeof buffer[0]), FileRenameInformation);
    }

    // Where names go by the folder's path, they reach another folder once
    // the held one left it.
    void Check_folder_in_place() const
    {
        if (!Names_folder(path_, held_))
            throw Io_error(io_code::folder_not_in_place);
    }

    // The file name names in the held folder, opened to be renamed: the link
    // itself where it is one, as a rename by path would take it.
    Handle Open_in_folder(const std::wstring& name) const
    {
        UNICODE_STRING object_name;
        object_name.Buffer = const_cast<PWSTR>(name.c_str());
        object_name.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
        object_name.MaximumLength = object_name.Length;
        OBJECT_ATTRIBUTES attributes;
        InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, folder_.get(), nullptr);
        IO_STATUS_BLOCK status_block;
        HANDLE file = INVALID_HANDLE_VALUE;
        const NTSTATUS status = NtCreateFile(
            &file, DELETE | SYNCHRONIZE, &attributes, &status_block, nullptr, 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
            FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
        if (status < 0)
            throw Io_error(static_cast<int>(RtlNtStatusToDosError(status)));
        return Handle(file);
    }

    // The entries come from the held folder itself, a buffer of them at a
    // time, each with its file number: no path is resolved again to list it.
    const FILE_ID_BOTH_DIR_INFO* Next_information()
    {
        if (!pending_) {
            if (finished_)
                return nullptr;
            const FILE_INFO_BY_HANDLE_CLASS kind = started_ ? FileIdBothDirectoryInfo : FileIdBothDirectoryRestartInfo;
            started_ = true;
            // ERROR_NO_MORE_FILES at the end; any other failure ends the
            // listing too, as readdir's does.
            if (!GetFileInformationByHandleEx(folder_.get(), kind, entries_.data(),
                                              static_cast<DWORD>(entries_.size() * sizeof entries_[0]))) {
                finished_ = true;
                return nullptr;
            }
            pending_ = reinterpret_cast<const std::byte*>(entries_.data());
        }
        const auto* information = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(pending_);
        pending_ = information->NextEntryOffset != 0 ? pending_ + information->NextEntryOffset : nullptr;
        return information;
    }

    Handle folder_;
    std::wstring path_;  // the path that named the folder when it was opened
    std::wstring base_;  // the folder's \\?\ path, ending in "\"
    BY_HANDLE_FILE_INFORMATION held_;
    std::uint64_t volume_serial_;
    // 64 KiB of entries at a time, aligned as the entries' fields want.
    std::vector<std::uint64_t> entries_ = std::vector<std::uint64_t>(8192);
    const std::byte* pending_ = nullptr;  // the next entry of the buffer, if any
    bool started_ = false;
    bool finished_ = false;
    std::string name_;
};

}  // namespace

std::unique_ptr<Open_folder> Windows_file_system::Open_folder_at(const std::string& folder_path)
{
    std::wstring path;
    try {
        path = Long_path_of(Wide_string_of(folder_path));
    } catch (const Io_error&) {
        return nullptr;  // bytes that name no folder
    }
    if (path.empty())
        return nullptr;
    // Read and write sharing, so that other programs go on working in the
    // folder; no delete sharing, so that none can rename, move or delete it.
    Handle folder(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &information) ||
        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    // Every name of the run is reached through a path: only one that names
    // the very folder held will do. The final path, links resolved, first;
    // the path as typed where the final one names another folder (wine gives
    // "p5" for a folder typed "p5.", which is another folder beside it).
    for (const std::wstring& candidate : {Final_path_of(folder.get()), path})
        if (!candidate.empty() && Names_folder(candidate, information))
            return std::make_unique<Windows_open_folder>(std::move(folder), candidate, information);
    return nullptr;
}

namespace {

bool Ends_in_dot_or_space(std::wstring_view name)
{
    return !name.empty() && name != L"." && name != L".." && (name.back() == L'.' || name.back() == L' ');
}

// The parts of a path between its separators, "." and ".." taken as they
// lead, every other part as it stands.
std::vector<std::wstring> Parts_of(std::wstring_view path)
{
    std::vector<std::wstring> parts;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find_first_of(L"\\/"), path.size());
        const std::wstring_view part = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.emplace_back(part);
        }
    }
    return parts;
}

// The \\?\ form of a path any of whose names ends in a dot or a space,
// which Win32's reading of a plain path cuts off, naming another folder
// ("q.\r" is read "q\r"); empty for any other path. Every name is kept as
// given, and the path is made full from the current folder where it is not.
std::wstring Exact_long_path_of(const std::wstring& path)
{
    if (path.starts_with(long_path_prefix)) {
        const std::vector<std::wstring> parts = Parts_of(std::wstring_view(path).substr(long_path_prefix.size()));
        return std::any_of(parts.begin(), parts.end(), Ends_in_dot_or_space) ? Without_trailing_separators(path)
                                                                             : std::wstring();
    }
    std::vector<std::wstring> parts = Parts_of(path);
    if (std::none_of(parts.begin(), parts.end(), Ends_in_dot_or_space))
        return {};
    std::wstring root;  // with its separator, or a share's \\?\UNC\server\share\ form
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) {
        root = std::wstring(long_path_prefix) + path.substr(0, 2) + L"\\";
        parts = Parts_of(std::wstring_view(path).substr(3));
    } else if (path.starts_with(L"\\\\") && parts.size() >= 2) {
        root = std::wstring(unc_long_path_prefix) + parts[0] + L"\\" + parts[1] + L"\\";
        parts.erase(parts.begin(), parts.begin() + 2);
    } else if (path.starts_with(L"\\") || path.starts_with(L"/") || (path.size() >= 2 && path[1] == L':')) {
        return {};  // of the current drive, or of a drive's current folder: Win32's reading serves
    } else {
        root = Long_path_of(L".");
        if (root.empty())
            return {};
        root = Without_trailing_separators(root);
        if (!root.ends_with(L'\\'))
            root += L'\\';
    }
    std::wstring exact = root;
    for (const std::wstring& part : parts)
        exact += part + L"\\";
    return Without_trailing_separators(exact);
}

}  // namespace

std::optional<std::string> Start_folder_of(const std::string& path)
{
    std::wstring full;
    try {
        // Explorer names such a folder as it is: it is reached in its long
        // form, never taken for its neighbour.
        if (const std::wstring exact = Exact_long_path_of(Wide_string_of(path)); !exact.empty()) {
            const DWORD attributes = GetFileAttributesW(exact.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return Bytes_of_wide(exact);
        }
        full = Full_path_of(Wide_string_of(path));
    } catch (const Io_error&) {
        return std::nullopt;
    }
    const std::wstring long_path = Long_path_of(full);
    const DWORD attributes = long_path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(long_path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    // As the user reads it: no \\?\ before it, no separator after it but a
    // drive root's.
    full = Without_trailing_separators(std::wstring(long_path_prefix) + full).substr(long_path_prefix.size());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::size_t separator = full.rfind(L'\\');
        full.erase(separator == std::wstring::npos || (separator == 2 && full[1] == L':') ? separator + 1 : separator);
    }
    return Bytes_of_wide(full);
}

std::optional<int> Windows_file_system::Refusal_of_new_name(std::string_view new_name) const
{
    return Refusal_of(new_name);
}

}  // namespace quillot
