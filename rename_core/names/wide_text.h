// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quillot {

// Windows names files in UTF-16 code units, with no rule that surrogates come
// in pairs; the engine works on bytes. These two turn one into the other so
// that every name comes back exactly: UTF-8, extended to code any lone
// surrogate as the three bytes of its code point (WTF-8). Valid UTF-16 gives
// plain UTF-8.

std::string Bytes_of_wide(std::u16string_view wide);

// Raises Io_error "invalid file name" for bytes that no UTF-16 text gives:
// a stray continuation byte, a sequence cut short, an overlong form, a code
// point past U+10FFFF. A high surrogate followed by a low one, as two
// three-byte sequences (what a substitution may put side by side), is the
// pair those two code units make.
std::u16string Wide_of_bytes(std::string_view bytes);

#ifdef _WIN32
// The same, with the wchar_t strings of the Windows calls.
std::wstring Wide_string_of(std::string_view bytes);
std::string Bytes_of_wide(std::wstring_view wide);
#endif

}  // namespace quillot
