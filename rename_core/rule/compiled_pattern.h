// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/rename_rule.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace quillot {

class Replacement;

// The search text compiled by PCRE2 in UTF mode, for a case-blind search or
// a regular expression. A name that is not UTF-8 is matched where it is and
// never where it is not.
class Compiled_pattern {
public:
    // Raises Rule_error, naming the place in the text that is wrong.
    Compiled_pattern(std::string_view search, const Rule_options& options);
    ~Compiled_pattern();
    Compiled_pattern(const Compiled_pattern&) = delete;
    Compiled_pattern& operator=(const Compiled_pattern&) = delete;

    // The group a reference at in the replacement names: its number, or
    // its name; raises Rule_error where the pattern has no such group.
    std::uint32_t Group_of(std::string_view replacement, std::string_view reference, std::size_t at) const;

    bool Matches(std::string_view subject) const;
    // The subject (a part of the file's name) with what the pattern finds
    // replaced, or nothing when it finds nothing.
    std::optional<std::string> New_part(std::string_view subject, const Replacement& replacement,
                                        std::string_view file_name, const Name_facts* facts) const;

private:
    pcre2_real_code_8* code_ = nullptr;
    bool every_occurrence_ = false;
};

}  // namespace quillot
