// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/rename_journal.h"

#include "rename_core/names/checksum.h"
#include "rename_core/texts/io_error.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

namespace quillot {

namespace {

constexpr std::string_view journal_heading = "quillot rename journal 3\n";
constexpr std::string_view journal_prefix = "journal-";
constexpr std::string_view lock_prefix = "rename-lock-";
// A journal is cut back after every file: a few records at most. What lies
// past this is not read, whatever put it there.
constexpr std::size_t max_journal_bytes = 64 * 1024;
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
    switch (kind) {
    case Journal_record::Kind::reservation: return 4;
    case Journal_record::Kind::link: return 2;
    case Journal_record::Kind::temporary: return 3;
    case Journal_record::Kind::stamped: return 2;
    }
    return 0;
}

bool Is_decimal(std::string_view text)
{
    return !text.empty() && text.size() < 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An entry of the folder itself: a record naming "../victim" or a name cut
// at a NUL byte would have recovery act outside the names it made.
bool Is_entry_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string Heading_of(std::string_view folder_path, Folder_identity folder)
{
    return std::string(journal_heading) + "folder " + Hex_of(folder_path) + "\nidentity " +
           std::to_string(folder.device) + ' ' + std::to_string(folder.inode) + '\n';
}

std::optional<std::uint64_t> Number_of(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The identity a journal's heading gives, when it is one kept for the
// folder at folder_path; content is what follows the heading.
std::optional<Folder_identity> Folder_of_heading(std::string_view& content, std::string_view folder_path)
{
    const std::string expected = std::string(journal_heading) + "folder " + Hex_of(folder_path) + "\nidentity ";
    if (!content.starts_with(expected))
        return std::nullopt;
    content.remove_prefix(expected.size());
    const std::size_t end = content.find('\n');
    const std::string_view identity = content.substr(0, end);
    const std::size_t space = identity.find(' ');
    const auto device = Number_of(identity.substr(0, space));
    const auto inode = space == std::string_view::npos ? std::nullopt : Number_of(identity.substr(space + 1));
    if (end == std::string_view::npos || !device || !inode)
        return std::nullopt;
    content.remove_prefix(end + 1);
    return Folder_identity{*device, *inode};
}

// The whole records of a journal's content, in the order they were written.
// A line that is not a whole record (cut by a kill or a full disk, damaged)
// is passed over: the records around it still say which names are ours.
std::vector<Journal_record> Records_of(std::string_view content)
{
    std::vector<Journal_record> records;
    std::size_t end;
    while ((end = content.find('\n')) != std::string_view::npos) {
        if (std::optional<Journal_record> record = Journal_record_of(content.substr(0, end)))
            records.push_back(std::move(*record));
        content.remove_prefix(end + 1);
    }
    return records;
}

// When the journal was made, from its name.
std::optional<std::chrono::system_clock::time_point> Made_at(std::string_view name)
{
    name.remove_prefix(journal_prefix.size());
    const auto micro = Number_of(name.substr(0, name.find('-')));
    if (!micro)
        return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::microseconds(*micro));
}

std::string New_journal_name(int attempt)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string micro = std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    micro.insert(0, micro.size() < 17 ? 17 - micro.size() : 0, '0');
    return std::string(journal_prefix) + micro + "-" + std::to_string(attempt);
}

}  // namespace

std::string Journal_line_of(const Journal_record& record)
{
    std::string line(1, static_cast<char>(record.kind));
    for (const std::string& name : record.names)
        line += ' ' + Hex_of(name);
    return line + ' ' + Checksum_of(line) + '\n';
}

std::optional<Journal_record> Journal_record_of(std::string_view line)
{
    const std::size_t last_space = line.rfind(' ');
    if (line.empty() || last_space == std::string_view::npos ||
        line.substr(last_space + 1) != Checksum_of(line.substr(0, last_space)))
        return std::nullopt;
    line = line.substr(0, last_space);
    const auto kind = static_cast<Journal_record::Kind>(line[0]);
    if (kind != Journal_record::Kind::reservation && kind != Journal_record::Kind::link &&
        kind != Journal_record::Kind::temporary && kind != Journal_record::Kind::stamped)
        return std::nullopt;
    Journal_record record{kind, {}};
    line.remove_prefix(1);
    while (!line.empty()) {
        if (line[0] != ' ')
            return std::nullopt;
        line.remove_prefix(1);
        const std::size_t end = std::min(line.find(' '), line.size());
        std::optional<std::string> name = Bytes_of_hex(line.substr(0, end));
        if (!name)
            return std::nullopt;
        record.names.push_back(std::move(*name));
        line.remove_prefix(end);
    }
    if (record.names.size() != Name_count_of(kind))
        return std::nullopt;
    // A reservation's stamp and time are numbers.
    const bool reservation = kind == Journal_record::Kind::reservation;
    const std::size_t entry_names = reservation ? 2 : record.names.size();
    if (!std::all_of(record.names.begin(), record.names.begin() + entry_names, Is_entry_name) ||
        (reservation && (!Is_decimal(record.names[2]) || !Is_decimal(record.names[3]))))
        return std::nullopt;
    return record;
}

Rename_journal::Rename_journal(std::string folder_path, Folder_identity folder, State_folder_opener open_folder)
    : folder_path_(std::move(folder_path)),
      folder_(folder),
      open_folder_(std::move(open_folder))
{}

