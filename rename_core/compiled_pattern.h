#pragma once

#include "rename_core/rename_rule.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace quillot {

// The search text compiled by PCRE2 in UTF mode, for a case-blind search or
// a regular expression, and the replacement read once into its pieces. A
// name that is not UTF-8 is matched where it is and never where it is not.
class Compiled_pattern {
public:
    // Raises Rule_error, naming the place in the text that is wrong.
    Compiled_pattern(std::string_view search, std::string_view replacement, const Rule_options& options);
    ~Compiled_pattern();
    Compiled_pattern(const Compiled_pattern&) = delete;
    Compiled_pattern& operator=(const Compiled_pattern&) = delete;

    bool Matches(std::string_view name) const;
    std::optional<std::string> New_name(std::string_view name) const;

private:
    // A piece of the replacement: bytes as they stand, or a group's match.
    struct Piece {
        std::string text;
        std::optional<std::uint32_t> group;
    };

    void Read_replacement(std::string_view replacement, bool expands);
    std::uint32_t Group_named(std::string_view replacement, std::size_t at, std::string_view name) const;
    void Append_replacement(std::string& out, std::string_view name, const std::size_t* ovector,
                            std::uint32_t pairs) const;

    pcre2_real_code_8* code_ = nullptr;
    std::vector<Piece> pieces_;
    bool every_occurrence_ = false;
};

}  // namespace quillot
