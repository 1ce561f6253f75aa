// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/rename_rule.h"
#include "rename_core/texts/io_error.h"
#include "support/io_error_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillot {
namespace {

// The replacement's fields, case escapes and backslashes, as the rule makes
// names with them.
constexpr Rule_options fields{.fields = true};
// Regular expressions without fields: braces stay literal, while groups such as $1 and the case
// escapes still work.
constexpr Rule_options regex{.regular_expression = true};
constexpr Rule_options regex_fields{.regular_expression = true, .fields = true};
// With the part set to the stem, an empty search takes the whole stem and leaves the extension, so
// "IMG_2.jpg" at place 4 under "Vacances_{n:001}" becomes "Vacances_005.jpg".
constexpr Rule_options stem_fields{.fields = true, .part = Name_part::stem};

// 2023-05-01 14:32:10 on the wall clock.
constexpr std::int64_t may_first = 1682951530;

// One row: a rule built from search, replacement and options, then applied to name with facts.
struct Made_name_case {
    const char* label;
    Rule_options options;
    std::string name;
    std::string search;
    std::string replacement;
    // The facts the fields read: place is the file's position in the run, modified and taken are
    // times, and taken_fault is the code a missing date taken gives.
    Name_facts facts;
    std::optional<std::string> expected;  // nothing: the rule finds nothing
    int code = 0;                         // the row's refusal, where it has one
};

// A counter is its start plus place times its step, padded to the start's width: "{n:100:-10}" at
// place 3 is 100 - 30 = 70, shown as "070" because "100" has three digits.
const Made_name_case made_name_cases[] = {
    {"counter from 1", fields, "a.jpg", "a", "{n}", {.place = 0}, "1.jpg"},
    {"counter's place", fields, "a.jpg", "a", "{n}", {.place = 41}, "42.jpg"},
    {"counter padded as its start", fields, "a.jpg", "a", "V_{n:001}", {.place = 1}, "V_002.jpg"},
    {"counter outgrows its width", fields, "a.jpg", "a", "{n:001}", {.place = 999}, "1000.jpg"},
    {"counter from 10", fields, "a", "a", "{n:10}", {.place = 3}, "13"},
    {"counter's step", fields, "a", "a", "{n:0:5}", {.place = 3}, "15"},
    {"counter's step down", fields, "a", "a", "{n:100:-10}", {.place = 3}, "070"},
    {"counter below 0", fields, "a", "a", "{n:1:-1}", {.place = 2}, std::nullopt, io_code::counter_negative},
    {"counter past 18 digits",
     fields,
     "a",
     "a",
     "{n:999999999999999999}",
     {.place = 1},
     std::nullopt,
     io_code::counter_too_wide},
    {"braces doubled are braces", fields, "a", "a", "{{n}}", {}, "{n}"},
    {"braces plain without fields", {}, "a", "a", "{n}", {}, "{n}"},
    {"name and extension", fields, "photo.jpg", "photo", "{ext}-{name}", {}, "jpg-photo.jpg"},
    {"no extension", fields, "README", "READ", "[{ext}]", {}, "[]ME"},
    {"modification date", fields, "a.jpg", "a", "{date}", {.modified = may_first}, "2023-05-01.jpg"},
    {"date taken formatted",
     fields,
     "DSC0042.JPG",
     "DSC0042",
     "{taken:%Y-%m-%d %H.%M.%S}",
     {.taken = may_first},
     "2023-05-01 14.32.10.JPG"},
    {"no date taken",
     fields,
     "a.jpg",
     "a",
     "{taken}",
     {.taken_fault = io_code::no_date_taken},
     std::nullopt,
     io_code::no_date_taken},
    {"empty search: the whole part",
     stem_fields,
     "IMG_2.jpg",
     "",
     "Vacances_{n:001}",
     {.place = 4},
     "Vacances_005.jpg"},
    {"empty search, fields off: nothing", {}, "a", "", "b", {}, std::nullopt},
    {"fields beside groups", regex_fields, "IMG_7.jpg", R"(IMG_(\d+))", "{n:01}_$1", {.place = 2}, "03_7.jpg"},
    {"case escapes: upper until E", regex, "abc_def", "(abc)_(def)", R"(\U$1\E_$2)", {}, "ABC_def"},
    {"case escapes: lower", regex, "ÉTÉ.TXT", R"(^(.*)\.)", R"(\L$1.)", {}, "été.TXT"},
    {"case escapes: next character", regex, "jean dupont", R"((\w+) (\w+))", R"(\u$2 \u$1)", {}, "Dupont Jean"},
    {"case escapes: lower first", regex, "ABC", "(ABC)", R"(\l$1)", {}, "aBC"},
    {"backslash doubled", regex, "a", "a", R"(x\\y)", {}, R"(x\y)"},
    {"other backslash as it is", regex, "a", "a", R"(x\ny)", {}, R"(x\ny)"},
    {"case escapes over a field", regex_fields, "a.jpg", "^a", R"(\U{ext})", {}, "JPG.jpg"},
};

// Each row gets a fresh rule, so no row's counter or options reach the next.
TEST(Replacement_test, EachFieldMakesItsPartOfTheName)
{
    for (const Made_name_case& c : made_name_cases) {
        // None of these replacements is malformed, so construction succeeds; refused replacements
        // are tested below.
        const Rename_rule rule(c.search, c.replacement, c.options);
        if (c.code != 0) {
            // These refusals come from New_name, not the constructor: "{n:1:-1}" parses, but at
            // place 2 the counter is 1 - 2 = -1, refused as counter_negative.
            EXPECT_EQ(testing::Io_error_code_of([&] { rule.New_name(c.name, &c.facts); }), c.code) << c.label;
            continue;
        }
        // A nullopt result means the search found nothing, as with an empty search while fields
        // are off.
        EXPECT_EQ(rule.New_name(c.name, &c.facts), c.expected) << c.label;
    }
}

// Needs tells a caller which facts to gather, so file times and dates taken are read only when a
// field uses them.
TEST(Replacement_test, WhatAFieldTakesOfAFileIsAskedOnlyWhereItIsUsed)
{
    // Fields are off here, so "{n}" is plain text and needs no place.
    EXPECT_FALSE(Rename_rule("a", "{n}", {}).Needs().Any());
    // The name field comes from the name itself and needs no fact of the file.
    EXPECT_FALSE(Rename_rule("a", "{name}", fields).Needs().Any());
    const Facts_needed needs = Rename_rule("a", "{n}{date}{taken}", fields).Needs();
    EXPECT_TRUE(needs.place && needs.modified && needs.taken);
    // A formatted date field needs the modification time just as the plain one does.
    EXPECT_TRUE(Rename_rule("a", "{date:%Y}", fields).Needs().modified);
    // Asked without them, the rule makes no name up.
    EXPECT_EQ(testing::Io_error_code_of([] { Rename_rule("a", "{n}", fields).New_name("a"); }),
              io_code::invalid_parameter);
}

// A replacement the constructor must refuse. The message is matched by its start only, since it
// continues with a fuller reason.
struct Refused_replacement {
    const char* label;
    Rule_options options;
    std::string replacement;
    std::string message_start;
};

// Places count characters from 1. In "{date:%Y-%q}" character 10 is the '%' before the unknown
// letter. In "IMG_{date:}" character 11 is the closing brace after the empty format. Counter
// faults point at the field's opening brace.
const Refused_replacement refused_replacements[] = {
    {"unknown field", fields, "x{nom}", "Le remplacement est incorrect au caractère 2 : champ inconnu"},
    {"unclosed brace", fields, "a{n", "Le remplacement est incorrect au caractère 2 : une accolade ouverte"},
    {"brace inside a field", fields, "{n{n}}", "Le remplacement est incorrect au caractère 1 : une accolade ouverte"},
    {"lone closing brace", fields, "a}", "Le remplacement est incorrect au caractère 2 : une accolade fermante"},
    {"unknown date letter", fields, "{date:%Y-%q}", "Le remplacement est incorrect au caractère 10 : un format"},
    {"percent at the end", fields, "{taken:%}", "Le remplacement est incorrect au caractère 8 : un format"},
    {"empty date format", fields, "IMG_{date:}",
     "Le remplacement est incorrect au caractère 11 : un format de date ne peut pas"},
    {"empty date taken format", fields, "{taken:}",
     "Le remplacement est incorrect au caractère 8 : un format de date ne peut pas"},
    {"counter's start not a number", fields, "{n:x}", "Le remplacement est incorrect au caractère 1 : le compteur"},
    {"counter's start negative", fields, "{n:-1}", "Le remplacement est incorrect au caractère 1 : le compteur"},
    {"counter past 18 digits", fields, "{n:0000000000000000001}",
     "Le remplacement est incorrect au caractère 1 : le compteur"},
    {"counter's step empty", fields, "{n:1:}", "Le remplacement est incorrect au caractère 1 : le compteur"},
    {"name takes no format", fields, "{name:x}", "Le remplacement est incorrect au caractère 1 : champ inconnu"},
};

TEST(Replacement_test, MalformedFieldIsRefusedNamingItsPlace)
{
    for (const Refused_replacement& c : refused_replacements) {
        try {
            Rename_rule("a", c.replacement, c.options);
            // Every row here has a non-empty message start, so reaching this line fails the row:
            // its replacement was accepted.
            EXPECT_TRUE(c.message_start.empty()) << c.label << ": no refusal";
        } catch (const Rule_error& error) {
            // The full message is printed with the label, so a wrong place or reason shows in the
            // failure.
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message_start)) << c.label << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace quillot
