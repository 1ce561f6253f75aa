/*
 * Reduces a file identity to a nonzero 32-bit print, builds an identity's proof from its
 * modification time and size, and checks a print against an identity, allowing for a drift of one
 * time step.
 */
#include "rename_core/file_system.h"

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
    // Zero is never a print: a mix that comes out 0 gives 1.
    return print != 0 ? print : 1;
}

namespace {

constexpr std::uint64_t proof_time_step = 31;

}  // namespace

std::uint64_t Proof_of(std::int64_t modified_seconds, std::uint64_t size)
{
    // Time is counted in two-second steps, each worth 31. For example, 10 s and 100 bytes give
    // 5*31+100 = 255.
    return static_cast<std::uint64_t>(modified_seconds / 2) * proof_time_step + size;
}

bool Is_print_of(std::uint32_t print, const File_identity& identity)
{
    if (Fingerprint_of(identity) == print)
        return true;
    // Only an identity with no number and a nonzero proof gets a second try, with its proof one
    // step (31) higher, then lower; the lower try needs proof >= 31.
    if (identity.number != 0 || identity.proof == 0)
        return false;
    File_identity stepped = identity;
    stepped.proof = identity.proof + proof_time_step;
    if (Fingerprint_of(stepped) == print)
        return true;
    stepped.proof = identity.proof - proof_time_step;
    return identity.proof >= proof_time_step && Fingerprint_of(stepped) == print;
}

}  // namespace quillot
