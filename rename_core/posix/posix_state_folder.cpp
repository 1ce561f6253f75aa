// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/state_folder.h"
#include "rename_core/texts/io_error.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quillot {

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

bool Lock(int descriptor, State_folder::Locking locking)
{
    using Locking = State_folder::Locking;
    if (locking == Locking::none)
        return true;
    // A run that reads another's journal holds it for a few milliseconds:
    // half a second is ample, and short enough not to be felt.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || locking == Locking::now || std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class Posix_state_file : public State_file {
public:
    Posix_state_file(int folder, std::string name, Descriptor descriptor)
        : folder_(folder),
          name_(std::move(name)),
          descriptor_(std::move(descriptor))
    {}

    bool Is_gone() override
    {
        struct stat status;
        return fstat(descriptor_.get(), &status) == 0 && status.st_nlink == 0;
    }

    void Append(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t written = write(descriptor_.get(), bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                Raise_io_error(written < 0 ? errno : ENOSPC);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void Truncate(std::uint64_t size) override
    {
        if (ftruncate(descriptor_.get(), static_cast<off_t>(size)) != 0)
            Raise_io_error(errno);
    }

    void Flush() override
    {
        if (fsync(descriptor_.get()) != 0)
            Raise_io_error(errno);
        // Its name too: a file written for good under no name is lost.
        if (!name_flushed_ && fsync(folder_) != 0)
            Raise_io_error(errno);
        name_flushed_ = true;
    }

    std::uint64_t Size() override
    {
        struct stat status;
        if (fstat(descriptor_.get(), &status) != 0)
            Raise_io_error(errno);
        return static_cast<std::uint64_t>(status.st_size);
    }

    std::string Read(std::uint64_t offset, std::size_t size) override
    {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            const ssize_t length =
                pread(descriptor_.get(), bytes.data() + got, size - got, static_cast<off_t>(offset + got));
            if (length < 0 && errno == EINTR)
                continue;
            if (length < 0)
                Raise_io_error(errno);
            if (length == 0)
                break;
            got += static_cast<std::size_t>(length);
        }
        bytes.resize(got);
        return bytes;
    }

    void Remove() override
    {
        if (unlinkat(folder_, name_.c_str(), 0) != 0 && errno != ENOENT)
            Raise_io_error(errno);
    }

private:
    int folder_;
    std::string name_;
    Descriptor descriptor_;
    bool name_flushed_ = false;
};

// A name of this folder's own: no path, no "." or "..".
bool Is_plain_name(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

class Posix_state_folder : public State_folder {
public:
    Posix_state_folder(std::string path, Descriptor folder) : path_(std::move(path)), folder_(std::move(folder)) {}

    std::unique_ptr<State_file> Create(const std::string& name) override
    {
        if (!Is_plain_name(name))
            throw Io_error(io_code::invalid_file_name);
        Descriptor descriptor(
            openat(folder_.get(), name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!descriptor.valid()) {
            if (errno == EEXIST)
                return nullptr;
            Raise_io_error(errno);
        }
        // New, so no one else holds it, unless another took the name for one
        // left by a killed run in the moment before and removed it.
        struct stat status;
        if (!Lock(descriptor.get(), Locking::now) || fstat(descriptor.get(), &status) != 0 || status.st_nlink == 0)
            return nullptr;
        return std::make_unique<Posix_state_file>(folder_.get(), name, std::move(descriptor));
    }

    std::unique_ptr<State_file> Open(const std::string& name, Locking locking) override
    {
        if (!Is_plain_name(name))
            return nullptr;
        // Non-blocking, so that a pipe put here cannot hold the program; not
        // through a link, so that nothing outside the folder is read.
        Descriptor descriptor(
            openat(folder_.get(), name.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status;
        if (!descriptor.valid() || fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return nullptr;
        if (!Lock(descriptor.get(), locking))
            return nullptr;
        // Removed by the one that held it meanwhile: nothing is left to read.
        if (fstat(descriptor.get(), &status) != 0 || status.st_nlink == 0)
            return nullptr;
        return std::make_unique<Posix_state_file>(folder_.get(), name, std::move(descriptor));
    }

    std::vector<std::string> Names(std::string_view prefix) override
    {
        std::vector<std::string> names;
        DIR* directory = fdopendir(openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directory)
            return names;
        while (const dirent* entry = readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name.starts_with(prefix))
                names.emplace_back(name);
        }
        closedir(directory);
        return names;
    }

    std::string Path() const override { return path_; }

private:
    std::string path_;
    Descriptor folder_;
};

// Makes path's missing folders, one level at a time as mkdir does.
void Make_parents(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

// A folder just made is on the disk only once its parent's entry is: a
// power cut would take it, and the record flushed inside it, along.
void Flush_parent_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const Descriptor parent(open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.valid())
        fsync(parent.get());
}

}  // namespace

std::unique_ptr<State_folder> Open_state_folder_at(const std::string& path)
{
    Make_parents(path);
    const bool made = mkdir(path.c_str(), 0700) == 0;
    if (!made && errno != EEXIST)
        return nullptr;
    if (made)
        Flush_parent_of(path);
    // The folder itself, never where a link put in its place points.
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!folder.valid() || fstat(folder.get(), &status) != 0 || status.st_uid != geteuid())
        return nullptr;
    // Made by an older version or by hand with wider rights: ours, so private.
    if ((status.st_mode & 077) != 0 && fchmod(folder.get(), 0700) != 0)
        return nullptr;
    // Files can be made there: a read-only home is found out now, once.
    if (faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return nullptr;
    return std::make_unique<Posix_state_folder>(path, std::move(folder));
}

std::unique_ptr<State_folder> Open_user_state_folder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return Open_state_folder_at(std::string(state) + "/quillot");
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return Open_state_folder_at(std::string(home) + "/.local/state/quillot");
    return nullptr;
}

}  // namespace quillot
