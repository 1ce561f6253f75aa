#include "rename_core/name_set.h"

namespace quillot {

Name_set::Name_set(std::size_t most, bool folds_case) : folds_case_(folds_case)
{
    // Filled to three quarters at most: a miss, the preview's most common
    // look-up, then reads some eight slots side by side.
    const std::size_t capacity = 16 + most + most / 3;
    slots_.assign(capacity, empty);
}

std::string Case_folded(std::string_view name)
{
    std::string folded(name);
    for (std::size_t index = 0; index < folded.size(); ++index) {
        auto& byte = reinterpret_cast<unsigned char&>(folded[index]);
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<unsigned char>(byte + 0x20);
        } else if (byte == 0xc3 && index + 1 < folded.size()) {
            // Latin-1's capitals, U+00C0 to U+00DE less the multiplication sign.
            auto& next = reinterpret_cast<unsigned char&>(folded[index + 1]);
            if (next >= 0x80 && next <= 0x9e && next != 0x97)
                next = static_cast<unsigned char>(next + 0x20);
            ++index;
        }
    }
    return folded;
}

}  // namespace quillot
