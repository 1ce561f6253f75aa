// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/name_set.h"
#include "rename_core/preview/packed_names.h"
#include "rename_core/rule/name_facts.h"
#include "rename_core/system/file_system.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// A folder's entries as one reading found them, in the order the system
// gave them, which is the order a run lists them in: what the preview asks
// every keystroke, read once per folder. A million names weigh their bytes
// and under eight more each, with the table that finds them by name.
class Folder_listing {
    struct Names_by_index {
        const Folder_listing* listing;
        std::string_view operator()(std::uint32_t index) const { return listing->Name(index); }
    };

public:
    Folder_listing() = default;

    // Reads the folder the directory text names as a run reads it (the same
    // separator put after it). Nothing when the folder cannot be opened or
    // cancelled was set meanwhile.
    static std::optional<Folder_listing> Read(File_system& file_system, const std::string& directory,
                                              const std::atomic<bool>& cancelled);

    const std::string& Directory() const { return directory_; }
    std::size_t Count() const { return names_.Count(); }
    std::string_view Name(std::size_t index) const { return names_.Name(index); }
    // A folder is in the way of a new name, never renamed itself.
    bool Is_directory(std::size_t index) const { return names_.Flag(index); }
    // The names, to be read in order at no cost (Name sums some lengths).
    const Packed_names& Names() const { return names_; }
    // The folder's file system takes names that differ only by case for the
    // same name (FAT, exFAT, NTFS, a case-folding ext4 folder).
    bool Folds_case() const { return folds_case_; }
    // It is a stick's (FAT, exFAT: case folded, numbers made up), whose
    // drivers refuse the characters Windows refuses in a name.
    bool Refuses_windows_characters() const { return refuses_windows_characters_; }
    // Its driver loses files renamed to or from a long name: the run refuses
    // such renames.
    bool Loses_long_names() const { return loses_long_names_; }
    // A name as the listing looks it up; a set of names made with
    // Folds_case() looks it up the same way.
    Name_set::Key Key_of(std::string_view name) const { return names_index_.Key_of(name); }
    // The entry that bears key's name, as the file system tells names
    // apart, for which wanted is true.
    template <typename Predicate>
    std::optional<std::uint32_t> Find_if(const Name_set::Key& key, Predicate wanted) const
    {
        return names_index_.Find_if(key, Names_by_index{this}, wanted);
    }

    void Prefetch(const Name_set::Key& key) const { names_index_.Prefetch(key); }

    // The dates of its files read so far for the fields of a made name,
    // kept with the listing until the folder is read again: the next
    // keystroke reads no file. Filled from any preview's thread.
    struct Kept_dates {
        std::mutex lock;
        std::vector<Name_facts> facts;   // by entry
        std::vector<std::uint8_t> read;  // by entry: 1 its modification time, 2 its date taken, 4 its size
    };
    Kept_dates& Dates() const { return *dates_; }

    // Its files' entries in the natural order of their names, for the
    // counter: made by the first preview that asks, kept with the listing,
    // so that the next keystroke sorts no name.
    struct Kept_order {
        std::mutex lock;
        std::optional<std::vector<std::uint32_t>> entries;
    };
    Kept_order& Order() const { return *order_; }

private:
    std::string directory_;
    Packed_names names_;  // flagged: a folder
    bool folds_case_ = false;
    bool refuses_windows_characters_ = false;
    bool loses_long_names_ = false;
    // Read once with the folder: every keystroke looks names up in it.
    Name_set names_index_;
    std::shared_ptr<Kept_dates> dates_ = std::make_shared<Kept_dates>();
    std::shared_ptr<Kept_order> order_ = std::make_shared<Kept_order>();
};

}  // namespace quillot
