// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/rename_rule.h"
#include "rename_core/texts/io_error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillot {
namespace {

// Each option set names only the fields it turns on; every other field keeps its default, so first
// is all options off.
constexpr Rule_options first{};
constexpr Rule_options all{.every_occurrence = true};
constexpr Rule_options icase{.ignore_case = true};
constexpr Rule_options all_icase{.every_occurrence = true, .ignore_case = true};
constexpr Rule_options regex{.regular_expression = true};
constexpr Rule_options all_regex{.every_occurrence = true, .regular_expression = true};
constexpr Rule_options icase_regex{.ignore_case = true, .regular_expression = true};

struct Rule_case {
    const char* label;
    Rule_options options;
    std::string name;
    std::string search;
    std::string replacement;
    std::optional<std::string> expected;  // nothing: the rule finds nothing
};

// 255 bytes; it is used both for a 510-byte result that must be accepted and for a 5100-byte
// result that must be refused.
const std::string long_name(255, 'a');

// Ignoring case uses one-to-one folding: "straße" does not find "STRASSE", but "ß" finds its
// single capital. Bytes that are not UTF-8 are left untouched by the case-insensitive search. With
// every match, an empty regex search finds nothing, while "(?:)" matches at each boundary between
// whole characters. "x*" on "ax" gives "-a--": one empty match at the start, one for the "x", one
// empty match at the end.
const Rule_case rule_cases[] = {
    {"default: first occurrence only", first, "a_b_c", "_", " ", "a b_c"},
    {"default: case counts", first, "IMG_1.jpg", "img", "photo", std::nullopt},
    {"default: overlapping text", first, "aaa", "aa", "b", "ba"},
    {"default: pattern characters are plain", first, "a.(b*", ".(", "X", "aXb*"},
    {"default: dollar is plain", first, "a_b", "_", "$1", "a$1b"},
    {"all: every occurrence", all, "a_b_c_", "_", " ", "a b c "},
    {"all: overlapping text, left to right", all, "aaa", "aa", "b", "ba"},
    {"all: none", all, "abc", "x", "y", std::nullopt},
    {"all: pattern characters are plain", all, "*.*.*", "*.", "", "*"},
    {"icase: accented capital finds small", icase, "Été à Noël", "é", "e", "eté à Noël"},
    {"icase: small finds accented capital", icase, "ÉTÉ", "été", "ete", "ete"},
    {"icase: ASCII", icase, "Img_IMG_img", "img", "p", "p_IMG_img"},
    {"icase: sharp s is not SS (simple folding)", icase, "STRASSE", "straße", "x", std::nullopt},
    {"icase: sharp s finds its capital", icase, "GROẞ", "ß", "ss", "GROss"},
    {"icase: pattern characters are plain", icase, "A.(B*", ".(b", "X", "AX*"},
    {"icase: dollar is plain", icase, "Ab", "a", "$0", "$0b"},
    {"all icase", all_icase, "Img_IMG_img", "img", "p", "p_p_p"},
    {"all icase: emoji", all_icase, "a😀b😀", "😀", "-", "a-b-"},
    {"icase: not UTF-8 left as it is", icase, "caf\xe9_X", "x", "y", "caf\xe9_y"},
    {"icase: search over bytes that are not UTF-8", all_icase,
     "\xff"
     "a\xff"
     "A",
     "a", "b",
     "\xff"
     "b\xff"
     "b"},
    {"regex: groups", regex, "2023-05-01 photo", R"((\d{4})-(\d\d)-(\d\d) (.*))", "$4 $1-$2-$3", "photo 2023-05-01"},
    {"regex: braced number", regex, "ab", "(a)", "${1}1", "a1b"},
    {"regex: named group", regex, "v12.txt", R"((?<n>\d+))", "[${n}]", "v[12].txt"},
    {"regex: named group without braces", regex, "v12.txt", R"((?<n>\d+))", "<$n>", "v<12>.txt"},
    {"regex: whole match", regex, "abc", "b+", "<$0>", "a<b>c"},
    {"regex: dollar", regex, "price", "^", "$$", "$price"},
    {"regex: group that took no part", regex, "a", "(a)|(b)", "[$2]", "[]"},
    {"regex: first match only", regex, "a1b2", R"(\d)", "#", "a#b2"},
    {"regex: empty match at the start", regex, "name", "^", "x", "xname"},
    {"regex: empty match at the end", regex, "name", "$", ".txt", "name.txt"},
    {"all regex: every match", all_regex, "a1b22c", R"(\d+)", "#", "a#b#c"},
    {"all regex: empty matches between characters", all_regex, "ab", "x*", "-", "-a-b-"},
    {"all regex: empty match after a match at the end", all_regex, "ax", "x*", "-", "-a--"},
    {"all regex: empty matches step over whole characters", all_regex, "é😀", "", "|", std::nullopt},
    {"all regex: empty matches between emoji", all_regex, "é😀", "(?:)", "|", "|é|😀|"},
    {"regex: Unicode classes", all_regex, "été_1", R"(\w)", "w", "wwwww"},
    {"regex: dot does not take bytes that are not UTF-8", all_regex,
     "a\xff"
     "b",
     ".", "-", "-\xff-"},
    {"icase regex", icase_regex, "IMG_0001.JPG", R"(img_(\d+)\.jpg)", "photo $1.jpg", "photo 0001.jpg"},
    {"regex: a name of 255 bytes", all_regex, long_name, "a", "bb", std::string(510, 'b')},
    {"regex: no match", regex, "abc", R"(\d)", "x", std::nullopt},
};

class Rule_table : public ::testing::TestWithParam<Rule_case> {};

// Each row also checks that Matches is true exactly when New_name gives a name.
TEST_P(Rule_table, NewNameIsTheExpectedOne)
{
    const Rule_case& c = GetParam();
    const Rename_rule rule(c.search, c.replacement, c.options);
    EXPECT_EQ(rule.New_name(c.name), c.expected) << c.label;
    EXPECT_EQ(rule.Matches(c.name), c.expected.has_value()) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Modes, Rule_table, ::testing::ValuesIn(rule_cases));

TEST(Rename_rule_test, NewNameLongerThanAnyNameIsRefused)
{
    // 255 "a" bytes each replaced by 20 "b" bytes would give 5100 bytes. Every all-occurrence mode
    // must throw name_too_long instead of returning that name.
    for (const Rule_options options : {all, all_icase, all_regex}) {
        const Rename_rule rule("a", std::string(20, 'b'), options);
        try {
            rule.New_name(long_name);
            ADD_FAILURE() << "a 5100-byte name was made";
        } catch (const Io_error& error) {
            EXPECT_EQ(error.code(), io_code::name_too_long);
        }
    }
}

TEST(Rename_rule_test, RunawayMatchingStopsAtTheLibrarysLimit)
{
    // "(a+)+$" against 200 "a" bytes and a "!" fails only after trying an exponential number of
    // splits. The regex library's match limit must stop it, and Matches must report this as an
    // Io_error with match_limit_reached.
    const Rename_rule rule("(a+)+$", "x", regex);
    const std::string name = std::string(200, 'a') + "!";
    try {
        rule.Matches(name);
        ADD_FAILURE() << "the runaway pattern was taken to its end";
    } catch (const Io_error& error) {
        EXPECT_EQ(error.code(), io_code::match_limit_reached);
    }
    // New_name runs the same match, so it must throw as well instead of returning nothing.
    EXPECT_THROW(rule.New_name(name), Io_error);
}

struct Refused_case {
    const char* label;
    Rule_options options;
    std::string search;
    std::string replacement;
    std::string said;  // where the message places the fault
};

// Places are counted in characters from one. In "é)" the lone parenthesis is reported as character
// 2, and in "x${m}" the dollar is character 2. Replacement faults are only checked in regex mode,
// against the groups the pattern defines.
const Refused_case refused_cases[] = {
    {"unbalanced parenthesis", regex, "(abc", "", "L'expression régulière est incorrecte à la fin : "},
    {"closing parenthesis alone", regex, "é)", "", "L'expression régulière est incorrecte au caractère 2 : "},
    {"bad escape", regex, R"(a\kb)", "", "L'expression régulière est incorrecte au caractère "},
    {"\\C would split a character", regex, R"(\C)", "", "L'expression régulière est incorrecte"},
    {"a group the pattern lacks", regex, "(a)", "$2", "Le remplacement est incorrect au caractère 1 : "},
    {"a name the pattern lacks", regex, "(?<y>a)", "x${m}", "Le remplacement est incorrect au caractère 2 : "},
    {"a dollar alone at the end", regex, "a", "b$", "Le remplacement est incorrect au caractère 2 : "},
    {"an unclosed brace", regex, "(a)", "${1", "Le remplacement est incorrect au caractère 1 : "},
    {"a dollar before a sign", regex, "a", "$-", "Le remplacement est incorrect au caractère 1 : "},
    // No pattern was asked for: the sentence says what is wrong with the text.
    {"a search that is not UTF-8", icase, "a\xff", "",
     "«\u00a0Ignorer la casse\u00a0» ne compare que des lettres : le texte cherché n'est pas de l'UTF-8 au caractère "
     "2"},
    {"a pattern that is not UTF-8", regex, "\xff", "", "L'expression régulière est incorrecte"},
};

class Refused_table : public ::testing::TestWithParam<Refused_case> {};

// The sentence places the fault; the library's own words follow it.
TEST_P(Refused_table, RuleIsRefusedWithItsPlace)
{
    const Refused_case& c = GetParam();
    try {
        // The constructor itself must throw Rule_error; building the rule is where the search and
        // replacement are checked.
        Rename_rule(c.search, c.replacement, c.options);
        ADD_FAILURE() << c.label << ": made a rule";
    } catch (const Rule_error& error) {
        const std::string message = error.what();
        // The message must begin with the expected placing text and carry more words after its " :
        // " separator.
        EXPECT_TRUE(message.starts_with(c.said)) << c.label << ": " << message;
        EXPECT_GT(message.size(), message.find(" : ") + 3) << c.label << ": no words of the library";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Refused_table, ::testing::ValuesIn(refused_cases));

TEST(Rename_rule_test, ReplacementIsPlainTextOutsidePatterns)
{
    // Outside regex mode, dollar signs and braces are plain text and are not checked, so a
    // replacement that regex mode would refuse is accepted.
    for (const Rule_options options : {first, all, icase, all_icase})
        EXPECT_NO_THROW(Rename_rule("a", "$9 ${x} $", options));
}

TEST(Rename_rule_test, EmptySearchFindsNothingInEveryMode)
{
    // An empty search finds nothing in every mode, including regex, where an empty pattern would
    // otherwise match at every position.
    for (const Rule_options options : {first, all, icase, regex, all_regex}) {
        const Rename_rule rule("", "x", options);
        EXPECT_FALSE(rule.Matches("name"));
        EXPECT_EQ(rule.New_name("name"), std::nullopt);
    }
}

// A copy asks the same compiled pattern, also after the first is gone.
TEST(Rename_rule_test, CopiesOutliveTheirOriginal)
{
    // The optional lets the original be destroyed while its copy is still in use. The copy must
    // still replace each digit with group 1 in angle brackets.
    std::optional<Rename_rule> original(std::in_place, "(\\d)", "<$1>", all_regex);
    const Rename_rule copy = *original;
    original.reset();
    EXPECT_EQ(copy.New_name("a1b2"), "a<1>b<2>");
}

}  // namespace
}  // namespace quillot
