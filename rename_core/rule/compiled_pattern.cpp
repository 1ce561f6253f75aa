// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/compiled_pattern.h"

#include "rename_core/rule/name_substitution.h"
#include "rename_core/rule/replacement.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace quillot {

namespace {

std::string Library_text(int code)
{
    PCRE2_UCHAR text[256];
    const int length = pcre2_get_error_message(code, text, sizeof text);
    return length > 0 ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)) : "";
}

[[noreturn]] void Refuse_search(std::string_view search, std::size_t offset, int code)
{
    Refuse_rule(ui_text::bad_expression, search, offset, Library_text(code));
}

[[noreturn]] void Refuse_replacement(std::string_view replacement, std::size_t offset, int code)
{
    Refuse_rule(ui_text::bad_replacement, replacement, offset, Library_text(code));
}

// The end of the character starting at offset; a byte that starts no
// character of UTF-8 is one of its own.
std::size_t Next_character(std::string_view text, std::size_t offset)
{
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xc0) == 0x80)
        ++offset;
    return offset;
}

struct Match_data_free {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Whichever limit stopped it (steps, depth, memory, the JIT's stack), the
// user's remedy is the same: a pattern that does less.
[[noreturn]] void Raise_match_failure()
{
    throw Io_error(io_code::match_limit_reached);
}

}  // namespace

Compiled_pattern::Compiled_pattern(std::string_view search, const Rule_options& options)
    : every_occurrence_(options.every_occurrence)
{
    // A literal text takes no option but these; a pattern gets Unicode's
    // classes (\w, \d, \b) and never \C, which would split a character.
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (options.ignore_case ? PCRE2_CASELESS : 0);
    flags |= options.regular_expression ? PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C : PCRE2_LITERAL;
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(search.data()), search.size(), flags, &error, &offset, nullptr);
    // A text that is not UTF-8 makes no literal the case-blind search can
    // take: said so, not as a pattern nobody asked for.
    if (!code_ && !options.regular_expression)
        Refuse_rule(ui_text::search_not_utf8, search, offset);
    if (!code_)
        Refuse_search(search, offset, error);
    // Where the platform gives no JIT, the interpreter matches the same.
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
}

Compiled_pattern::~Compiled_pattern()
{
    pcre2_code_free(code_);
}

std::uint32_t Compiled_pattern::Group_of(std::string_view replacement, std::string_view reference, std::size_t at) const
{
    if (reference.front() >= '0' && reference.front() <= '9') {
        std::uint32_t groups = 0;
        pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &groups);
        std::uint32_t group = 0;
        for (const char digit : reference)
            group = group > 1000 ? group : group * 10 + static_cast<std::uint32_t>(digit - '0');
        if (group > groups)
            Refuse_replacement(replacement, at, PCRE2_ERROR_NOSUBSTRING);
        return group;
    }
    const std::string terminated(reference);
    const int number = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
    if (number < 0)
        Refuse_replacement(replacement, at, number);
    return static_cast<std::uint32_t>(number);
}

bool Compiled_pattern::Matches(std::string_view name) const
{
    const std::unique_ptr<pcre2_match_data, Match_data_free> data(pcre2_match_data_create(1, nullptr));
    const int result =
        pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0, data.get(), nullptr);
    if (result < 0 && result != PCRE2_ERROR_NOMATCH)
        Raise_match_failure();
    return result >= 0;
}

// Every occurrence goes as Perl's s///g goes: after an empty match, the
// next may not be empty at the same place, else the search moves on by a
// character.
std::optional<std::string> Compiled_pattern::New_part(std::string_view name, const Replacement& replacement,
                                                      std::string_view file_name, const Name_facts* facts) const
{
    const std::unique_ptr<pcre2_match_data, Match_data_free> data(pcre2_match_data_create_from_pattern(code_, nullptr));
    const auto subject = reinterpret_cast<PCRE2_SPTR>(name.data());
    const std::size_t* ovector = pcre2_get_ovector_pointer(data.get());
    std::string out;
    std::size_t copied = 0;
    std::size_t start = 0;
    std::uint32_t flags = 0;
    bool found = false;
    while (start <= name.size()) {
        const int result = pcre2_match(code_, subject, name.size(), start, flags, data.get(), nullptr);
        if (result == PCRE2_ERROR_NOMATCH) {
            if (flags == 0 || start == name.size())
                break;
            start = Next_character(name, start);
            flags = 0;
            continue;
        }
        if (result < 0)
            Raise_match_failure();
        found = true;
        out.append(name.substr(copied, ovector[0] - copied));
        replacement.Append(out, {name, ovector, pcre2_get_ovector_count(data.get())}, file_name, facts);
        copied = ovector[1];
        if (!every_occurrence_ || out.size() > name_buffer_capacity)
            break;
        start = ovector[1];
        flags = ovector[0] == ovector[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    if (!found)
        return std::nullopt;
    out.append(name.substr(copied));
    if (out.size() > name_buffer_capacity)
        throw Io_error(io_code::name_too_long);
    return out;
}

}  // namespace quillot