Rename_journal::~Rename_journal()
{
    // Records left in it name a file that could not be put back: the next
    // opening of the folder takes it up.
    if (file_ && length_ == heading_length_) {
        try {
            file_->Remove();
        } catch (const Io_error&) {
        }
    }
}

bool Rename_journal::Open()
{
    if (!state_folder_)
        state_folder_ = open_folder_();
    if (!state_folder_)
        return false;
    try {
        for (int attempt = 0; attempt < 100 && !file_; ++attempt)
            file_ = state_folder_->Create(New_journal_name(attempt));
        if (!file_)
            return false;
        const std::string heading = Heading_of(folder_path_, folder_);
        file_->Append(heading);
        heading_length_ = kept_length_ = length_ = heading.size();
        return true;
    } catch (const Io_error&) {
        if (file_)
            file_->Remove();
        file_.reset();
        return false;
    }
}

void Rename_journal::Hold_folder()
{
    if (folder_lock_ || no_state_folder_ || lock_given_up_)
        return;
    if (!state_folder_)
        state_folder_ = open_folder_();
    if (!state_folder_) {
        no_state_folder_ = true;
        return;
    }
    // Named by the folder's path: a lock file a few bytes of the state
    // folder each, kept for the next run in that folder.
    const std::string name = std::string(lock_prefix) + Checksum_of(folder_path_);
    // Waited for once: a holder stopped or stuck (SIGSTOP) would otherwise
    // cost every rename of the run the wait. Past it, the run goes on
    // unlocked, as it does without a state folder.
    try {
        folder_lock_ = state_folder_->Create(name);
        if (!folder_lock_)
            folder_lock_ = state_folder_->Open(name, State_folder::Locking::briefly);
    } catch (const Io_error&) {
    }
    lock_given_up_ = !folder_lock_;
}

int Rename_journal::Write(const Journal_record& record)
{
    if (!file_ && !no_state_folder_ && !Open())
        no_state_folder_ = true;
    // No folder to keep journals in (no home, a read-only one, a full disk):
    // the route still replaces nothing, only what a kill leaves would not be
    // put right by itself.
    if (no_state_folder_) {
        went_without_ = true;
        return 0;
    }
    const std::string line = Journal_line_of(record);
    try {
        file_->Append(line);
    } catch (const Io_error& error) {
        // Cut back to the records before it, so that the journal stays whole
        // lines; the step is not taken.
        try {
            file_->Truncate(length_);
        } catch (const Io_error&) {
        }
        return error.code() == io_code::disk_full_system ? ENOSPC : EIO;
    }
    length_ += line.size();
    // The state folder removed under the run: the steps go on, and the user
    // is told, as for a full disk, that a kill's leftovers would stay.
    went_without_ = went_without_ || file_->Is_gone();
    return 0;
}

void Rename_journal::Clear()
{
    if (!file_ || length_ == kept_length_)
        return;
    // Should this fail, the records stay, and what they say of the names
    // is checked against the disk before anything is done with them.
    try {
        file_->Truncate(kept_length_);
        length_ = kept_length_;
    } catch (const Io_error&) {
    }
}

Left_journal::Left_journal(std::unique_ptr<State_file> file, Folder_identity folder,
                           std::vector<Journal_record> records)
    : file_(std::move(file)),
      folder_(folder),
      records_(std::move(records))
{}

void Left_journal::Remove()
{
    // Still locked, so that no writer takes the name up before it is gone.
    try {
        file_->Remove();
    } catch (const Io_error&) {
        // Left where it is, it is read again next time; what it says is
        // checked against the disk again, so nothing is done twice.
    }
}

std::vector<Left_journal> Left_journals(State_folder& state_folder, std::string_view folder_path)
{
    using Locking = State_folder::Locking;
    std::vector<std::string> names = state_folder.Names(journal_prefix);
    // Named by the time they were made: newest first.
    std::sort(names.rbegin(), names.rend());
    std::vector<Left_journal> left;
    const auto now = std::chrono::system_clock::now();
    for (const std::string& name : names) {
        std::unique_ptr<State_file> file;
        try {
            // Read without its lock first: a journal of another folder is
            // none of this run's business, live or not.
            file = state_folder.Open(name, Locking::none);
            if (!file)
                continue;
            const std::string start = file->Read(0, max_journal_bytes);
            const std::optional<std::chrono::system_clock::time_point> made = Made_at(name);
            if (start.empty() || (made && now - *made > journal_kept_for)) {
                // Killed before its heading, or kept long enough: it goes,
                // unless its writer lives.
                if (std::unique_ptr<State_file> held = state_folder.Open(name, Locking::now))
                    held->Remove();
                continue;
            }
            std::string_view content = start;
            if (!Folder_of_heading(content, folder_path))
                continue;
            file = state_folder.Open(name, Locking::briefly);
            if (!file)
                continue;  // its writer lives: a run going on in this folder
            const std::string locked = file->Read(0, max_journal_bytes);
            content = locked;
            const std::optional<Folder_identity> folder = Folder_of_heading(content, folder_path);
            if (folder)
                left.emplace_back(std::move(file), *folder, Records_of(content));
        } catch (const Io_error&) {
        }
    }
    return left;
}

}  // namespace quillot
