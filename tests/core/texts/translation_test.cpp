// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/texts/translation.h"
#include "rename_core/texts/ui_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>

namespace quillot {
namespace {

// Speaks a language for one test, and French again after it.
class Speaking {
public:
    // Switching language is global, so the destructor restores French even when an expectation in
    // the loop fails. Copying is deleted so that the restore happens only once.
    explicit Speaking(Language language) { Speak(language); }
    ~Speaking() { Speak(Language::french); }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;
};

TEST(Translation, EachTextInTheLanguageSpoken)
{
    struct Case {
        Language language;
        std::string_view caption, run, quoted, count;
    };
    // French puts no-break spaces inside the guillemets and between groups of digits; English uses
    // curly quotes and commas.
    const Case cases[] = {
        {Language::french, "Renommer des fichiers dans un répertoire", "Lancer", "«\u00a0a.txt\u00a0»",
         "1\u00a0000\u00a0003"},
        {Language::english, "Rename files in a folder", "Run", "“a.txt”", "1,000,003"},
    };
    for (const Case& c : cases) {
        // Each iteration speaks its own language and returns to French when the iteration ends.
        const Speaking speaking(c.language);
        EXPECT_EQ(std::string_view(ui_text::main_window_caption), c.caption);
        EXPECT_EQ(std::string_view(ui_text::run_button), c.run);
        EXPECT_EQ(ui_text::Quoted("a.txt"), c.quoted);
        EXPECT_EQ(ui_text::Count_text(1000003), c.count);
        // The texts that stay as they are in both languages.
        EXPECT_EQ(std::string_view(ui_text::count_message_text), "Number of file rename : ");
        EXPECT_EQ(std::string_view(ui_text::about_window_caption), "What About File Quillot.");
    }
}

TEST(Translation, CountsInThrees)
{
    // Digits are grouped from the right: 1234567 gives 1, 234 and 567. Counts below 1000 have no
    // separator.
    const std::pair<std::uint64_t, std::string_view> cases[] = {{0, "0"},
                                                                {7, "7"},
                                                                {999, "999"},
                                                                {1000, "1\u00a0000"},
                                                                {123456, "123\u00a0456"},
                                                                {1234567, "1\u00a0234\u00a0567"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(ui_text::Count_text(count), text) << count;
}

TEST(Translation, LanguageNamedAsLocalesNameIt)
{
    // Only a language code standing alone, or followed by a territory, codeset or modifier, is
    // recognised. The full word "english", "C" and the empty name give none.
    const std::pair<std::string_view, std::optional<Language>> cases[] = {
        {"en", Language::english},
        {"en_GB.UTF-8", Language::english},
        {"en_US", Language::english},
        {"fr", Language::french},
        {"fr_CA.UTF-8@euro", Language::french},
        {"de_DE.UTF-8", std::nullopt},
        {"C", std::nullopt},
        {"", std::nullopt},
        {"english", std::nullopt},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(Language_named(name), language) << name;
}

#ifndef _WIN32
// The environment as gettext reads it: the locale from LC_ALL, LC_MESSAGES
// then LANG; LANGUAGE's list first, unless that locale is C.
TEST(Translation, LanguageOfTheEnvironment)
{
    // `nullptr` stands for a variable that is unset for that case.
    struct Case {
        const char* language;
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language expected;
    };
    // "de:en" gives English because the list is read in order and the unknown "de" is passed over.
    // A LANGUAGE of "en" is ignored when the locale is C or when no locale is set at all. French
    // is the default.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::french},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::english},
        {nullptr, nullptr, nullptr, "C", Language::french},
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::french},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::french},
        {nullptr, nullptr, "en_GB.UTF-8", "fr_FR.UTF-8", Language::english},
        {nullptr, "fr_FR.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", Language::french},
        {"de:en", nullptr, nullptr, "fr_FR.UTF-8", Language::english},
        {"fr", nullptr, nullptr, "en_US.UTF-8", Language::french},
        {"en", nullptr, nullptr, "C", Language::french},
        {"en", nullptr, nullptr, nullptr, Language::french},
        {"de", nullptr, nullptr, "en_US.UTF-8", Language::english},
    };
    // The names are in the same order as the `Case` fields, so `values[index]` goes with
    // `names[index]`.
    const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The four variables are saved before the cases change them and restored at the end, so that
    // later tests see the environment they started with.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : names)
        saved[name] = std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt;
    for (const Case& c : cases) {
        const char* const values[] = {c.language, c.lc_all, c.lc_messages, c.lang};
        for (int index = 0; index < 4; ++index)
            values[index] ? setenv(names[index], values[index], 1) : unsetenv(names[index]);
        // The message shows "-" for each variable the case leaves unset.
        EXPECT_EQ(Language_of_user(), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.lc_all ? c.lc_all : "-") << ' '
            << (c.lc_messages ? c.lc_messages : "-") << ' ' << (c.lang ? c.lang : "-");
    }
    for (const auto& [name, value] : saved)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}
#endif

// What a text leaves for the program or the user to fill in, or writes as
// syntax: a field's name, a brace written twice, a date's directive.
std::multiset<std::string> Placeholders(std::string_view text)
{
    // "${nom}" is an example of a group's name, written in the language.
    static const std::regex placeholder(R"(\{\{|\}\}|\$?\{[a-z]+|%[A-Za-z%])");
    std::multiset<std::string> found;
    // The text is copied into a `std::string` because `std::sregex_iterator` walks `std::string`
    // iterators.
    const std::string copy(text);
    // "${nom}" is matched whole as "${nom" and then dropped. Because the search resumes after each
    // match, its inner "{nom" is never counted on its own.
    for (auto match = std::sregex_iterator(copy.begin(), copy.end(), placeholder); match != std::sregex_iterator();
         ++match)
        if (!match->str().starts_with('$'))
            found.insert(match->str());
    return found;
}

TEST(Translation, EveryEntryKeepsItsPlaceholders)
{
    // Requiring more than 100 entries makes sure a full catalogue was loaded and not a nearly
    // empty one.
    const std::optional<Mo_catalogue> catalogue = Catalogue_of(Language::english);
    ASSERT_TRUE(catalogue);
    ASSERT_GT(catalogue->Size(), 100u);
    for (std::size_t index = 0; index < catalogue->Size(); ++index) {
        const auto [original, translation] = catalogue->Entry(index);
        // The entry with an empty original is the catalogue's header, whose text carries no
        // placeholders.
        if (original.empty())
            continue;  // the catalogue's header
        // The placeholders are compared as multisets, so a text that uses "{n" twice must keep
        // both occurrences in its translation.
        EXPECT_EQ(Placeholders(original), Placeholders(translation)) << original;
        // A piece put before a name or a number keeps the space that parts
        // them; a text that ends its line keeps ending it.
        for (const char end : {' ', '\n'})
            EXPECT_EQ(original.back() == end, translation.back() == end) << original;
    }
}

TEST(Translation, PlaceholdersFoundAsTheCheckReadsThem)
{
    // A field's name takes only lowercase letters, so "{n:DÉBUT}" yields "{n", just as "{n}" does.
    // A single closing brace is not counted.
    EXPECT_EQ(Placeholders("{n}, {n:DÉBUT} ou {{ et %Y %%"),
              (std::multiset<std::string>{"{n", "{n", "{{", "%Y", "%%"}));
    EXPECT_EQ(Placeholders("no field, ${nom}"), std::multiset<std::string>{});
}

}  // namespace
}  // namespace quillot
