// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/names/hex_digits.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillot {

// FNV-1a over 64 bits: enough to tell a record that was damaged, cut or
// edited from one written whole; not a defence against a forger.
class Checksum {
public:
    void Add(std::string_view bytes)
    {
        for (const char byte : bytes)
            value_ = (value_ ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    }
    std::uint64_t Value() const { return value_; }
    // Sixteen hexadecimal digits.
    std::string Hex() const { return Hex_digits(value_, 16); }

private:
    std::uint64_t value_ = 0xcbf29ce484222325;
};

inline std::string Checksum_of(std::string_view bytes)
{
    Checksum checksum;
    checksum.Add(bytes);
    return checksum.Hex();
}

}  // namespace quillot
