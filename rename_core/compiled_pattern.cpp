#include "rename_core/compiled_pattern.h"

#include "rename_core/io_error.h"
#include "rename_core/name_substitution.h"
#include "rename_core/ui_texts.h"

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

// Where the user sees the fault: the character, counted from 1, at which
// the byte offset lies, or the end of the text.
std::string Place_in(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return std::string(ui_text::at_the_end);
    std::size_t characters = 0;
    for (std::size_t index = 0; index < offset; ++index)
        characters += (static_cast<unsigned char>(text[index]) & 0xc0) != 0x80;
    return std::string(ui_text::at_character) + std::to_string(characters + 1);
}

[[noreturn]] void Refuse_search(std::string_view search, std::size_t offset, int code)
{
    throw Rule_error(std::string(ui_text::bad_expression) + Place_in(search, offset) + " : " + Library_text(code));
}

[[noreturn]] void Refuse_replacement(std::string_view replacement, std::size_t offset, int code)
{
    throw Rule_error(std::string(ui_text::bad_replacement) + Place_in(replacement, offset) + " : " +
                     Library_text(code));
}

bool Is_name_start(char byte)
{
    return byte == '_' || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool Is_digit(char byte)
{
    return byte >= '0' && byte <= '9';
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

Compiled_pattern::Compiled_pattern(std::string_view search, std::string_view replacement, const Rule_options& options)
    : every_occurrence_(options.every_occurrence)
{
    // A literal text takes no option but these; a pattern gets Unicode's
    // classes (\w, \d, \b) and never \C, which would split a character.
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (options.ignore_case ? PCRE2_CASELESS : 0);
    flags |= options.regular_expression ? PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C : PCRE2_LITERAL;
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(search.data()), search.size(), flags, &error, &offset, nullptr);
    if (!code_)
        Refuse_search(search, offset, error);
    // Where the platform gives no JIT, the interpreter matches the same.
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    try {
        Read_replacement(replacement, options.regular_expression);
    } catch (...) {
        pcre2_code_free(code_);
        throw;
    }
}

Compiled_pattern::~Compiled_pattern()
{
    pcre2_code_free(code_);
}

// $$ is a dollar; $0 the whole match; $N and ${N} group N; $name and
// ${name} the group of that name. Any other dollar is a fault, as the
// library's own substitution has it, and so is a group the pattern lacks.
void Compiled_pattern::Read_replacement(std::string_view replacement, bool expands)
{
    std::uint32_t groups = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &groups);
    std::string text;
    for (std::size_t at = 0; at < replacement.size();) {
        const std::size_t dollar = expands ? replacement.find('$', at) : std::string_view::npos;
        text.append(replacement.substr(at, dollar - at));
        if (dollar == std::string_view::npos)
            break;
        std::size_t next = dollar + 1;
        const bool braced = next < replacement.size() && replacement[next] == '{';
        next += braced;
        if (!braced && next < replacement.size() && replacement[next] == '$') {
            text += '$';
            at = next + 1;
            continue;
        }
        std::size_t end = next;
        if (end < replacement.size() && Is_digit(replacement[end])) {
            while (end < replacement.size() && Is_digit(replacement[end]))
                ++end;
        } else if (end < replacement.size() && Is_name_start(replacement[end])) {
            while (end < replacement.size() && (Is_name_start(replacement[end]) || Is_digit(replacement[end])))
                ++end;
        }
        if (end == next || (braced && (end == replacement.size() || replacement[end] != '}')))
            Refuse_replacement(replacement, dollar, PCRE2_ERROR_BADREPLACEMENT);
        const std::string_view reference = replacement.substr(next, end - next);
        std::uint32_t group = 0;
        if (Is_digit(reference.front())) {
            for (const char digit : reference)
                group = group > 1000 ? group : group * 10 + static_cast<std::uint32_t>(digit - '0');
            if (group > groups)
                Refuse_replacement(replacement, dollar, PCRE2_ERROR_NOSUBSTRING);
        } else {
            group = Group_named(replacement, dollar, reference);
        }
        pieces_.push_back({std::move(text), std::nullopt});
        text.clear();
        pieces_.push_back({{}, group});
        at = end + braced;
    }
    pieces_.push_back({std::move(text), std::nullopt});
}

std::uint32_t Compiled_pattern::Group_named(std::string_view replacement, std::size_t at, std::string_view name) const
{
    const std::string terminated(name);
    const int number = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
    if (number < 0)
        Refuse_replacement(replacement, at, number);
    return static_cast<std::uint32_t>(number);
}

void Compiled_pattern::Append_replacement(std::string& out, std::string_view name, const std::size_t* ovector,
                                          std::uint32_t pairs) const
{
    for (const Piece& piece : pieces_) {
        out += piece.text;
        // A group that took no part in the match puts nothing in.
        if (piece.group && *piece.group < pairs && ovector[2 * *piece.group] != PCRE2_UNSET)
            out.append(
                name.substr(ovector[2 * *piece.group], ovector[2 * *piece.group + 1] - ovector[2 * *piece.group]));
    }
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
std::optional<std::string> Compiled_pattern::New_name(std::string_view name) const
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
        Append_replacement(out, name, ovector, pcre2_get_ovector_count(data.get()));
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
