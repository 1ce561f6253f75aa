// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillot {

// The last digits of value in lowercase hexadecimal, zeros first: how the
// checks, the prints and the tokens are written.
inline std::string Hex_digits(std::uint64_t value, std::size_t digits)
{
    static constexpr char hex_digits[] = "0123456789abcdef";
    std::string hex(digits, '0');
    for (std::size_t index = 0; index < digits && index < 16; ++index)
        hex[digits - 1 - index] = hex_digits[(value >> (4 * index)) & 0xf];
    return hex;
}

}  // namespace quillot
