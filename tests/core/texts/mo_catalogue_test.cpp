// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/texts/mo_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillot {
namespace {

// A .mo file as msgfmt writes it, in either byte order: the header, then the
// tables of originals and translations (length, offset), then the strings.
std::string Mo_file(const std::vector<std::pair<std::string, std::string>>& sorted_entries, bool big_endian)
{
    // Each value is appended as four bytes, low byte first unless `big_endian` is set. For
    // example, 0x950412de becomes de 12 04 95 in little-endian order.
    const auto word = [big_endian](std::string& to, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            to += static_cast<char>((value >> (8 * (big_endian ? 3 - byte : byte))) & 0xff);
    };
    const auto count = static_cast<std::uint32_t>(sorted_entries.size());
    // The header is seven 4-byte words, 28 bytes in all, so the originals' table starts right
    // after it. Each table entry is 8 bytes: with 5 entries the translations' table starts at 68
    // and the strings at 108.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t strings = translations + 8 * count;
    std::string header;
    // The header words are the magic number, revision 0, the entry count, the two tables' offsets,
    // then a hash table size and offset of zero.
    for (const std::uint32_t value : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        word(header, value);
    std::string tables;
    std::string text;
    // All the originals are written before any translation. Each string's offset is the text's
    // length before that string is appended.
    for (const bool translated : {false, true})
        for (const auto& [original, translation] : sorted_entries) {
            const std::string& string = translated ? translation : original;
            // The length recorded excludes the terminating NUL that is appended after each string.
            word(tables, static_cast<std::uint32_t>(string.size()));
            word(tables, strings + static_cast<std::uint32_t>(text.size()));
            text += string + '\0';
        }
    return header + tables + text;
}

TEST(Mo_catalogue, FindsEachOriginalInEitherByteOrder)
{
    // The entries are in byte order of their originals: the empty header first, and "«" last
    // because its first UTF-8 byte is above every ASCII letter.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"Aide", "Help"},
        {"Lancer", "Run"},
        {"Répertoire:", "Folder:"},
        {"«\u00a0", "“"},
    };
    for (const bool big_endian : {false, true}) {
        const std::string bytes = Mo_file(entries, big_endian);
        const std::optional<Mo_catalogue> catalogue = Mo_catalogue::Read(bytes);
        ASSERT_TRUE(catalogue) << big_endian;
        EXPECT_EQ(catalogue->Size(), entries.size());
        // The loop starts at 1 to skip the header entry, which is checked on its own below.
        for (std::size_t index = 1; index < entries.size(); ++index)
            EXPECT_EQ(catalogue->Find(entries[index].first), entries[index].second) << entries[index].first;
        EXPECT_EQ(catalogue->Find("Annuler"), std::nullopt);
        // "Lance" is a prefix of "Lancer" but is still not found, so only whole originals match.
        EXPECT_EQ(catalogue->Find("Lance"), std::nullopt);
        // The header is no text's translation.
        EXPECT_EQ(catalogue->Find(""), std::nullopt);
    }
}

TEST(Mo_catalogue, RefusesWhatIsNoCatalogue)
{
    // Cutting 6 bytes from this one-entry file leaves 48 bytes, while the translation "Help"
    // starts at offset 49.
    const std::string whole = Mo_file({{"Aide", "Help"}}, false);
    const std::string cases[] = {
        "",
        "not a catalogue at all, long enough",
        whole.substr(0, 27),
        // A string's offset past the end.
        whole.substr(0, whole.size() - 6),
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(Mo_catalogue::Read(bytes)) << bytes.size();
}

}  // namespace
}  // namespace quillot
