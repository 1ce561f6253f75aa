#pragma once

#include <string>
#include <string_view>

// A name as the terminal shows it, with nothing of it lost: valid UTF-8 as
// it is, a backslash doubled, and each byte that codes no character or a
// control character as \xHH, so that a name that is not UTF-8 can be told
// apart and read back byte for byte.
std::string Printable(std::string_view name);

// A text as a JSON string, quotes included: for a name, its printable form.
std::string Json_string(std::string_view text);
