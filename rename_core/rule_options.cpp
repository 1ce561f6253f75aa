/*
 * Turns Rule_options into words of an Option_words table and back. The flags come first, in the
 * order of rule_option_flags, reached through member pointers, then the name case, then the part.
 * Words_of writes only the flags that are set, and the case and part only when they differ from
 * their first value. Options_of reads the words back only in that same order, each option at most
 * once, and gives nothing when a word falls outside it.
 */
#include "rename_core/rule_options.h"

namespace quillot {

std::vector<std::string_view> Words_of(const Rule_options& options, const Option_words& words)
{
    std::vector<std::string_view> said;
    for (std::size_t flag = 0; flag < rule_option_flags.size(); ++flag)
        if (options.*rule_option_flags[flag])
            said.push_back(words.flags[flag]);
    if (options.name_case != Name_case::unchanged)
        said.push_back(words.cases[static_cast<std::size_t>(options.name_case)]);
    if (options.part != Name_part::whole)
        said.push_back(words.parts[static_cast<std::size_t>(options.part)]);
    return said;
}

std::string Words_of(const Rule_options& options, const Option_words& words, std::string_view separator)
{
    std::string text;
    for (const std::string_view word : Words_of(options, words))
        text.append(text.empty() ? "" : separator).append(word);
    return text;
}

std::optional<Rule_options> Options_of(const std::vector<std::string_view>& said, const Option_words& words)
{
    // Every option, in the order the words are written, and what it sets.
    Rule_options options;
    // The lowest combined index a word may still match. Since it only rises, words out of order or
    // repeated are refused.
    std::size_t next = 0;
    const auto take = [&](std::string_view word) {
        const auto known = [&](std::size_t index) {
            if (index < rule_option_flags.size()) {
                if (words.flags[index] != word)
                    return false;
                options.*rule_option_flags[index] = true;
            } else if (index < rule_option_flags.size() + words.cases.size()) {
                const std::size_t name_case = index - rule_option_flags.size();
                // Index 0 is the default case (and at 201 the default part), so its word is
                // refused rather than taken.
                if (name_case == 0 || words.cases[name_case] != word)
                    return false;
                options.name_case = static_cast<Name_case>(name_case);
            } else {
                const std::size_t part = index - rule_option_flags.size() - words.cases.size();
                if (part == 0 || words.parts[part] != word)
                    return false;
                options.part = static_cast<Name_part>(part);
            }
            return true;
        };
        // The combined index runs over the flags, then five case slots, then three part slots.
        constexpr std::size_t all = rule_option_flags.size() + 5 + 3;
        while (next < all && !known(next))
            ++next;
        if (next == all)
            return false;
        // A case or a part excludes the others of its list.
        next = next < rule_option_flags.size() ? next + 1
               : next < rule_option_flags.size() + 5 ? rule_option_flags.size() + 5
                                                      : all;
        return true;
    };
    for (const std::string_view word : said)
        if (!take(word))
            return std::nullopt;
    return options;
}

}  // namespace quillot
