// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/names/hex_digits.h"
#include "rename_core/posix/rename_system_calls.h"

#include <cstdint>
#include <string>
#include <string_view>

// What proves a name or a file one rename's own, for the routes that take
// more than one step and for the recovery of what a kill left of them.
namespace quillot {

// Bytes no other program has: the kernel's randomness, else the clock and
// the process.
std::uint64_t New_token();

// The second half of a token: a check of its first half and of the name the
// rename gives, so that a temporary name of ours and the reservation beside
// it prove each other, beyond the reservation's stamp.
std::string Token_check(std::string_view first_half, std::string_view new_name);

// What makes the names of one rename's own (a temporary name, a
// reservation's stamp) that no other program or rename chooses: the
// process's random token and the rename's number, then their check with the
// rename's new name. Spelled out only on the routes that need it, which
// most renames never take.
struct Rename_token {
    std::uint64_t process;
    std::uint64_t rename;
    std::string_view new_name;
    std::string Text() const
    {
        const std::string first_half = Hex_digits(process + rename, 16);
        return first_half + Token_check(first_half, new_name);
    }
};

// The one file, by its device and number.
bool Is_same_file(const File_status& one, const File_status& other);

// The same characters, or characters a file system that folds case may
// take for the same.
bool May_differ_only_by_case(std::string_view one, std::string_view other);

// The time a reservation is stamped with: recovery removes a file under a
// reserved name only when it is empty and bears this time, which no file of
// the user's does. An even second (FAT keeps two), one of 2^29 drawn from
// the token, from 1990 on: each can be held by FAT and exFAT exactly.
// Stamping costs a change of the entry alone, where content would cost
// exFAT a cluster to take and give back at every rename.
std::int64_t Reservation_stamp_of(std::string_view token);

// A file's time is a reservation's stamp, or the stamp moved by whole
// quarters of an hour, as FAT's local time read in another time zone shows it.
bool Bears_stamp(std::int64_t modified, std::int64_t stamp);

inline constexpr std::string_view temporary_prefix = ".quillot-";

// ".quillot-" and the 32 hexadecimal digits of a rename's token.
bool Is_long_temporary_name(std::string_view name);

}  // namespace quillot
