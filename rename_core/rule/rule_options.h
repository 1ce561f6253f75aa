// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/letter_case.h"
#include "rename_core/rule/name_parts.h"
#include "rename_core/texts/ui_texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// The order the counter {n} numbers the files found in: by name (a file
// manager's natural order), by a date or the size, each either way, or as
// the folder lists them. Ties go by name; a file a date cannot be told of
// comes last, in name order. In the order of the window's list.
enum class Counter_order : std::uint8_t {
    name,
    name_descending,
    modified,
    modified_descending,
    taken,
    taken_descending,
    size,
    size_descending,
    listing,
};
inline constexpr std::size_t counter_order_count = 9;

// How the search text is read and the new name made. All off, a name gets
// the first occurrence of the search text replaced, compared byte for byte.
struct Rule_options {
    bool every_occurrence = false;  // every non-overlapping occurrence, left to right
    bool ignore_case = false;       // Unicode case folding
    bool regular_expression =
        false;            // Perl-compatible syntax; $1, ${name}, $0, $$ and \U, \L, \u, \l, \E, \\ in the replacement
    bool fields = false;  // {n}, {date}, {taken}, {name}, {ext} in the replacement; {{ and }} a brace
    Name_case name_case = Name_case::unchanged;
    Name_part part = Name_part::whole;
    Counter_order counter_order = Counter_order::name;

    bool operator==(const Rule_options&) const = default;
    bool Any() const { return *this != Rule_options{}; }
    // The new name is made, not only a text replaced in it: an empty search
    // text then finds every file, its whole part.
    bool Makes_names() const { return fields || name_case != Name_case::unchanged; }
};

// The options one by one, in the order they are written and said.
inline constexpr std::array<bool Rule_options::*, 4> rule_option_flags{
    &Rule_options::every_occurrence, &Rule_options::ignore_case, &Rule_options::regular_expression,
    &Rule_options::fields};

// A word for each option, as the record writes it or the history says it:
// one for each flag, for each case but unchanged, for each part but whole,
// for each counter's order but by name.
struct Option_words {
    std::array<std::string_view, 4> flags;
    std::array<std::string_view, 5> cases;
    std::array<std::string_view, 3> parts;
    std::array<std::string_view, counter_order_count> orders;
};

// The words the command line takes and the record writes, each list in the
// order of its enum (the first, the default, has none).
inline constexpr Option_words option_words{
    {"all", "icase", "regex", "fields"},
    {"", "lower", "upper", "words", "first"},
    {"", "stem", "extension"},
    {"", "name-down", "modified", "modified-down", "taken", "taken-down", "size", "size-down", "listing"}};
// The words the history says, in the language spoken.
Option_words Option_words_said();
static_assert(std::size(ui_text::case_choices) == option_words.cases.size() &&
                  std::size(ui_text::part_choices) == option_words.parts.size() &&
                  std::size(ui_text::counter_order_choices) == option_words.orders.size(),
              "a window's list shows each case, each part and each order, in the enums' order");

// The case and the part at index of their lists, as a window's list or a
// word gives it; the default for an index past them.
Name_case Name_case_at(std::size_t index);
Name_part Name_part_at(std::size_t index);
Counter_order Counter_order_at(std::size_t index);

// The words of the options that are on, in that order.
std::vector<std::string_view> Words_of(const Rule_options& options, const Option_words& words);
std::string Words_of(const Rule_options& options, const Option_words& words, std::string_view separator);
// The options those words say, each word once and in order; nothing for
// any other word.
std::optional<Rule_options> Options_of(const std::vector<std::string_view>& said, const Option_words& words);

}  // namespace quillot
