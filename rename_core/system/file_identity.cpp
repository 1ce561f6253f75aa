// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/file_identity.h"

namespace quillot {

std::uint32_t Fingerprint_of(const File_identity& identity)
{
    // splitmix64's finaliser over both halves: every bit of either moves
    // about half of the print's.
    std::uint64_t mixed = identity.number * 0x9e3779b97f4a7c15 ^ identity.proof;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
    mixed ^= mixed >> 31;
    const auto print = static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
    return print != 0 ? print : 1;
}

namespace {

// The time's two-second steps above, the size below, apart: a step of the
// time never reads as a few bytes of size. Sizes are kept to 8 GiB, past
// which two sizes 8 GiB apart at the same time would pass for one file.
constexpr unsigned proof_size_bits = 33;
constexpr std::uint64_t proof_size_mask = (std::uint64_t{1} << proof_size_bits) - 1;
constexpr std::uint64_t proof_time_step = std::uint64_t{1} << proof_size_bits;

// The proof as records written before it kept the two apart made it: the
// time's steps times 31, plus the size. Their prints are still known, with
// the step either way they were taken with; a print made the present way
// matches this form only by chance (once in four billion).
constexpr std::uint64_t earlier_proof_time_step = 31;

std::uint64_t Earlier_proof_of(std::uint64_t proof)
{
    return (proof >> proof_size_bits) * earlier_proof_time_step + (proof & proof_size_mask);
}

// The print of proof, or of proof a time step either way.
bool Is_print_within_a_step(std::uint32_t print, std::uint64_t proof, std::uint64_t step)
{
    for (const std::uint64_t tried : {proof, proof + step, proof - step})
        if ((tried != proof - step || proof >= step) && Fingerprint_of(File_identity{0, tried, 0}) == print)
            return true;
    return false;
}

}  // namespace

std::uint64_t Proof_of(std::int64_t modified_seconds, std::uint64_t size)
{
    return (static_cast<std::uint64_t>(modified_seconds / 2) << proof_size_bits) | (size & proof_size_mask);
}

bool Is_print_of(std::uint32_t print, const File_identity& identity)
{
    if (Fingerprint_of(identity) == print)
        return true;
    // A number with its generation: records written before generations were
    // kept printed the number alone.
    if (identity.number != 0)
        return identity.proof != 0 && Fingerprint_of(File_identity{identity.number, 0, 0}) == print;
    if (identity.proof == 0)
        return false;
    return Is_print_within_a_step(print, identity.proof, proof_time_step) ||
           Is_print_within_a_step(print, Earlier_proof_of(identity.proof), earlier_proof_time_step);
}

}  // namespace quillot
