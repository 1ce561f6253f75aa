// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/texts/io_error.h"

#include <algorithm>
#include <cerrno>

namespace quillot {

namespace {

// A plain scan of the 17 pairs in io_messages_of_their_own. The pointer it returns points into
// that constexpr array, so it stays valid after the call; null means the code gets the generic
// "Erreur E/S N" message.
const ui_text::Text* Message_of_its_own(int code)
{
    for (const auto& [known_code, message] : io_messages_of_their_own)
        if (known_code == code)
            return &message;
    return nullptr;
}

}  // namespace

// The message is fixed once, here, in the language spoken at construction: the table's words for
// the code, or the generic form.
Io_error::Io_error(int code) : std::runtime_error(Io_error_message(code)), code_(code) {}

Io_error::Io_error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

std::string Io_error_message(int code)
{
    if (const ui_text::Text* message = Message_of_its_own(code))
        return std::string(*message);
    // A code with no words of its own reads as the prefix and its decimal number: code 183 gives
    // the prefix followed by "183".
    return std::string(ui_text::io_error_before_code) + std::to_string(code);
}

std::string Plain_words_of_failure(int code, std::string_view name, std::string_view new_name)
{
    switch (code) {
    case io_code::already_exists: return ui_text::Quoted(new_name) + std::string(ui_text::name_taken);
    case io_code::name_too_long:
        return std::string(ui_text::new_name_of) + ui_text::Quoted(name) + std::string(ui_text::would_be_too_long);
    case io_code::no_date_taken: return ui_text::Quoted(name) + std::string(ui_text::has_no_date_taken);
    case io_code::bad_date_taken:
        return std::string(ui_text::date_taken_of) + ui_text::Quoted(name) + std::string(ui_text::is_no_date);
    case io_code::counter_negative:
        return std::string(ui_text::counter_of) + ui_text::Quoted(name) + std::string(ui_text::would_be_negative);
    case io_code::counter_too_wide:
        return std::string(ui_text::counter_of) + ui_text::Quoted(name) + std::string(ui_text::would_be_too_wide);
    case io_code::not_a_regular_file: return ui_text::Quoted(name) + std::string(ui_text::is_not_a_regular_file);
    case io_code::invalid_file_name:
        // Without a new name there is nothing to quote, so the code's own message stands alone.
        if (new_name.empty())
            return {};
        // Names no system takes for a file's own, refused before asking it.
        if (new_name == "." || new_name == ".." || new_name.find('/') != std::string_view::npos)
            return ui_text::Quoted(new_name) + std::string(ui_text::is_no_file_name);
        return ui_text::Quoted(new_name) + std::string(ui_text::is_a_name_the_system_refuses);
    case io_code::sharing_violation: return ui_text::Quoted(name) + std::string(ui_text::is_held_by_another_program);
    default: return {};
    }
}

Io_error Failure_on_file(const Io_error& error, std::string_view name, std::string_view new_name)
{
    const std::string plain = Plain_words_of_failure(error.code(), name, new_name);
    // With no plain words, this hands back a copy of error unchanged. Otherwise the code is kept
    // and the plain words follow the message after a newline, so Error_report_text treats them as
    // later lines and adds no dot to them.
    return plain.empty() ? error : Io_error(error.code(), std::string(error.what()) + "\n" + plain);
}

std::string Error_report_text(std::string_view message)
{
    std::string text(message);
    // For a one-line message find gives npos, and min turns that into the text's length. An empty
    // first line gets no dot.
    const std::size_t first_line_end = std::min(text.find('\n'), text.size());
    // The byte is compared unsigned. "Disque plein" ends in 'n' and gains a dot, while a line
    // ending in ')', ',' or '.' does not. The last byte of a multibyte UTF-8 character, such as
    // the closing guillemet's, is above 0x7F and so gains one.
    if (first_line_end > 0 && static_cast<unsigned char>(text[first_line_end - 1]) > static_cast<unsigned char>('.'))
        text.insert(first_line_end, 1, '.');
    return text;
}

int Io_code_from_errno(int errno_value)
{
    // Only the errno values listed map to table codes, and several share one: ENOTEMPTY reads as a
    // taken name, and EPERM and EROFS read as access denied.
    switch (errno_value) {
    case ENOENT: return io_code::file_not_found;
    case ENOTDIR:
    case EILSEQ: return io_code::invalid_file_name;
    case EMFILE:
    case ENFILE: return io_code::too_many_open_files;
    case EACCES:
    case EPERM:
    case EROFS: return io_code::access_denied;
    case EEXIST:
    case ENOTEMPTY: return io_code::already_exists;
    case ENAMETOOLONG: return io_code::name_too_long;
    case ENOSPC: return io_code::disk_full_system;
    case EBUSY: return io_code::sharing_violation;
    case EXDEV: return io_code::not_same_device;
    case EINVAL: return io_code::invalid_parameter;
    default:
        // EIO is 5 and EINTR is 4: carried as they are, they would borrow the
        // message of another cause ("Accès au fichier refusé", "Trop de
        // fichiers ouverts"), so such numbers count as a device I/O failure.
        return Message_of_its_own(errno_value) ? io_code::device_failure : errno_value;
    }
}

void Raise_io_error(int errno_value)
{
    // Always throws, as the header's noreturn requires.
    throw Io_error(Io_code_from_errno(errno_value));
}

}  // namespace quillot
