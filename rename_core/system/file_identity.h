// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/system/file_system.h"

#include <cstdint>

namespace quillot {

// The number and proof in 32 bits, as the run's record keeps them beside
// each name: a file of another shows the same print once in four billion.
// Never 0, which stands for a file whose identity could not be told.
std::uint32_t Fingerprint_of(const File_identity& identity);

// The proof of a file where numbers are made up: its modification time to
// FAT's two seconds, and its size, each in bits of its own.
std::uint64_t Proof_of(std::int64_t modified_seconds, std::uint64_t size);

// True when print is the print of identity, or, for a proof, of the same
// file with its time one two-second step off: drivers round the time to
// FAT's step each their own way (down, up, to the nearest), and the kernel
// holds it finer until it forgets the file, so the print taken by the run
// and the one taken after the kernel forgot may be a step apart.
bool Is_print_of(std::uint32_t print, const File_identity& identity);

}  // namespace quillot
