// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/posix/rename_proofs.h"

#include "rename_core/names/checksum.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sys/random.h>
#include <unistd.h>

namespace quillot {

namespace {

// The next character of text as a code point; a byte that starts no UTF-8
// sequence stands for itself.
char32_t Next_code_point(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    if (length > static_cast<int>(text.size())) {
        text.remove_prefix(1);
        return lead;
    }
    for (int index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return lead;
        }
        point = (point << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return point;
}

// Whether a file system's case table may take the two characters for one:
// letters of ASCII, Latin-1 and Latin Extended-A as their cases pair them
// (so "ë" and "è" never), and any two characters beyond, which the tables
// of the file systems in use do not all agree on.
bool May_be_case_pair(char32_t one, char32_t other)
{
    if (one == other)
        return true;
    const char32_t low = std::min(one, other);
    const char32_t high = std::max(one, other);
    if (high < 0x80)
        return std::tolower(static_cast<int>(low)) == std::tolower(static_cast<int>(high));
    if (high >= 0x180)
        return true;
    if (low >= 0xC0 && high <= 0xFE && low != 0xD7 && high != 0xF7)
        return high - low == 0x20;
    return low >= 0x100 && high - low == 1;
}

}  // namespace

// Bytes no other program has: the kernel's randomness, else the clock and
// the process.
std::uint64_t New_token()
{
    std::uint64_t token = 0;
    if (getrandom(&token, sizeof token, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof token))
        return token;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 40);
}

// The second half of a token: a check of its first half and of the name the
// rename gives, so that a temporary name of ours and the reservation beside
// it prove each other, beyond the reservation's stamp.
std::string Token_check(std::string_view first_half, std::string_view new_name)
{
    Checksum checksum;
    checksum.Add(first_half);
    checksum.Add(new_name);
    return Hex_digits(checksum.Value(), 16);
}

bool Is_same_file(const File_status& one, const File_status& other)
{
    return one.device == other.device && one.inode == other.inode;
}

// The same characters, or characters a file system that folds case may
// take for the same.
bool May_differ_only_by_case(std::string_view one, std::string_view other)
{
    while (!one.empty() && !other.empty())
        if (!May_be_case_pair(Next_code_point(one), Next_code_point(other)))
            return false;
    return one.empty() && other.empty();
}

// The time a reservation is stamped with: recovery removes a file under a
// reserved name only when it is empty and bears this time, which no file of
// the user's does. An even second (FAT keeps two), one of 2^29 drawn from
// the token, from 1990 on: each can be held by FAT and exFAT exactly.
// Stamping costs a change of the entry alone, where content would cost
// exFAT a cluster to take and give back at every rename.
std::int64_t Reservation_stamp_of(std::string_view token)
{
    constexpr std::int64_t first = 631152000;  // 1990-01-01
    Checksum checksum;
    checksum.Add(token);
    return first + 2 * static_cast<std::int64_t>(checksum.Value() % (std::uint64_t{1} << 29));
}

// A file's time is a reservation's stamp, or the stamp moved by whole
// quarters of an hour, as FAT's local time read in another time zone shows it.
bool Bears_stamp(std::int64_t modified, std::int64_t stamp)
{
    constexpr std::int64_t quarter_hour = 15 * 60;
    constexpr std::int64_t widest_time_zone_gap = 26 * 3600;
    const std::int64_t shift = modified - stamp;
    return shift % quarter_hour == 0 && shift >= -widest_time_zone_gap && shift <= widest_time_zone_gap;
}

// ".quillot-" and the 32 hexadecimal digits of a rename's token.
bool Is_long_temporary_name(std::string_view name)
{
    if (!name.starts_with(temporary_prefix) || name.size() != temporary_prefix.size() + 32)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(temporary_prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace quillot
