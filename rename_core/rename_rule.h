#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillot {

// How the search text is read. All off, a name gets the first occurrence of
// the search text replaced, compared byte for byte.
struct Rule_options {
    bool every_occurrence = false;    // every non-overlapping occurrence, left to right
    bool ignore_case = false;         // Unicode case folding
    bool regular_expression = false;  // Perl-compatible syntax; $1, ${name}, $0, $$ in the replacement

    bool operator==(const Rule_options&) const = default;
    bool Any() const { return every_occurrence || ignore_case || regular_expression; }
};

// The options one by one, in the order they are written and said.
inline constexpr std::array<bool Rule_options::*, 3> rule_option_flags{
    &Rule_options::every_occurrence, &Rule_options::ignore_case, &Rule_options::regular_expression};

// The words (one an option, in that order) of the options that are on,
// separator between them.
std::string Words_of_options(const Rule_options& options, const std::array<std::string_view, 3>& words,
                             std::string_view separator);

// A search text or a replacement the rule cannot be made of: its message is
// the sentence the user reads, the library's own words after it.
class Rule_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Compiled_pattern;

// What a run, its undo, its marks and its preview ask for a name's new name:
// made once from the two texts and the options, then asked for each name.
// Copies share the compiled pattern; each may be asked from its own thread.
class Rename_rule {
public:
    // Matches nothing: the rule of an empty search text.
    Rename_rule();
    // Raises Rule_error when the options ask for a pattern or a case folding
    // that the texts do not make.
    Rename_rule(std::string search, std::string replacement, Rule_options options = {});
    ~Rename_rule();
    Rename_rule(const Rename_rule&);
    Rename_rule& operator=(const Rename_rule&);
    Rename_rule(Rename_rule&&) noexcept;
    Rename_rule& operator=(Rename_rule&&) noexcept;

    const std::string& Search() const { return search_; }
    const std::string& Replacement() const { return replacement_; }
    const Rule_options& Options() const { return options_; }

    // True when the name holds what the search text finds. An empty search
    // text finds nothing.
    bool Matches(std::string_view name) const;
    // The name with what the search text finds replaced, or nothing when it
    // finds nothing. Raises Io_error when the new name would be too long or
    // the pattern's matching runs past the library's limit on this name.
    std::optional<std::string> New_name(std::string_view name) const;

private:
    std::optional<std::string> New_name_by_bytes(std::string_view name) const;

    std::string search_;
    std::string replacement_;
    Rule_options options_;
    // Null where the name is searched byte for byte: the library is kept
    // off the default rule's path.
    std::shared_ptr<const Compiled_pattern> pattern_;
};

}  // namespace quillot
