// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// What tells one folder from another on the machine, whatever its path.
struct Folder_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const Folder_identity&, const Folder_identity&) = default;
};

// What the opening of a folder put right that a run or undo killed there
// had left half done.
struct Crash_repair {
    enum class Kind {
        given_back,                 // the file under name (ours) has its name other again
        finished,                   // the file had two names: name went, other stays
        reservation_removed,        // the empty file name, made for other to be renamed over, went
        left_under_temporary_name,  // the file under name (ours) could not have other back: both its names are taken
    };
    Kind kind;
    std::string name;
    std::string other;
    friend bool operator==(const Crash_repair&, const Crash_repair&) = default;
};

// What proves a file the one a run renamed, whatever name it has now: a
// rename keeps it, and another file shows another. Its number where the
// file system keeps one (0 where it makes numbers up, and there its
// modification time and size as proof; where a number given out again
// gets a new generation but no birth time is told, that generation as
// proof); and, told apart, its birth time where the system tells it: a
// file born after the run's record is not one the run listed, even when
// it got a freed number back.
struct File_identity {
    std::uint64_t number = 0;
    std::uint64_t proof = 0;
    std::int64_t born = 0;  // nanoseconds since 1970; 0 where not told
};

struct Directory_entry {
    std::string_view name;  // valid until the next call to Next
    bool is_directory = false;
    std::uint64_t number = 0;  // where the listing gives it, else 0
};

// One folder, open from the start of a run's listing to the end of its
// renaming: every rename lands in the folder that was read, whatever happens
// meanwhile to its path or to the process's current directory. Destroying it
// closes the folder.
class Open_folder {
public:
    virtual ~Open_folder() = default;

    // The folder's entries, one per call; false at the end and on any error.
    virtual bool Next(Directory_entry& entry) = 0;

    // Renames one of the folder's files inside it. Never replaces an existing
    // file; raises Io_error on failure.
    virtual void Rename(std::string_view old_name, std::string_view new_name) = 0;

    virtual Folder_identity Identity() const = 0;
    // False where the file system makes its numbers up as it goes (FAT,
    // exFAT, FUSE, SMB): the same folder may then show another identity
    // from one opening to the next.
    virtual bool Has_stable_identity() const { return true; }
    // True when name is an entry of the folder.
    virtual bool Holds(std::string_view name) const = 0;
    // The identity of the file name names, never through a link; nothing
    // when there is none or it cannot be told.
    virtual std::optional<File_identity> Identity_of(std::string_view /*name*/) const { return std::nullopt; }
    // The same of an entry just listed, its birth time left out: where the
    // listing gives the number, no call is made for it.
    virtual std::optional<File_identity> Identity_of_listed(const Directory_entry& entry) const
    {
        return Identity_of(entry.name);
    }
    // When name's file was last written, in seconds since 1970 (UTC), never
    // through a link; nothing when there is no such file or it cannot be
    // told.
    virtual std::optional<std::int64_t> Modified_time(std::string_view /*name*/) const { return std::nullopt; }
    // The size in bytes of the file name names, never through a link.
    virtual std::optional<std::uint64_t> File_size(std::string_view /*name*/) const { return std::nullopt; }
    // The folder's own birth time, where the system tells it; 0 elsewhere. A
    // folder removed and made again at its path may get its number back,
    // never its birth time.
    virtual std::uint64_t Birth_time() const { return 0; }
    // What opening the folder put right before its listing.
    virtual std::vector<Crash_repair> Crash_repairs() const { return {}; }
    // Some file was renamed on a route whose steps no journal could record
    // (no state folder to be had): a kill's leftovers would stay as they are.
    virtual bool Renamed_without_journal() const { return false; }
    // Its driver is known to lose files renamed to or from a name that does
    // not fit FAT's short form: such a rename is refused before any call.
    virtual bool Loses_long_names() const { return false; }
    // Where the folder is now, as a full path, so that it can be opened again.
    virtual std::string Full_path() const = 0;
};

// The file operations the rename run is written against.
class File_system {
public:
    virtual ~File_system() = default;

    // folder_path ends in "/", so that it can only name a folder and an empty
    // directory text names the root. Null when the folder cannot be opened
    // (no such folder, no right to read it).
    virtual std::unique_ptr<Open_folder> Open_folder_at(const std::string& folder_path) = 0;
    // The same for a listing alone, as the preview reads: what a killed run
    // left there is not put right, so that reading changes nothing.
    virtual std::unique_ptr<Open_folder> Open_folder_to_read(const std::string& folder_path)
    {
        return Open_folder_at(folder_path);
    }

    // The code of the error a rename to new_name would end with whatever the
    // folder holds (too long, a name the system refuses), told without
    // touching the disk; nothing when only trying tells.
    virtual std::optional<int> Refusal_of_new_name(std::string_view /*new_name*/) const { return std::nullopt; }
};

}  // namespace quillot
