#include "rename_core/posix/rename_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillot {

namespace {

constexpr std::string_view journal_heading = "quillot rename journal 1\n";
constexpr std::string_view journal_prefix = "journal-";
constexpr char hex_digits[] = "0123456789abcdef";

// Names are bytes of any value: written as hexadecimal, a record is one
// line of plain characters whatever names it holds.
std::string Hex_of(std::string_view bytes)
{
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += hex_digits[value >> 4];
        hex += hex_digits[value & 0xf];
    }
    return hex;
}

std::optional<std::string> Bytes_of_hex(std::string_view hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t index = 0; index < hex.size(); index += 2) {
        int value = 0;
        for (const char digit : hex.substr(index, 2)) {
            const char* found = std::char_traits<char>::find(hex_digits, 16, digit);
            if (!found)
                return std::nullopt;
            value = value * 16 + static_cast<int>(found - hex_digits);
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::size_t Name_count_of(Journal_record::Kind kind)
{
    return kind == Journal_record::Kind::temporary ? 3 : 2;
}

std::string Content_of(int descriptor)
{
    std::string content;
    char buffer[4096];
    ssize_t length;
    while ((length = read(descriptor, buffer, sizeof buffer)) > 0)
        content.append(buffer, static_cast<std::size_t>(length));
    return content;
}

// The records of a journal's content when it is one kept for the folder at
// folder_path: the heading, the folder's path, then one record per line.
std::optional<std::vector<Journal_record>> Records_of(std::string_view content, std::string_view folder_path)
{
    const std::string heading = std::string(journal_heading) + Hex_of(folder_path) + '\n';
    if (content.substr(0, heading.size()) != heading)
        return std::nullopt;
    content.remove_prefix(heading.size());
    std::vector<Journal_record> records;
    std::size_t end;
    // A last line without its end is a record the kill cut short: its step
    // was never taken.
    while ((end = content.find('\n')) != std::string_view::npos) {
        const std::optional<Journal_record> record = Journal_record_of(content.substr(0, end));
        if (!record)
            return std::nullopt;
        records.push_back(*record);
        content.remove_prefix(end + 1);
    }
    return records;
}

bool Make_folder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<std::string> Journal_folder()
{
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/state";
    else
        return std::nullopt;
    // Each level in turn, as mkdir makes one at a time.
    for (std::size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1))
        Make_folder(base.substr(0, slash));
    const std::string folder = base + "/quillot";
    if (!Make_folder(base) || !Make_folder(folder))
        return std::nullopt;
    return folder;
}

std::string Journal_line_of(const Journal_record& record)
{
    std::string line(1, static_cast<char>(record.kind));
    for (const std::string& name : record.names)
        line += ' ' + Hex_of(name);
    return line + '\n';
}

std::optional<Journal_record> Journal_record_of(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    const auto kind = static_cast<Journal_record::Kind>(line[0]);
    if (kind != Journal_record::Kind::reservation && kind != Journal_record::Kind::link &&
        kind != Journal_record::Kind::temporary)
        return std::nullopt;
    Journal_record record{kind, {}};
    line.remove_prefix(1);
    while (!line.empty()) {
        if (line[0] != ' ')
            return std::nullopt;
        line.remove_prefix(1);
        const std::size_t end = std::min(line.find(' '), line.size());
        const std::optional<std::string> name = Bytes_of_hex(line.substr(0, end));
        if (!name)
            return std::nullopt;
        record.names.push_back(*name);
        line.remove_prefix(end);
    }
    if (record.names.size() != Name_count_of(kind))
        return std::nullopt;
    return record;
}

Rename_journal::Rename_journal(std::string folder_path, const Rename_system_calls& calls)
    : folder_path_(std::move(folder_path)),
      calls_(calls)
{}

Rename_journal::~Rename_journal()
{
    if (descriptor_ >= 0) {
        calls_.unlink(journal_folder_, name_.c_str());
        calls_.close(descriptor_);
    }
    if (journal_folder_ >= 0)
        close(journal_folder_);
}

int Rename_journal::Write(const Journal_record& record)
{
    if (descriptor_ < 0) {
        if (no_journal_folder_)
            return 0;
        const std::optional<std::string> folder = Journal_folder();
        // No folder to keep journals in (no home, or one that cannot be
        // written): the route still replaces nothing, only what a kill
        // leaves is not put right by itself.
        if (!folder) {
            no_journal_folder_ = true;
            return 0;
        }
        if (const int error = Open(*folder); error != 0)
            return error;
    }
    std::string text;
    if (length_ == 0)
        text = std::string(journal_heading) + Hex_of(folder_path_) + '\n';
    text += Journal_line_of(record);
    errno = 0;
    if (calls_.write_at(descriptor_, text.data(), text.size(), length_) != static_cast<long long>(text.size()))
        return errno == 0 ? EIO : errno;
    length_ += static_cast<long long>(text.size());
    return 0;
}

void Rename_journal::Clear()
{
    if (descriptor_ < 0 || length_ == 0)
        return;
    // Should this fail, the records stay, and what they say of the names
    // is checked against the disk before anything is done with them.
    if (calls_.truncate(descriptor_) == 0)
        length_ = 0;
}

int Rename_journal::Open(const std::string& journal_folder)
{
    if (journal_folder_ < 0) {
        journal_folder_ = open(journal_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (journal_folder_ < 0)
            return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(journal_prefix) + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int descriptor = calls_.create_exclusive(journal_folder_, name.c_str());
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        // Held until the journal is closed: the sign that its writer lives.
        // Another run may have taken the new, empty file for a left one in
        // the moment before: it locks it and removes it, so the name is
        // then given up for the next.
        struct stat status;
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || fstat(descriptor, &status) != 0 || status.st_nlink == 0) {
            calls_.close(descriptor);
            continue;
        }
        descriptor_ = descriptor;
        name_ = name;
        length_ = 0;
        return 0;
    }
    return EEXIST;
}

Left_journal::Left_journal(int journal_folder, std::string name, int descriptor, std::vector<Journal_record> records)
    : journal_folder_(journal_folder),
      name_(std::move(name)),
      descriptor_(descriptor),
      records_(std::move(records))
{}

Left_journal::Left_journal(Left_journal&& other) noexcept
    : journal_folder_(other.journal_folder_),
      name_(std::move(other.name_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      records_(std::move(other.records_))
{}

Left_journal::~Left_journal()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

void Left_journal::Remove()
{
    // Still locked, so that no writer takes the name up before it is gone.
    unlinkat(journal_folder_, name_.c_str(), 0);
}

std::vector<Left_journal> Left_journals(int journal_folder, std::string_view folder_path)
{
    std::vector<Left_journal> left;
    const int listed = openat(journal_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listed < 0 ? nullptr : fdopendir(listed);
    if (!directory) {
        if (listed >= 0)
            close(listed);
        return left;
    }
    while (const dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name.compare(0, journal_prefix.size(), journal_prefix) != 0)
            continue;
        const int descriptor = openat(journal_folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Locked: its writer lives, or another run is putting it right now.
        // An empty journal is one killed before its first record: nothing
        // to put right, whichever folder it was for.
        std::optional<std::vector<Journal_record>> records;
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            const std::string content = Content_of(descriptor);
            records = content.empty() ? std::vector<Journal_record>{} : Records_of(content, folder_path);
        }
        if (records)
            left.emplace_back(journal_folder, std::move(name), descriptor, std::move(*records));
        else
            close(descriptor);
    }
    closedir(directory);
    return left;
}

}  // namespace quillot
