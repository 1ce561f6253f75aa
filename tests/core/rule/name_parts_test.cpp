// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_parts.h"
#include "rename_core/rule/rename_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillot {
namespace {

// The extension is held without its dot, and a name with no extension expects an empty string
// rather than no value.
struct Part_case {
    std::string name;
    std::string stem;
    std::string extension;
};

// A dot at the very start does not split a name, so ".bashrc" has no extension while ".config.old"
// does. A dot at the very end stays in the stem with an empty extension. Only the last dot splits:
// "archive.tar.gz" keeps ".tar" in its stem, and "a..b" keeps one dot in the stem "a.".
const Part_case part_cases[] = {
    {"photo.jpg", "photo", "jpg"},
    {"README", "README", ""},
    {".bashrc", ".bashrc", ""},
    {"notes.", "notes.", ""},
    {"archive.tar.gz", "archive.tar", "gz"},
    {".config.old", ".config", "old"},
    {"a..b", "a.", "b"},
};

TEST(Name_parts_test, ExtensionIsWhatFollowsTheLastDot)
{
    for (const Part_case& c : part_cases) {
        EXPECT_EQ(Stem_of(c.name), c.stem) << c.name;
        EXPECT_EQ(Extension_of(c.name), c.extension) << c.name;
    }
}

struct Part_rule_case {
    Rule_options options;
    std::string name;
    std::string search;
    std::string replacement;
    // nullopt means the rule finds nothing in the chosen part, so the name is left alone.
    std::optional<std::string> expected;
};

// An empty search with a case set still renames every name. Once a search is given, the case is
// applied only to names where the search is found, which is why "abc" with search "x" gets no name
// at all.
const Part_rule_case part_rule_cases[] = {
    // The search sees the part alone.
    {{.part = Name_part::stem}, "jpg.jpg", "jpg", "x", "x.jpg"},
    {{.part = Name_part::extension}, "jpg.jpg", "jpg", "png", "jpg.png"},
    {{.part = Name_part::extension}, "README", "R", "x", std::nullopt},
    {{.part = Name_part::extension}, ".bashrc", "bash", "x", std::nullopt},
    // An extension made empty takes its dot.
    {{.part = Name_part::extension}, "a.txt", "txt", "", "a"},
    // Case over the part alone.
    {{.name_case = Name_case::lower, .part = Name_part::extension}, "PHOTO.JPG", "", "", "PHOTO.jpg"},
    {{.name_case = Name_case::lower}, "PHOTO.JPG", "", "", "photo.jpg"},
    {{.name_case = Name_case::each_word, .part = Name_part::stem}, "mon voyage.JPG", "", "", "Mon Voyage.JPG"},
    // A case beside a search: only the files it finds.
    {{.name_case = Name_case::upper}, "abc", "x", "y", std::nullopt},
    {{.name_case = Name_case::upper}, "abc", "b", "x", "AXC"},
};

TEST(Name_parts_test, SearchReplacementAndCaseApplyToThePartAlone)
{
    // Matches must agree with New_name case by case: true exactly when a new name is produced.
    for (const Part_rule_case& c : part_rule_cases) {
        const Rename_rule rule(c.search, c.replacement, c.options);
        EXPECT_EQ(rule.New_name(c.name), c.expected) << c.name << " " << c.search;
        EXPECT_EQ(rule.Matches(c.name), c.expected.has_value()) << c.name << " " << c.search;
    }
}

}  // namespace
}  // namespace quillot
