// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_facts.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/rule/rule_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillot {
namespace {

// A file as the counter sees it: its name, its modification time, its date
// taken and its size; 0 for a date or size that cannot be told.
struct File {
    std::string name;
    std::int64_t modified;
    std::int64_t taken;
    std::uint64_t size;
};

// The number {n} gives each file, in the files' order.
std::vector<std::uint32_t> Numbers_of(const std::vector<File>& files, Counter_order order)
{
    const Rename_rule rule("", "{n}", Rule_options{.fields = true, .counter_order = order});
    const std::optional<std::vector<Name_facts>> facts = Facts_of_files(
        rule, files.size(), [&](std::size_t index) { return std::optional<std::string_view>(files[index].name); },
        [&](std::size_t index, const Facts_needed& needed, Name_facts& facts) {
            const File& file = files[index];
            if (needed.modified)
                facts.modified = file.modified, facts.modified_fault = file.modified ? 0 : 2;
            if (needed.taken)
                facts.taken = file.taken, facts.taken_fault = file.taken ? 0 : 2;
            if (needed.size)
                facts.size = file.size, facts.size_fault = file.size ? 0 : 2;
        },
        [] { return false; });
    std::vector<std::uint32_t> numbers;
    for (const Name_facts& fact : *facts)
        numbers.push_back(fact.place + 1);
    return numbers;
}

TEST(Counter_order, EachOrderNumbersTiesByNameAndMissingLast)
{
    // As the folder lists them. img_10 and img_2 share a modification time
    // and a size; img_3 has no date taken.
    const std::vector<File> files = {
        {"img_10.jpg", 300, 20, 5},
        {"img_2.jpg", 300, 30, 5},
        {"img_3.jpg", 100, 0, 9},
        {"img_1.jpg", 200, 10, 1},
    };
    struct Case {
        Counter_order order;
        std::vector<std::uint32_t> numbers;
    };
    const Case cases[] = {
        {Counter_order::name, {4, 2, 3, 1}},     {Counter_order::name_descending, {1, 3, 2, 4}},
        {Counter_order::modified, {4, 3, 1, 2}}, {Counter_order::modified_descending, {2, 1, 4, 3}},
        {Counter_order::taken, {2, 3, 4, 1}},    {Counter_order::taken_descending, {2, 1, 4, 3}},
        {Counter_order::size, {3, 2, 4, 1}},     {Counter_order::size_descending, {3, 2, 1, 4}},
        {Counter_order::listing, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers_of(files, c.order), c.numbers) << option_words.orders[static_cast<std::size_t>(c.order)];
}

// The order goes into the record with the rule's other words, and comes
// back from them; a record of before has none, and numbers by name.
TEST(Counter_order, RecordedWithTheRulesWords)
{
    for (std::size_t index = 0; index < counter_order_count; ++index) {
        const Rule_options options{.fields = true, .counter_order = Counter_order_at(index)};
        const std::vector<std::string_view> words = Words_of(options, option_words);
        EXPECT_EQ(Options_of(words, option_words), options) << index;
    }
    EXPECT_EQ(Options_of({"fields"}, option_words)->counter_order, Counter_order::name);
    EXPECT_EQ(Words_of(Rule_options{.fields = true, .counter_order = Counter_order::taken_descending}, option_words),
              (std::vector<std::string_view>{"fields", "taken-down"}));
}

}  // namespace
}  // namespace quillot
