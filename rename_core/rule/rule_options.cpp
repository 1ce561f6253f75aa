// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/rule_options.h"

namespace quillot {

Option_words Option_words_said()
{
    namespace text = ui_text;
    // The four lists follow the layout of option_words and their enums' order; index 0 of cases,
    // parts and orders is the default's word.
    return {
        {text::every_occurrence_said, text::ignore_case_said, text::regular_expression_said, text::fields_said},
        {text::cases_said[0], text::cases_said[1], text::cases_said[2], text::cases_said[3], text::cases_said[4]},
        {text::parts_said[0], text::parts_said[1], text::parts_said[2]},
        {text::orders_said[0], text::orders_said[1], text::orders_said[2], text::orders_said[3], text::orders_said[4],
         text::orders_said[5], text::orders_said[6], text::orders_said[7], text::orders_said[8]}};
}

std::vector<std::string_view> Words_of(const Rule_options& options, const Option_words& words)
{
    std::vector<std::string_view> said;
    // The flags are visited through their member pointers in rule_option_flags order, which is
    // also the order Options_of expects to read them back.
    for (std::size_t flag = 0; flag < rule_option_flags.size(); ++flag)
        if (options.*rule_option_flags[flag])
            said.push_back(words.flags[flag]);
    // A default case, part or counter order writes no word; the others are looked up by their enum
    // value as an index.
    if (options.name_case != Name_case::unchanged)
        said.push_back(words.cases[static_cast<std::size_t>(options.name_case)]);
    if (options.part != Name_part::whole)
        said.push_back(words.parts[static_cast<std::size_t>(options.part)]);
    if (options.counter_order != Counter_order::name)
        said.push_back(words.orders[static_cast<std::size_t>(options.counter_order)]);
    return said;
}

std::string Words_of(const Rule_options& options, const Option_words& words, std::string_view separator)
{
    std::string text;
    for (const std::string_view word : Words_of(options, words))
        text.append(text.empty() ? "" : separator).append(word);
    return text;
}

namespace {

// The index of word among words past the first (that of the default); 0
// where it is none of them.
template <std::size_t size>
std::size_t Index_of(const std::array<std::string_view, size>& words, std::string_view word)
{
    // Searching from 1 keeps a word from ever matching the default's empty entry, so a return of 0
    // always means the word was not found.
    for (std::size_t index = 1; index < size; ++index)
        if (words[index] == word)
            return index;
    return 0;
}

}  // namespace

Name_case Name_case_at(std::size_t index)
{
    // A window's list or a word may give an index past the list; such an index falls back to the
    // default.
    return index < option_words.cases.size() ? static_cast<Name_case>(index) : Name_case::unchanged;
}

Name_part Name_part_at(std::size_t index)
{
    return index < option_words.parts.size() ? static_cast<Name_part>(index) : Name_part::whole;
}

Counter_order Counter_order_at(std::size_t index)
{
    return index < option_words.orders.size() ? static_cast<Counter_order>(index) : Counter_order::name;
}

// The words come in the order Words_of writes them: flags in their order,
// then at most one case, one part and one counter's order.
std::optional<Rule_options> Options_of(const std::vector<std::string_view>& said, const Option_words& words)
{
    Rule_options options;
    auto word = said.begin();
    // Each flag word is matched at most once and only in flag order. For "regex all", "regex" sets
    // its flag, but "all" is no longer matched by any flag, case, part or order.
    for (std::size_t flag = 0; flag < rule_option_flags.size() && word != said.end(); ++flag)
        if (words.flags[flag] == *word) {
            options.*rule_option_flags[flag] = true;
            ++word;
        }
    if (word != said.end())
        if (const std::size_t name_case = Index_of(words.cases, *word)) {
            options.name_case = Name_case_at(name_case);
            ++word;
        }
    if (word != said.end())
        if (const std::size_t part = Index_of(words.parts, *word)) {
            options.part = Name_part_at(part);
            ++word;
        }
    if (word != said.end())
        if (const std::size_t order = Index_of(words.orders, *word)) {
            options.counter_order = Counter_order_at(order);
            ++word;
        }
    // A word left over, whether unknown, repeated or out of order, makes the whole list unreadable
    // rather than partly applied.
    if (word != said.end())
        return std::nullopt;
    return options;
}

}  // namespace quillot
