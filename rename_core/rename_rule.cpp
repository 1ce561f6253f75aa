/*
 * Turns a search text, a replacement and options into new names. The constructor compiles a shared
 * Compiled_pattern only for a non-empty search with case folding or a regular expression. Every
 * other rule searches byte for byte with string_view::find, and copies of a rule share the
 * pattern.
 */
#include "rename_core/rename_rule.h"

#include "rename_core/compiled_pattern.h"
#include "rename_core/io_error.h"
#include "rename_core/name_substitution.h"

#include <utility>

namespace quillot {

Rename_rule::Rename_rule() = default;

Rename_rule::Rename_rule(std::string search, std::string replacement, Rule_options options)
    : search_(std::move(search)),
      replacement_(std::move(replacement)),
      options_(options)
{
    // Every occurrence of a text whose case counts needs no library either.
    if (!search_.empty() && (options_.ignore_case || options_.regular_expression))
        pattern_ = std::make_shared<const Compiled_pattern>(search_, replacement_, options_);
}

Rename_rule::~Rename_rule() = default;
Rename_rule::Rename_rule(const Rename_rule&) = default;
Rename_rule& Rename_rule::operator=(const Rename_rule&) = default;
Rename_rule::Rename_rule(Rename_rule&&) noexcept = default;
Rename_rule& Rename_rule::operator=(Rename_rule&&) noexcept = default;

std::string Words_of_options(const Rule_options& options, const std::array<std::string_view, 3>& words,
                             std::string_view separator)
{
    std::string text;
    // The separator goes in only after some word, so every_occurrence and regular_expression on,
    // with words a, b, c and separator ", ", gives "a, c".
    for (std::size_t option = 0; option < words.size(); ++option)
        if (options.*rule_option_flags[option])
            text.append(text.empty() ? "" : separator).append(words[option]);
    return text;
}

bool Rename_rule::Matches(std::string_view name) const
{
    return pattern_ ? pattern_->Matches(name) : Contains(name, search_);
}

std::optional<std::string> Rename_rule::New_name(std::string_view name) const
{
    if (search_.empty())
        return std::nullopt;
    return pattern_ ? pattern_->New_name(name) : New_name_by_bytes(name);
}

std::optional<std::string> Rename_rule::New_name_by_bytes(std::string_view name) const
{
    std::size_t position = name.find(search_);
    if (position == std::string_view::npos)
        return std::nullopt;
    if (!options_.every_occurrence)
        return Replace_match(name, position, search_.size(), replacement_);
    std::string new_name;
    std::size_t copied = 0;
    // Each search resumes past the last match, so occurrences never overlap. For example, name
    // "aaa", search "aa" and replacement "b" give a match at 0 and copied 2, with no further
    // match, so the result is "ba".
    for (; position != std::string_view::npos; position = name.find(search_, copied)) {
        new_name.append(name.substr(copied, position - copied));
        new_name.append(replacement_);
        copied = position + search_.size();
        // The loop stops growing once the name is past name_buffer_capacity, and the check after
        // the tail is appended turns that into Io_error name_too_long.
        if (new_name.size() > name_buffer_capacity)
            break;
    }
    new_name.append(name.substr(copied));
    if (new_name.size() > name_buffer_capacity)
        throw Io_error(io_code::name_too_long);
    return new_name;
}

}  // namespace quillot
