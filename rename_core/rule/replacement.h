// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/name_facts.h"
#include "rename_core/rule/rule_options.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// Where the user sees a fault in a text: "au caractère N", counted from 1,
// at which the byte offset lies, or "à la fin".
std::string Place_in(std::string_view text, std::size_t offset);
// A rule that cannot be made, as Rule_error says it: what is wrong
// (heading), where in text, then why, where a reason is given.
[[noreturn]] void Refuse_rule(std::string_view heading, std::string_view text, std::size_t at,
                              std::string_view reason = {});

// What a match of the search text gave: the subject and, for a pattern,
// the bounds of its groups (pairs of offsets, PCRE2's unset where a group
// took no part).
struct Match_groups {
    std::string_view subject;
    const std::size_t* bounds = nullptr;
    std::uint32_t pairs = 0;
};

// The replacement read once into its pieces, as the options say it is read:
// plain bytes; with a pattern, $ references to its groups and Perl's case
// escapes; with fields, the counter, the dates and the name's parts.
class Replacement {
public:
    // The number of the group a reference names, or raises Rule_error.
    using Group_of = std::function<std::uint32_t(std::string_view reference, std::size_t at)>;

    Replacement() = default;
    // Raises Rule_error, naming the place in the text that is wrong.
    Replacement(std::string_view text, const Rule_options& options, const Group_of& group_of);

    // Bytes alone: what is appended is the text itself.
    bool Is_plain() const { return plain_; }
    const std::string& Plain_text() const { return plain_text_; }
    Facts_needed Needs() const { return needs_; }

    // Appends what replaces one match in file_name; facts where Needs asks
    // for any. Raises Io_error where a field cannot be made for this file
    // (no date taken, a counter past its bounds).
    void Append(std::string& out, const Match_groups& match, std::string_view file_name, const Name_facts* facts) const;

private:
    enum class Kind : std::uint8_t { text, group, counter, modified, taken, stem, extension, case_change };
    struct Piece {
        Kind kind = Kind::text;
        std::string text;  // the bytes, or a date's format
        std::uint32_t group = 0;
        std::int64_t start = 1;
        std::int64_t step = 1;
        int width = 1;
        char escape = 0;  // U, L, u, l, E
    };

    void Read_fields(std::string_view text, std::size_t& at, std::string& pending);
    void Read_reference(std::string_view text, std::size_t& at, std::string& pending, const Group_of& group_of);
    void Read_escape(std::string_view text, std::size_t& at, std::string& pending);
    void Read_field(std::string_view text, std::size_t open, std::size_t close);
    void Flush(std::string& pending);
    std::string Value_of(const Piece& piece, const Match_groups& match, std::string_view file_name,
                         const Name_facts* facts) const;

    std::vector<Piece> pieces_;
    bool plain_ = true;
    std::string plain_text_;
    Facts_needed needs_;
};

}  // namespace quillot
