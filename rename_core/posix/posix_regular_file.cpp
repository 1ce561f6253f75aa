// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/regular_file.h"

#include "rename_core/texts/io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillot {

Regular_file::Regular_file(const std::string& native_path) : handle_(-1)
{
    // Looked at first, so that a device is never even opened; opened without
    // waiting, so that a FIFO put in its place meanwhile cannot hold the open.
    struct stat status {};
    if (stat(native_path.c_str(), &status) != 0)
        Raise_io_error(errno);
    if (!S_ISREG(status.st_mode))
        throw Io_error(io_code::not_a_regular_file);
    const int descriptor = open(native_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        Raise_io_error(errno);
    handle_ = descriptor;
    // Looked at again through the descriptor, since the path may have been replaced by another
    // kind of file between stat and open; the descriptor is closed here on each failure because a
    // throwing constructor runs no destructor.
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        close(descriptor);
        Raise_io_error(error);
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        throw Io_error(io_code::not_a_regular_file);
    }
    // The size comes from the opened file itself, not from the path's first look.
    size_ = static_cast<std::uint64_t>(status.st_size);
}

Regular_file::~Regular_file()
{
    close(static_cast<int>(handle_));
}

// Reads in a loop until size bytes are in or the file ends: a 10-byte file read at offset 8 for 5
// bytes returns 2. pread leaves the file's offset alone, and a call broken by a signal is tried
// again.
std::size_t Regular_file::Read_at(std::uint64_t offset, void* into, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = pread(static_cast<int>(handle_), static_cast<char*>(into) + done, size - done,
                                   static_cast<off_t>(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            Raise_io_error(errno);
        if (read == 0)
            break;
        done += static_cast<std::size_t>(read);
    }
    return done;
}

}  // namespace quillot
