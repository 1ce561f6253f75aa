/*
 * Tests three functions. Replace_in_name changes only the first exact, case-sensitive byte match
 * of the search text and refuses results longer than name_buffer_capacity. Build_new_name splices
 * a replacement between two indices into a reused buffer. Contains is a byte-exact search that
 * treats an empty pattern as no match.
 */
#include "rename_core/name_substitution.h"
#include "rename_core/io_error.h"
#include "support/io_error_code.h"

#include <gtest/gtest.h>

namespace quillot {
namespace {

// One row holds the name, what to look for, what to put in its place, and the whole name expected
// back.
struct Substitution_case {
    std::string name;
    std::string search;
    std::string replacement;
    std::string expected;
};

class Replace_in_name_test : public ::testing::TestWithParam<Substitution_case> {};

TEST_P(Replace_in_name_test, YieldsExpectedName)
{
    const Substitution_case& c = GetParam();
    EXPECT_EQ(Replace_in_name(c.name, c.search, c.replacement), c.expected);
}

// Only the first match changes ("abcabc" gives "aXabc"), and matching is byte-exact and
// case-sensitive. An empty search inserts at the start, and a missing or longer search leaves the
// name as it is. Bytes that are not valid UTF-8, and NUL bytes, are matched as plain bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Replace_in_name_test,
    ::testing::Values(Substitution_case{"photo_2009.jpg", "2009", "2010", "photo_2010.jpg"},
                      Substitution_case{"abcabc", "bc", "X", "aXabc"}, Substitution_case{"a_a_a", "a", "b", "b_a_a"},
                      Substitution_case{"aaa", "aa", "b", "ba"}, Substitution_case{"abc", "c", "", "ab"},
                      Substitution_case{"abc", "abc", "Z", "Z"}, Substitution_case{"abc", "abc", "", ""},
                      Substitution_case{"ab", "b", "LONGER", "aLONGER"}, Substitution_case{"ab", "a", "aa", "aab"},
                      Substitution_case{"Photo.jpg", "photo", "x", "Photo.jpg"},
                      Substitution_case{"report.txt", ".txt", ".bak", "report.bak"},
                      Substitution_case{"abc", "", "X", "Xabc"}, Substitution_case{"ab", "abc", "X", "ab"},
                      Substitution_case{"", "a", "X", ""},
                      Substitution_case{"\xff\xfe-\xe9t\xe9.txt", "\xe9", "e", "\xff\xfe-et\xe9.txt"},
                      Substitution_case{"caf\xc3\xa9.txt", "\xc3", "", "caf\xa9.txt"},
                      Substitution_case{std::string("a\0b", 3), std::string("\0", 1), "_", "a_b"}));

TEST(Replace_in_name, AcceptsResultOfExactlyBufferSize)
{
    // 4095 bytes plus "x", with "x" replaced by "y", gives 4096 bytes, which must equal
    // name_buffer_capacity.
    const std::string name(4095, 'n');
    EXPECT_EQ(Replace_in_name(name + "x", "x", "y").size(), name_buffer_capacity);
}

TEST(Replace_in_name, RefusesResultLongerThanBufferWithNameTooLong)
{
    // Replacing "x" with "yz" in the same name grows it to 4097 bytes, one past the capacity, so
    // the call must throw io_code::name_too_long.
    const std::string name(4095, 'n');
    EXPECT_EQ(testing::Io_error_code_of([&] { Replace_in_name(name + "x", "x", "yz"); }), io_code::name_too_long);
}

TEST(Build_new_name, TakesLastPrefixIndexAndLastMatchIndex)
{
    // The buffer starts with stale text to show that Build_new_name overwrites it rather than
    // appending.
    std::string buffer = "left over from before";
    // This keeps bytes up to index 1, then "XY", then the bytes after index 3: "ab" + "XY" + "ef"
    // gives "abXYef".
    Build_new_name("abcdef", "XY", buffer, 1, 3);
    EXPECT_EQ(buffer, "abXYef");
    // A prefix index of -1 keeps nothing before the match, and index 5 is the last byte, so an
    // empty replacement leaves nothing.
    Build_new_name("abcdef", "", buffer, -1, 5);
    EXPECT_EQ(buffer, "");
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

// An empty search text is never contained, even in an empty text, unlike Replace_in_name, which
// inserts it at the start.
INSTANTIATE_TEST_SUITE_P(Cases, Contains_test,
                         ::testing::Values(Contains_case{"abc", "", false}, Contains_case{"", "", false},
                                           Contains_case{"abc", "abcd", false}, Contains_case{"abc", "abc", true},
                                           Contains_case{"xabc", "bc", true}, Contains_case{"ABC", "abc", false},
                                           Contains_case{"\xe9t\xe9", "\xe9", true}));

}  // namespace
}  // namespace quillot
