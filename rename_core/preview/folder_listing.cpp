// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/folder_listing.h"

#include "rename_core/names/path_parts.h"

namespace quillot {

namespace {

// The name with its ASCII letters' case turned over, if it has any.
std::optional<std::string> Case_turned(std::string_view name)
{
    std::string turned(name);
    bool turned_any = false;
    for (char& byte : turned) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
            byte = static_cast<char>(byte ^ 0x20);
            turned_any = true;
        }
    }
    return turned_any ? std::optional(turned) : std::nullopt;
}

// Asked of the disk with a name the listing does not hold: one that differs
// from a listed one by case alone is found only where case is folded. With
// no letter to turn, the system's kind of file system answers.
bool Probe_case_folding(const Open_folder& folder, const Folder_listing& listing)
{
    // A few names are enough: each is looked for among all.
    constexpr int names_tried = 8;
    int tried = 0;
    for (std::size_t index = 0; index < listing.Count() && tried < names_tried; ++index) {
        const std::optional<std::string> turned = Case_turned(listing.Name(index));
        if (!turned)
            continue;
        ++tried;
        bool listed = false;
        Packed_names::Cursor names(listing.Names());
        for (std::size_t other = 0; other < listing.Count() && !listed; ++other)
            listed = names.Name(other) == *turned;
        if (!listed)
            return folder.Holds(*turned);
    }
#ifdef _WIN32
    return true;
#else
    return !folder.Has_stable_identity();
#endif
}

}  // namespace

std::optional<Folder_listing> Folder_listing::Read(File_system& file_system, const std::string& directory,
                                                   const std::atomic<bool>& cancelled)
{
    const std::unique_ptr<Open_folder> folder =
        file_system.Open_folder_to_read(directory + native_path_style.separator);
    if (!folder)
        return std::nullopt;
    Folder_listing listing;
    listing.directory_ = directory;
    Directory_entry entry;
    while (folder->Next(entry)) {
        if (cancelled.load(std::memory_order_relaxed))
            return std::nullopt;
        if (Is_dot_entry(entry.name))
            continue;
        // Entries are numbered in 24 bits, and names kept up to four
        // gigabytes in all: a folder of sixteen million entries, or whose
        // names weigh more, is not previewed.
        if (listing.Count() == Name_set::most_owners || !listing.names_.Add(entry.name, entry.is_directory))
            return std::nullopt;
    }
    // Kept for as long as the folder is previewed: no room to grow into.
    listing.names_.Shrink();
    listing.folds_case_ = Probe_case_folding(*folder, listing);
#ifndef _WIN32
    // Windows' own layer refuses them, for the run and the preview alike.
    listing.refuses_windows_characters_ = listing.folds_case_ && !folder->Has_stable_identity();
#endif
    listing.loses_long_names_ = folder->Loses_long_names();
    listing.names_index_ = Name_set(listing.Count(), listing.folds_case_);
    Packed_names::Cursor names(listing.names_);
    for (std::size_t index = 0; index < listing.Count(); ++index)
        listing.names_index_.Insert(static_cast<std::uint32_t>(index), listing.names_index_.Key_of(names.Name(index)));
    return listing;
}

}  // namespace quillot
