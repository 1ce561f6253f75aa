// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/replacement.h"

#include "rename_core/names/utf8.h"

#include "rename_core/rule/rename_rule.h"
#include "rename_core/rule/wall_clock.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <charconv>

namespace quillot {

namespace {

// Past eighteen digits a counter no longer fits the numbers it is made with.
constexpr std::int64_t counter_limit = 1'000'000'000'000'000'000;
// Eighteen digits reach at most 999,999,999,999,999,999, which fits an int64_t, so a start or step
// that passes Counter_number cannot overflow while it is read.
constexpr std::size_t most_counter_digits = 18;
// The format used when {date} or {taken} has no colon; an explicit but empty format is refused
// instead.
constexpr std::string_view default_date_format = "%Y-%m-%d";
// What a pattern's group that took no part in the match is bounded by.
constexpr std::size_t unset = ~std::size_t{0};

// Every fault in the replacement text carries the same bad_replacement heading; Refuse_rule always
// throws, so callers never go on past it.
[[noreturn]] void Refuse(std::string_view text, std::size_t at, std::string_view reason)
{
    Refuse_rule(ui_text::bad_replacement, text, at, reason);
}

// A number of 1 to 18 digits, a "-" before it where signed; nothing else.
std::optional<std::int64_t> Counter_number(std::string_view text, bool signed_number)
{
    // Only the step is signed: "{n:-1}" is refused, while "{n:1:-1}" counts down. A "-" with no
    // digits after it leaves digits empty and is refused.
    const bool negative = signed_number && !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > most_counter_digits)
        return std::nullopt;
    for (const char byte : digits)
        if (!Is_ascii_digit(byte))
            return std::nullopt;
    std::int64_t value = 0;
    // The result of from_chars is not checked: the loop above has already proved 1 to 18 ASCII
    // digits, which cannot fail or overflow.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

// The text with the first character's case changed, the rest as it is.
std::string With_first_character(std::string_view text, char escape)
{
    if (text.empty())
        return {};
    const auto character = Utf8_character_at(text, 0);
    // A byte that does not begin a valid UTF-8 character is taken alone, so the rest of the text
    // still comes through unchanged.
    const std::size_t length = character ? character->length : 1;
    return In_case(text.substr(0, length), escape == 'u' ? Name_case::upper : Name_case::lower) +
           std::string(text.substr(length));
}

}  // namespace

void Refuse_rule(std::string_view heading, std::string_view text, std::size_t at, std::string_view reason)
{
    // The message is the heading, then the place, then " : " and the reason only when one is
    // given.
    throw Rule_error(std::string(heading) + Place_in(text, at) + (reason.empty() ? "" : " : " + std::string(reason)));
}

std::string Place_in(std::string_view text, std::size_t offset)
{
    // An offset at or past the last byte, such as a "$" ending the text, is reported as the end
    // and not as a character number.
    if (offset >= text.size())
        return std::string(ui_text::at_the_end);
    std::size_t characters = 0;
    // Each byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character. For "é$x"
    // with the fault at offset 2, the two bytes of "é" count as one character, so the place is
    // character 2.
    for (std::size_t index = 0; index < offset; ++index)
        characters += (static_cast<unsigned char>(text[index]) & 0xc0) != 0x80;
    return std::string(ui_text::at_character) + std::to_string(characters + 1);
}

Replacement::Replacement(std::string_view text, const Rule_options& options, const Group_of& group_of)
{
    std::string pending;
    // Every branch moves at forward itself; the readers take it by reference and skip whatever
    // they consumed.
    for (std::size_t at = 0; at < text.size();) {
        const char byte = text[at];
        // "$" and "\" are read specially only for a pattern, and braces only with fields. With
        // both options off, the text becomes a single text piece.
        if (options.regular_expression && byte == '$')
            Read_reference(text, at, pending, group_of);
        else if (options.regular_expression && byte == '\\')
            Read_escape(text, at, pending);
        else if (options.fields && (byte == '{' || byte == '}'))
            Read_fields(text, at, pending);
        else
            pending += text[at++];
    }
    // Text after the last reference, escape or field would otherwise be lost.
    Flush(pending);
    // An empty replacement or a single text piece is plain, which lets New_part_by_bytes replace
    // without calling Append.
    plain_ = pieces_.empty() || (pieces_.size() == 1 && pieces_.front().kind == Kind::text);
    plain_text_ = plain_ && !pieces_.empty() ? pieces_.front().text : std::string();
}

void Replacement::Flush(std::string& pending)
{
    if (pending.empty())
        return;
    pieces_.push_back({Kind::text, std::move(pending)});
    // A moved-from string is valid but its contents are unspecified, so it is cleared before the
    // readers append to it again.
    pending.clear();
}

// {{ and }} are a brace; { opens a field up to the next }.
void Replacement::Read_fields(std::string_view text, std::size_t& at, std::string& pending)
{
    const char brace = text[at];
    // A doubled brace is tested first, so "}}" becomes a literal brace and only a lone "}" is
    // refused.
    if (at + 1 < text.size() && text[at + 1] == brace) {
        pending += brace;
        at += 2;
        return;
    }
    if (brace == '}')
        Refuse(text, at, ui_text::lone_closing_brace);
    const std::size_t close = text.find('}', at + 1);
    const std::size_t next_open = text.find('{', at + 1);
    // Fields do not nest: in "{n{x}" the second "{" comes before the "}", so the text is refused
    // at the first brace.
    if (close == std::string_view::npos || next_open < close)
        Refuse(text, at, ui_text::field_not_closed);
    // Pending text is pushed before the field piece so the pieces keep the order of the text.
    Flush(pending);
    Read_field(text, at, close);
    at = close + 1;
}

void Replacement::Read_field(std::string_view text, std::size_t open, std::size_t close)
{
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    const std::size_t colon = inside.find(':');
    const std::string_view name = inside.substr(0, colon);
    const std::string_view argument = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
    // A colon, even with nothing after it, counts as an argument, so "{date:}" is told apart from
    // "{date}".
    const bool has_argument = colon != std::string_view::npos;
    Piece piece;
    if (name == "n") {
        piece.kind = Kind::counter;
        needs_.place = true;
        if (has_argument) {
            // The argument is START or START:STEP, split at its first colon; without a step the
            // step stays 1.
            const std::size_t second = argument.find(':');
            const std::string_view start_text = argument.substr(0, second);
            const auto start = Counter_number(start_text, false);
            const auto step = second == std::string_view::npos ? std::optional<std::int64_t>(1)
                                                               : Counter_number(argument.substr(second + 1), true);
            if (!start || !step)
                Refuse(text, open, ui_text::bad_counter);
            piece.start = *start;
            piece.step = *step;
            // The width is the number of digits written for start, so "{n:001}" pads to three.
            // With start 1, step 1 and place 4, the value is 5 and it is written "005".
            piece.width = static_cast<int>(start_text.size());
        }
    } else if (name == "date" || name == "taken") {
        piece.kind = name == "date" ? Kind::modified : Kind::taken;
        (name == "date" ? needs_.modified : needs_.taken) = true;
        if (has_argument && argument.empty())
            Refuse(text, open + 1 + colon + 1, ui_text::empty_date_format);
        piece.text = has_argument ? std::string(argument) : std::string(default_date_format);
        const std::size_t bad = Bad_date_format_at(piece.text);
        if (bad != std::string_view::npos)
            Refuse(text, open + 1 + colon + 1 + bad, ui_text::bad_date_format);
    } else if ((name == "name" || name == "ext") && !has_argument) {
        piece.kind = name == "name" ? Kind::stem : Kind::extension;
    } else {
        Refuse(text, open, ui_text::unknown_field);
    }
    pieces_.push_back(std::move(piece));
}

// $$ is a dollar; $0 the whole match; $N and ${N} group N; $name and
// ${name} the group of that name. Any other dollar is a fault, as the
// library's own substitution has it, and so is a group the pattern lacks.
void Replacement::Read_reference(std::string_view text, std::size_t& at, std::string& pending, const Group_of& group_of)
{
    const auto is_name_start = [](char byte) {
        return byte == '_' || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    };
    const std::size_t dollar = at;
    std::size_t next = dollar + 1;
    // A bool adds 0 or 1, so next skips the "{" only when the reference is braced.
    const bool braced = next < text.size() && text[next] == '{';
    next += braced;
    // Only an unbraced "$$" is a dollar; "${$" goes on and is refused because no digit or name
    // follows.
    if (!braced && next < text.size() && text[next] == '$') {
        pending += '$';
        at = next + 1;
        return;
    }
    std::size_t end = next;
    // A reference is either a run of digits or a name, and it ends at the first byte that does not
    // fit: "$1a" is group 1 followed by the text "a".
    if (end < text.size() && Is_ascii_digit(text[end])) {
        while (end < text.size() && Is_ascii_digit(text[end]))
            ++end;
    } else if (end < text.size() && is_name_start(text[end])) {
        while (end < text.size() && (is_name_start(text[end]) || Is_ascii_digit(text[end])))
            ++end;
    }
    // Refused here: a bare "$" or "$-", "${1" with no closing brace, and "${1x}", where "x" stands
    // before the brace.
    if (end == next || (braced && (end == text.size() || text[end] != '}')))
        Refuse(text, dollar, ui_text::bad_group_reference);
    Flush(pending);
    Piece piece;
    piece.kind = Kind::group;
    // group_of turns a number or a name into a group index and throws Rule_error for a group the
    // pattern lacks, reporting the dollar's place.
    piece.group = group_of(text.substr(next, end - next), dollar);
    pieces_.push_back(std::move(piece));
    // When braced, the closing "}" is skipped too.
    at = end + braced;
}

// Perl's \U and \L until \E, \u and \l for the next character, \\ for a
// backslash; any other backslash is itself.
void Replacement::Read_escape(std::string_view text, std::size_t& at, std::string& pending)
{
    // A backslash ending the text reads 0 here, so it is copied as itself.
    const char next = at + 1 < text.size() ? text[at + 1] : 0;
    if (next == '\\') {
        pending += '\\';
        at += 2;
        return;
    }
    // Only the backslash is copied here; the byte after it is read by the main loop, so "\$1"
    // keeps the backslash and still reads the reference $1.
    if (next != 'U' && next != 'L' && next != 'u' && next != 'l' && next != 'E') {
        pending += '\\';
        ++at;
        return;
    }
    Flush(pending);
    Piece piece;
    piece.kind = Kind::case_change;
    // The escape makes no text itself; Append applies it to the values that follow.
    piece.escape = next;
    pieces_.push_back(std::move(piece));
    at += 2;
}

std::string Replacement::Value_of(const Piece& piece, const Match_groups& match, std::string_view file_name,
                                  const Name_facts* facts) const
{
    switch (piece.kind) {
    case Kind::text: return piece.text;
    case Kind::group: {
        const std::size_t* bounds = match.bounds;
        // A group the match did not report, or one that took no part in it, gives empty text
        // rather than an error.
        if (piece.group >= match.pairs || bounds[2 * piece.group] == unset)
            return {};
        return std::string(
            match.subject.substr(bounds[2 * piece.group], bounds[2 * piece.group + 1] - bounds[2 * piece.group]));
    }
    case Kind::counter: {
        std::int64_t value = 0;
        // The value is start + step × place, with each step checked for int64 overflow; facts is
        // dereferenced because a counter sets needs_.place, so New_name refuses to run without
        // facts. For example, place 3, start 1 and step 2 give 7.
        if (__builtin_mul_overflow(piece.step, static_cast<std::int64_t>(facts->place), &value) ||
            __builtin_add_overflow(value, piece.start, &value) || value >= counter_limit)
            throw Io_error(io_code::counter_too_wide);
        // A negative step can push the value below zero for later files, for example start 1, step
        // -1 and place 2 give -1.
        if (value < 0)
            throw Io_error(io_code::counter_negative);
        std::string digits = std::to_string(value);
        // Zeros are only added up to the width; a longer number is never cut.
        if (digits.size() < static_cast<std::size_t>(piece.width))
            digits.insert(0, static_cast<std::size_t>(piece.width) - digits.size(), '0');
        return digits;
    }
    case Kind::modified:
        // A fault the caller recorded while reading this file's date is raised in place of a date.
        if (facts->modified_fault != 0)
            throw Io_error(facts->modified_fault);
        return Formatted_date(facts->modified, piece.text);
    case Kind::taken:
        if (facts->taken_fault != 0)
            throw Io_error(facts->taken_fault);
        return Formatted_date(facts->taken, piece.text);
    case Kind::stem: return std::string(Stem_of(file_name));
    case Kind::extension: return std::string(Extension_of(file_name));
    // Case changes give no text; Append consumes them before Value_of is reached.
    case Kind::case_change: break;
    }
    return {};
}

void Replacement::Append(std::string& out, const Match_groups& match, std::string_view file_name,
                         const Name_facts* facts) const
{
    // lasting holds across pieces until \E, and a later \U or \L replaces it.
    char lasting = 0;  // U or L, until E
    // once waits for the first non-empty value, so an empty group does not use it up.
    char once = 0;     // u or l, for the next character
    for (const Piece& piece : pieces_) {
        if (piece.kind == Kind::case_change) {
            if (piece.escape == 'u' || piece.escape == 'l')
                once = piece.escape;
            else
                lasting = piece.escape == 'E' ? 0 : piece.escape;
            continue;
        }
        std::string value = Value_of(piece, match, file_name, facts);
        // The lasting case is applied before the one-character case: "\U\l$1" with $1 = "abc"
        // gives "ABC" and then "aBC".
        if (lasting)
            value = In_case(value, lasting == 'U' ? Name_case::upper : Name_case::lower);
        if (once && !value.empty()) {
            value = With_first_character(value, once);
            once = 0;
        }
        out += value;
    }
}

}  // namespace quillot
