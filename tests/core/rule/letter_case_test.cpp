// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/letter_case.h"
#include "rename_core/names/utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quillot {
namespace {

struct Case_change {
    Name_case name_case;
    std::string text;
    std::string expected;
};

const Case_change case_changes[] = {
    {Name_case::lower, "PHOTO.JPG", "photo.jpg"},
    {Name_case::lower, "ÉTÉ À NOËL", "été à noël"},
    {Name_case::upper, "été à noël", "ÉTÉ À NOËL"},
    // One character for one: the sharp s has no single capital but its own.
    {Name_case::upper, "straße", "STRAßE"},
    {Name_case::lower, "GROẞ", "groß"},
    {Name_case::each_word, "le petit-prince d'été_2023 vol.2", "Le Petit-Prince D'été_2023 Vol.2"},
    {Name_case::each_word, "ÉCOLE DU SOIR", "École Du Soir"},
    {Name_case::first_letter, "2023 LE VOYAGE", "2023 Le voyage"},
    {Name_case::first_letter, "élan VITAL", "Élan vital"},
    {Name_case::lower, "caf\xc3_X", "caf\xc3_x"},  // a byte that codes no character stays
    {Name_case::unchanged, "MiXeD", "MiXeD"},
    // Letters without a mapping of their own belong to their word.
    {Name_case::each_word, "GROSSE STRAßE", "Grosse Straße"},
    {Name_case::each_word, "große straße", "Große Straße"},
    {Name_case::each_word, "ﬁlm ﬁni", "ﬁlm ﬁni"},
    {Name_case::each_word, "İSTANBUL İZMİR", "İstanbul İzmir"},
    // Combining accents, as macOS writes names, too.
    {Name_case::each_word, "e\u0301te\u0301 a\u0300 paris", "E\u0301te\u0301 A\u0300 Paris"},
    {Name_case::first_letter, "e\u0301TE\u0301", "E\u0301te\u0301"},
    // Title case is not upper case: Georgian has none, digraphs their own.
    {Name_case::each_word, "ანი ბანი", "ანი ბანი"},
    {Name_case::each_word, "ǆemal ǈubljana", "ǅemal ǈubljana"},
    {Name_case::first_letter, "ǄEMAL", "ǅemal"},
    {Name_case::upper, "ǆemal", "ǄEMAL"},
    // Simple mappings where the full one has more letters.
    {Name_case::lower, "İSTANBUL", "istanbul"},
    {Name_case::upper, "ᾳ ῳ", "ᾼ ῼ"},
    // The final sigma.
    {Name_case::lower, "ΟΔΟΣ", "οδος"},
    {Name_case::lower, "ΣΑΣ ΣΟΦΟΣ", "σας σοφος"},
    {Name_case::lower, "Σ", "σ"},
    {Name_case::lower, "ΑΣ'Α", "ασ'α"},  // an apostrophe inside a word is passed over
    {Name_case::each_word, "ΟΔΟΣ ΣΟΦΟΣ", "Οδος Σοφος"},
    {Name_case::lower, "ΟΔΟΣ_2", "οδος_2"},
};

TEST(Letter_case_test, CaseOverAsciiAccentsAndUnicodeRules)
{
    for (const Case_change& c : case_changes)
        EXPECT_EQ(In_case(c.text, c.name_case), c.expected) << c.text;
}

// One line of UnicodeData.txt: the character and its three simple mappings
// (each itself where none is given).
struct Unicode_row {
    char32_t code = 0;
    char32_t upper = 0;
    char32_t lower = 0;
    char32_t title = 0;
};

std::optional<std::vector<Unicode_row>> Unicode_data_rows()
{
    std::ifstream file("/usr/share/unicode/UnicodeData.txt");
    if (!file)
        return std::nullopt;
    std::vector<Unicode_row> rows;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, ';');)
            fields.push_back(field);
        fields.resize(15);
        const auto code_of = [](const std::string& hex, char32_t otherwise) {
            return hex.empty() ? otherwise : static_cast<char32_t>(std::stoul(hex, nullptr, 16));
        };
        Unicode_row row;
        row.code = code_of(fields[0], 0);
        row.upper = code_of(fields[12], row.code);
        row.lower = code_of(fields[13], row.code);
        row.title = code_of(fields[14], row.upper);
        if (row.code >= 0x80 && row.code <= 0xffff && (row.code < 0xd800 || row.code > 0xdfff))
            rows.push_back(row);
    }
    return rows;
}

std::string Utf8_of(char32_t code)
{
    std::string text;
    Append_utf8(text, code);
    return text;
}

// Every character of the Basic Multilingual Plane through each case, against
// Unicode's own data as Debian's unicode-data package ships it.
TEST(Letter_case_test, EveryCharacterOfThePlaneMapsAsUnicodeDataSays)
{
    const std::optional<std::vector<Unicode_row>> rows = Unicode_data_rows();
    if (!rows)
        GTEST_SKIP() << "no /usr/share/unicode/UnicodeData.txt (the unicode-data package)";
    int differences = 0;
    for (const Unicode_row& row : *rows) {
        // A mapping out of the plane is not one of a character for one here.
        const auto expected = [&](char32_t mapped) { return Utf8_of(mapped > 0xffff ? row.code : mapped); };
        const std::string text = Utf8_of(row.code);
        // Alone, a capital sigma ends no word: it is lowered to "σ".
        for (const auto& [name_case, mapped] :
             {std::pair{Name_case::upper, row.upper}, std::pair{Name_case::lower, row.lower},
              std::pair{Name_case::each_word, row.title}}) {
            const std::string made = In_case(text, name_case);
            if (made != expected(mapped) && ++differences <= 20)
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(row.code) << " in case "
                              << static_cast<int>(name_case) << ": " << made << " for " << expected(mapped);
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace quillot
