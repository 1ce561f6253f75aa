// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/name_facts.h"
#include "rename_core/rule/rule_options.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillot {

// A search text or a replacement the rule cannot be made of: its message is
// the sentence the user reads, the library's own words after it.
class Rule_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Compiled_pattern;
class Replacement;

// What a run, its undo, its marks and its preview ask for a name's new name:
// made once from the two texts and the options, then asked for each name.
// Copies share the compiled pattern; each may be asked from its own thread.
class Rename_rule {
public:
    // Matches nothing: the rule of an empty search text.
    Rename_rule();
    // Raises Rule_error when the options ask for a pattern, a case folding
    // or fields that the texts do not make.
    Rename_rule(std::string search, std::string replacement, Rule_options options = {});
    ~Rename_rule();
    Rename_rule(const Rename_rule&);
    Rename_rule& operator=(const Rename_rule&);
    Rename_rule(Rename_rule&&) noexcept;
    Rename_rule& operator=(Rename_rule&&) noexcept;

    const std::string& Search() const { return search_; }
    const std::string& Replacement_text() const { return replacement_; }
    const Rule_options& Options() const { return options_; }
    // What New_name must be told of each file beyond its name.
    Facts_needed Needs() const;

    // True when the name's part holds what the search text finds. An empty
    // search text finds nothing, unless the options make names: then it
    // finds every name that has the part.
    bool Matches(std::string_view name) const;
    // The name with what the search text finds in its part replaced and the
    // part put in case, or nothing when it finds nothing; facts as Needs
    // asks. Raises Io_error when the new name would be too long, the
    // pattern's matching runs past the library's limit on this name, or a
    // field cannot be made for this file.
    std::optional<std::string> New_name(std::string_view name, const Name_facts* facts = nullptr) const;

private:
    std::optional<std::string> New_part(std::string_view part, std::string_view name, const Name_facts* facts) const;
    std::optional<std::string> New_part_by_bytes(std::string_view part, std::string_view name,
                                                 const Name_facts* facts) const;

    std::string search_;
    std::string replacement_;
    Rule_options options_;
    // Null where the name is searched byte for byte: the library is kept
    // off the default rule's path.
    std::shared_ptr<const Compiled_pattern> pattern_;
    std::shared_ptr<const Replacement> pieces_;
};

}  // namespace quillot
