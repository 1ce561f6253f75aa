// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A name as the terminal shows it, with nothing of it lost: valid UTF-8 as
// it is, a backslash doubled, and each byte that codes no character or a
// control character as \xHH, so that a name that is not UTF-8 can be told
// apart and read back byte for byte.
std::string Printable(std::string_view name);
// The same of a message that quotes names: its line breaks kept as such.
std::string Printable_message(std::string_view message);
std::string Printable(std::string_view text, bool keep_line_breaks);

// The bytes in base64 (RFC 4648), as a JSON row gives a name as it is on
// the disk.
std::string Base64(std::string_view bytes);

// A text as a JSON string, quotes included: for a name, its printable form.
std::string Json_string(std::string_view text);

// Writes UTF-8 text to a stream: to a Windows console through
// WriteConsoleW, as UTF-16 (the C library's bytes reach a console coded
// once more in its code page); to a pipe or a file as its bytes.
void Write_text(std::FILE* to, std::string_view text);
