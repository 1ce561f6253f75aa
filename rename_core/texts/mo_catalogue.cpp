// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/texts/mo_catalogue.h"

#include <algorithm>

namespace quillot {

namespace {

// Word_of at offset 0, read little-endian, gives this value when the file's words are
// little-endian and the swapped one when they are big-endian.
constexpr std::uint32_t mo_magic = 0x950412de;
constexpr std::uint32_t mo_magic_swapped = 0xde120495;
// The header's size in bytes. The count and the two table offsets, read at 8, 12 and 16, lie
// inside it.
constexpr std::size_t header_bytes = 28;

// Builds a word from four bytes at offset, the first byte lowest unless swapped: bytes 01 02 03 04
// give 0x04030201, or 0x01020304 when swapped. The caller keeps offset + 4 within bytes.
std::uint32_t Word_of(std::string_view bytes, std::size_t offset, bool swapped)
{
    std::uint32_t word = 0;
    for (int byte = 0; byte < 4; ++byte) {
        const auto value = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + byte]));
        word |= value << (8 * (swapped ? 3 - byte : byte));
    }
    return word;
}

}  // namespace

// Checks nothing itself; only Read calls it, once the header has been read.
Mo_catalogue::Mo_catalogue(std::string_view bytes, bool swapped, std::uint32_t count, std::uint32_t originals,
                           std::uint32_t translations)
    : bytes_(bytes),
      swapped_(swapped),
      count_(count),
      originals_(originals),
      translations_(translations)
{}

std::optional<Mo_catalogue> Mo_catalogue::Read(std::string_view bytes)
{
    if (bytes.size() < header_bytes)
        return std::nullopt;
    // The magic number read as little-endian tells the file's byte order.
    const std::uint32_t magic = Word_of(bytes, 0, false);
    if (magic != mo_magic && magic != mo_magic_swapped)
        return std::nullopt;
    const bool swapped = magic == mo_magic_swapped;
    const std::uint32_t count = Word_of(bytes, 8, swapped);
    const std::uint32_t originals = Word_of(bytes, 12, swapped);
    const std::uint32_t translations = Word_of(bytes, 16, swapped);
    const auto table_fits = [&](std::uint32_t table) {
        // Each table entry is 8 bytes, a length and then an offset. Dividing the room that is
        // left, rather than multiplying count by 8, cannot overflow, and it keeps every word that
        // Word later reads inside bytes.
        return table <= bytes.size() && (bytes.size() - table) / 8 >= count;
    };
    if (!table_fits(originals) || !table_fits(translations))
        return std::nullopt;
    // Built before the entries are checked, so their words can be read through Word.
    const Mo_catalogue catalogue(bytes, swapped, count, originals, translations);
    for (std::uint32_t index = 0; index < count; ++index)
        for (const std::uint32_t table : {originals, translations}) {
            const std::uint32_t length = catalogue.Word(table + 8 * index);
            const std::uint32_t offset = catalogue.Word(table + 8 * index + 4);
            // Each string must leave at least one byte after it, the NUL that msgfmt writes, so
            // String_at's substr stays inside bytes. Written as a subtraction so that offset +
            // length cannot wrap.
            if (offset > bytes.size() || bytes.size() - offset <= length)
                return std::nullopt;
        }
    return catalogue;
}

std::uint32_t Mo_catalogue::Word(std::size_t offset) const
{
    return Word_of(bytes_, offset, swapped_);
}

std::string_view Mo_catalogue::String_at(std::uint32_t table, std::size_t index) const
{
    // Read has checked every entry, so substr cannot throw here. The index must be below Size().
    return bytes_.substr(Word(table + 8 * index + 4), Word(table + 8 * index));
}

std::pair<std::string_view, std::string_view> Mo_catalogue::Entry(std::size_t index) const
{
    return {String_at(originals_, index), String_at(translations_, index)};
}

std::optional<std::string_view> Mo_catalogue::Find(std::string_view original) const
{
    // The empty original is the catalogue's header entry, which sorts first; it is never returned
    // as a text.
    if (original.empty())
        return std::nullopt;
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view found = String_at(originals_, middle);
        if (found == original)
            return String_at(translations_, middle);
        // msgfmt sorts the originals as strcmp does: by unsigned bytes,
        // as string_view compares.
        if (found < original)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

}  // namespace quillot
