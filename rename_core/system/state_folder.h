// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// One file that Quillot keeps between runs, private to the user, open for as
// long as this lives. A file opened with a lock holds it until then: the
// sign, for every other window or run, that its writer lives.
class State_file {
public:
    virtual ~State_file() = default;

    // Raise Io_error with the system's code.
    virtual void Append(std::string_view bytes) = 0;
    // Cut back to its first size bytes.
    virtual void Truncate(std::uint64_t size) = 0;
    // On the disk for good, should the power go the next moment.
    virtual void Flush() = 0;
    virtual std::uint64_t Size() = 0;
    // At most size bytes from offset; fewer at the end of the file.
    virtual std::string Read(std::uint64_t offset, std::size_t size) = 0;
    // Removes its name while it is still held, so that no one takes the
    // name up before it is gone.
    virtual void Remove() = 0;
    // Its name is gone from the state folder (the folder removed while the
    // file is open, say): what is written to it now is read by no one.
    virtual bool Is_gone() { return false; }
};

// The folder of those files: $XDG_STATE_HOME/quillot (by default
// ~/.local/state/quillot), or on Windows the user's local application data
// folder's Quillot. Made, private to the user, when first needed.
class State_folder {
public:
    enum class Locking {
        none,     // read what another holds
        now,      // nothing when another holds it
        briefly,  // wait a moment for another to let it go, as a run that reads it only does
    };

    virtual ~State_folder() = default;

    // A new file, made exclusively and locked; nothing when the name is
    // taken. Raises Io_error when the folder refuses it.
    virtual std::unique_ptr<State_file> Create(const std::string& name) = 0;
    // An existing plain file (never a link, a pipe or a device); nothing when
    // there is none, or when it stays locked.
    virtual std::unique_ptr<State_file> Open(const std::string& name, Locking locking) = 0;
    // Whether a window of Quillot holds the file's lock now: where another
    // program's opening also keeps a file from being opened (Windows'
    // sharing), that is not a run going on. Where a lock alone keeps it, an
    // Open that fails says so already.
    virtual bool Is_held(const std::string& /*name*/) { return true; }
    // The names of its files that start with prefix, in no order.
    virtual std::vector<std::string> Names(std::string_view prefix) = 0;
    // A path to show the user.
    virtual std::string Path() const = 0;
};

// The user's state folder, made when missing; nothing when none can be had
// (no home, a read-only one, a full disk, a file where the folder goes).
std::unique_ptr<State_folder> Open_user_state_folder();
// The same over a folder of the caller's choice, made when missing.
std::unique_ptr<State_folder> Open_state_folder_at(const std::string& path);

}  // namespace quillot
