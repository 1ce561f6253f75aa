// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillot {

// A regular file opened for reading, and only such a file: a FIFO, a
// socket, a device or a folder, also behind a link, is refused before any
// read could wait on it (a FIFO would wait for a writer for good). Each
// system's file layer makes it.
class Regular_file {
public:
    // Raises Io_error: not_a_regular_file for another kind, the system's
    // code where the file cannot be opened.
    explicit Regular_file(const std::string& native_path);
    ~Regular_file();
    Regular_file(const Regular_file&) = delete;
    Regular_file& operator=(const Regular_file&) = delete;

    std::uint64_t Size() const { return size_; }
    // Up to size bytes from offset into into; fewer at the file's end.
    // Raises Io_error.
    std::size_t Read_at(std::uint64_t offset, void* into, std::size_t size) const;

private:
    std::intptr_t handle_;
    std::uint64_t size_ = 0;
};

}  // namespace quillot
