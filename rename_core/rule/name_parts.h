// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace quillot {

// The part of a file's name that a rule searches, replaces and puts in case.
enum class Name_part : unsigned char {
    whole,      // "le nom entier"
    stem,       // "le nom sans l'extension"
    extension,  // "l'extension seule", without its dot
};

// Where the extension's dot is: the last dot, unless it is the name's
// first character (".bashrc" has no extension) or its last ("notes." has
// none); npos where the name has no extension.
std::size_t Extension_dot(std::string_view name);

// The name without its extension and its dot, and the extension alone.
std::string_view Stem_of(std::string_view name);
std::string_view Extension_of(std::string_view name);

// The bytes [begin, end) of name that are its part.
struct Part_range {
    std::size_t begin = 0;
    std::size_t end = 0;
};
Part_range Range_of(std::string_view name, Name_part part);

}  // namespace quillot
