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
    return print != 0 ? print : 1;
}

}  // namespace quillot
