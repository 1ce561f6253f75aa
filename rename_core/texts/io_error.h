// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/ui_texts.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quillot {

// The failure of a file operation. It carries the system's code, and its
// message is chosen by that code so that the error report reads the same
// whichever layer raised it.
class Io_error : public std::runtime_error {
public:
    explicit Io_error(int code);
    // A failure the table's message would not explain.
    Io_error(int code, const std::string& message);

    int code() const noexcept { return code_; }

private:
    int code_;
};

// The codes of the I/O error table, as the system that the table comes from
// numbers them.
namespace io_code {
inline constexpr int file_not_found = 2;
inline constexpr int invalid_file_name = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int not_same_device = 17;
inline constexpr int sharing_violation = 32;
inline constexpr int invalid_parameter = 87;
inline constexpr int read_past_end = 100;
inline constexpr int disk_full = 101;
inline constexpr int invalid_numeric_input = 106;
inline constexpr int disk_full_system = 112;
inline constexpr int already_exists = 183;
inline constexpr int name_too_long = 206;
inline constexpr int device_failure = 1117;
// Not the system's: the file under a run's new name is not the one the run
// renamed (ERROR_FILE_INVALID's number, which no rename answers).
inline constexpr int not_the_renamed_file = 1006;
// Not the system's: the folder a run renames in is no longer at its path
// (ERROR_BADDB's number, which no rename answers).
inline constexpr int folder_not_in_place = 1009;
// Not the system's: the folder's driver is known to lose files renamed to
// or from a long name (ERROR_BADKEY's number, which no rename answers).
inline constexpr int long_name_on_unsafe_driver = 1010;
// Not the system's, for a field a made name cannot take from a file (the
// numbers of ERROR_CANTOPEN to ERROR_REGISTRY_RECOVERED, which no rename
// answers): no date taken in it, a date taken that is none, a counter
// below 0 or past 18 digits.
inline constexpr int no_date_taken = 1011;
inline constexpr int bad_date_taken = 1012;
inline constexpr int counter_negative = 1013;
inline constexpr int counter_too_wide = 1014;
// Not the system's: a file whose metadata a field reads is a FIFO, a
// socket or a device, which is never opened for reading (the number of
// ERROR_REGISTRY_IO_FAILED, which no rename answers).
inline constexpr int not_a_regular_file = 1016;
// Not the system's: the record a run writes before its first rename cannot
// be written, so nothing is renamed (ERROR_NOT_REGISTRY_FILE's number).
inline constexpr int run_not_recorded = 1017;
// Not the system's: matching a pattern against a name took more steps than
// the library allows (ERROR_TIMEOUT's number).
inline constexpr int match_limit_reached = 1460;
}  // namespace io_code

// The codes whose message is not "Erreur E/S " followed by the code.
inline constexpr std::array<std::pair<int, ui_text::Text>, 17> io_messages_of_their_own{{
    {io_code::file_not_found, ui_text::file_not_found},
    {io_code::invalid_file_name, ui_text::invalid_file_name},
    {io_code::too_many_open_files, ui_text::too_many_open_files},
    {io_code::access_denied, ui_text::access_denied},
    {io_code::read_past_end, ui_text::read_past_end},
    {io_code::disk_full, ui_text::disk_full},
    {io_code::invalid_numeric_input, ui_text::invalid_numeric_input},
    {io_code::not_the_renamed_file, ui_text::not_the_renamed_file},
    {io_code::folder_not_in_place, ui_text::folder_not_in_place},
    {io_code::long_name_on_unsafe_driver, ui_text::long_name_on_unsafe_driver},
    {io_code::match_limit_reached, ui_text::match_limit_reached},
    {io_code::no_date_taken, ui_text::no_date_taken},
    {io_code::bad_date_taken, ui_text::bad_date_taken},
    {io_code::counter_negative, ui_text::counter_negative},
    {io_code::counter_too_wide, ui_text::counter_too_wide},
    {io_code::not_a_regular_file, ui_text::not_a_regular_file},
    {io_code::run_not_recorded, ui_text::run_not_recorded},
}};

std::string Io_error_message(int code);

// What a failure on a file was, in plain words and naming the file, where
// the code's message alone does not say it ("Erreur E/S 183" does not say
// which name is taken); empty where it does.
std::string Plain_words_of_failure(int code, std::string_view name, std::string_view new_name);

// The run's failure on a file: the error's message, then, on a line of its
// own, its plain words where it has some.
Io_error Failure_on_file(const Io_error& error, std::string_view name, std::string_view new_name);

// What the error report shows of a message: the message, with a "." after
// its first line when that line's last byte sorts after "."; the lines
// after it (a file, a folder) as they are.
std::string Error_report_text(std::string_view message);

// Maps a POSIX errno value to the code the error table speaks of.
int Io_code_from_errno(int errno_value);

// Raises the Io_error that a failed system call's errno value maps to.
[[noreturn]] void Raise_io_error(int errno_value);

}  // namespace quillot
