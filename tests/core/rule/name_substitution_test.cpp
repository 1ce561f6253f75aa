// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_substitution.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/texts/io_error.h"
#include "support/io_error_code.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillot {
namespace {

// The expected value is a plain string because the test below folds "nothing found" back into the
// name itself.
struct Substitution_case {
    std::string name;
    std::string search;
    std::string replacement;
    std::string expected;
};

// The rule all options off: the first occurrence of the search text,
// compared byte for byte, replaced; a name without it keeps its name.
class Default_rule_test : public ::testing::TestWithParam<Substitution_case> {};

TEST_P(Default_rule_test, YieldsExpectedName)
{
    const Substitution_case& c = GetParam();
    // value_or(c.name) turns a rule that finds nothing into the unchanged name. So rows such as
    // "Photo.jpg" with "photo", or an empty search, expect their input back.
    EXPECT_EQ(Rename_rule(c.search, c.replacement).New_name(c.name).value_or(c.name), c.expected);
}

// The search is compared byte by byte with no UTF-8 decoding. In the "\xff\xfe" row only the first
// lone 0xe9 byte is replaced. Removing 0xc3 from "caf\xc3\xa9.txt" leaves the 0xa9 byte behind.
// The NUL row builds its strings with explicit lengths so the embedded zero byte is part of both
// name and search. "aaa" with "aa" gives "ba" because the leftmost occurrence wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, Default_rule_test,
    ::testing::Values(Substitution_case{"photo_2009.jpg", "2009", "2010", "photo_2010.jpg"},
                      Substitution_case{"abcabc", "bc", "X", "aXabc"}, Substitution_case{"a_a_a", "a", "b", "b_a_a"},
                      Substitution_case{"aaa", "aa", "b", "ba"}, Substitution_case{"abc", "c", "", "ab"},
                      Substitution_case{"abc", "abc", "Z", "Z"}, Substitution_case{"abc", "abc", "", ""},
                      Substitution_case{"ab", "b", "LONGER", "aLONGER"}, Substitution_case{"ab", "a", "aa", "aab"},
                      Substitution_case{"Photo.jpg", "photo", "x", "Photo.jpg"},
                      Substitution_case{"report.txt", ".txt", ".bak", "report.bak"},
                      Substitution_case{"abc", "", "X", "abc"}, Substitution_case{"ab", "abc", "X", "ab"},
                      Substitution_case{"", "a", "X", ""},
                      Substitution_case{"\xff\xfe-\xe9t\xe9.txt", "\xe9", "e", "\xff\xfe-et\xe9.txt"},
                      Substitution_case{"caf\xc3\xa9.txt", "\xc3", "", "caf\xa9.txt"},
                      Substitution_case{std::string("a\0b", 3), std::string("\0", 1), "_", "a_b"}));

struct Replace_in_name_case {
    std::string name;
    std::string search;
    std::string replacement;
    // nullopt here means the search text does not occur in the name.
    std::optional<std::string> expected;
};

// The function itself: the empty search finds the start, a name without
// the text gets no name at all.
class Replace_in_name_test : public ::testing::TestWithParam<Replace_in_name_case> {};

TEST_P(Replace_in_name_test, YieldsTheNameWithItsFirstOccurrenceReplaced)
{
    const Replace_in_name_case& c = GetParam();
    EXPECT_EQ(Replace_in_name(c.name, c.search, c.replacement), c.expected);
}

// Unlike the default rule, Replace_in_name finds an empty search at position 0, so "abc" becomes
// "Xabc" and "" becomes "X". "xab" with "ab" replaced by "ab" still yields a name equal to the
// input: finding the text counts, whether or not the name changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Replace_in_name_test,
    ::testing::Values(Replace_in_name_case{"photo_2009.jpg", "2009", "2010", "photo_2010.jpg"},
                      Replace_in_name_case{"abcabc", "bc", "X", "aXabc"},
                      Replace_in_name_case{"a_a_a", "a", "b", "b_a_a"}, Replace_in_name_case{"aaa", "aa", "b", "ba"},
                      Replace_in_name_case{"abc", "c", "", "ab"}, Replace_in_name_case{"abc", "abc", "Z", "Z"},
                      Replace_in_name_case{"abc", "abc", "", ""}, Replace_in_name_case{"ab", "b", "LONGER", "aLONGER"},
                      Replace_in_name_case{"Photo.jpg", "photo", "x", std::nullopt},
                      Replace_in_name_case{"report.txt", ".txt", ".bak", "report.bak"},
                      Replace_in_name_case{"abc", "", "X", "Xabc"},
                      Replace_in_name_case{"ab", "abc", "X", std::nullopt},
                      Replace_in_name_case{"ab", "bc", "X", std::nullopt}, Replace_in_name_case{"", "", "X", "X"},
                      Replace_in_name_case{"xab", "ab", "ab", "xab"}));

TEST(Default_rule, AcceptsResultOfExactlyBufferSize)
{
    // 4095 bytes plus the "x" gives a 4096-byte result once "x" becomes "y". That result must
    // equal name_buffer_capacity exactly, making it the longest one accepted.
    const std::string name(4095, 'n');
    EXPECT_EQ(Rename_rule("x", "y").New_name(name + "x")->size(), name_buffer_capacity);
}

TEST(Default_rule, RefusesResultLongerThanBufferWithNameTooLong)
{
    const std::string name(4095, 'n');
    // The same name with "yz" grows to 4097 bytes, one past the capacity. New_name must throw an
    // Io_error carrying name_too_long rather than return a name.
    EXPECT_EQ(testing::Io_error_code_of([&] { Rename_rule("x", "yz").New_name(name + "x"); }), io_code::name_too_long);
}

struct Contains_case {
    std::string text;
    std::string search;
    bool expected;
};

class Contains_test : public ::testing::TestWithParam<Contains_case> {};

TEST_P(Contains_test, IsExactByteTest)
{
    const Contains_case& c = GetParam();
    EXPECT_EQ(Contains(c.text, c.search), c.expected);
}

// Contains is false for any empty search, even in an empty text, unlike Replace_in_name. The match
// must be byte-exact, so "ABC" does not contain "abc". "\xe9t\xe9" is found as raw bytes.
INSTANTIATE_TEST_SUITE_P(Cases, Contains_test,
                         ::testing::Values(Contains_case{"abc", "", false}, Contains_case{"", "", false},
                                           Contains_case{"abc", "abcd", false}, Contains_case{"abc", "abc", true},
                                           Contains_case{"xabc", "bc", true}, Contains_case{"ABC", "abc", false},
                                           Contains_case{"\xe9t\xe9", "\xe9", true}));

}  // namespace
}  // namespace quillot
