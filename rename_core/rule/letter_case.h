// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillot {

// The case a run gives the new names of the files its search finds.
enum class Name_case : unsigned char {
    unchanged,
    lower,         // "minuscules"
    upper,         // "MAJUSCULES"
    each_word,     // "Première Lettre De Chaque Mot"
    first_letter,  // "Première lettre du nom"
};

// Names are UTF-8 where they are anything: each character of the Basic
// Multilingual Plane changes by Unicode's simple mappings (one character
// for one, so "ß" stays "ß" in upper case and a name keeps its length in
// characters), a word's first letter by its title case, and a capital
// sigma that ends a word becomes "ς" in lower case; bytes that code no such
// character stay as they are.

char32_t Simple_upper_case(char32_t code);
char32_t Simple_lower_case(char32_t code);
char32_t Simple_title_case(char32_t code);

// The text in the case asked for. A word is a run of letters, marks,
// digits and apostrophes: a letter without a mapping of its own ("ß",
// "ﬁ") and a combining accent belong to their word.
std::string In_case(std::string_view text, Name_case name_case);

// The name with each letter made upper case as a case-folding file system
// compares them (exFAT's and NTFS's up-case tables hold Unicode's simple
// upper case): two names it takes for one fold alike.
std::string Case_folded(std::string_view name);

}  // namespace quillot
