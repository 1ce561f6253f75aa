// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli_request.h"

#include "rename_core/texts/ui_texts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

namespace text = quillot::ui_text;

// What --sort takes, each with the order it names and that order reversed
// (none for the listing's).
constexpr std::array<std::string_view, 5> sort_words = {"name", "modified", "taken", "size", "listing"};
// Each pair sits at the same index as its word in sort_words, and request.sort indexes both
// arrays. Listing has no reversed order, so --reverse is refused with it.
constexpr std::array<std::pair<quillot::Counter_order, std::optional<quillot::Counter_order>>, 5> sort_orders = {{
    {quillot::Counter_order::name, quillot::Counter_order::name_descending},
    {quillot::Counter_order::modified, quillot::Counter_order::modified_descending},
    {quillot::Counter_order::taken, quillot::Counter_order::taken_descending},
    {quillot::Counter_order::size, quillot::Counter_order::size_descending},
    {quillot::Counter_order::listing, std::nullopt},
}};

// The index of value among words from first on.
template <std::size_t size>
std::size_t Index_of_word(const std::array<std::string_view, size>& words, const std::string& option,
                          const std::string& value, std::size_t first = 1)
{
    // The search starts at first. With the default of 1, words[0] is never accepted, so it cannot
    // be named on the command line; --sort passes 0 so that "name" can be.
    const auto found = std::find(words.begin() + static_cast<std::ptrdiff_t>(first), words.end(), value);
    if (found == words.end())
        throw Usage_error(std::string(text::cli_bad_value) + option + " : " + value);
    // The index counts from words.begin(), not from first, so it is the position in the whole
    // array that Name_case_at and Name_part_at receive. For example, "size" in sort_words gives 3.
    return static_cast<std::size_t>(found - words.begin());
}

// The action an option asks for; two different ones are a usage error, as
// a script that asks for both would get only one of them.
void Ask_for(Cli_request& request, Cli_request::Action action, const std::string& argument)
{
    // dry_run is the default and stands for nothing asked yet. Repeating one action, as in "-x
    // --execute", passes, while "--undo --history" throws.
    if (request.action != Cli_request::Action::dry_run && request.action != action)
        throw Usage_error(std::string(text::cli_two_actions) + argument);
    request.action = action;
}

// True when argument was an option without a value, and taken.
bool Take_flag(const std::string& argument, Cli_request& request)
{
    using Action = Cli_request::Action;
    const auto is = [&](std::string_view short_form, std::string_view long_form) {
        return argument == short_form || argument == long_form;
    };
    // Each argument is compared whole, so joined short flags such as "-xa" match nothing here and
    // end as an unknown option.
    if (is("-x", "--execute"))
        Ask_for(request, Action::execute, argument);
    else if (is("-a", "--all"))
        request.options.every_occurrence = true;
    else if (is("-i", "--ignore-case"))
        request.options.ignore_case = true;
    else if (is("-e", "--regex"))
        request.options.regular_expression = true;
    else if (is("-n", "--fields"))
        request.options.fields = true;
    else if (argument == "--json")
        request.json = true;
    else if (argument == "--reverse")
        request.reverse = true;
    else if (argument == "--history")
        Ask_for(request, Action::history, argument);
    else if (argument == "--undo")
        Ask_for(request, Action::undo, argument);
    else if (is("-h", "--help"))
        Ask_for(request, Action::help, argument);
    else if (argument == "--version")
        Ask_for(request, Action::version, argument);
    else
        return false;
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE" at index,
// index then past it; nothing where the argument is not that option.
std::optional<std::string> Option_value(const std::vector<std::string>& arguments, std::size_t& index,
                                        std::string_view name)
{
    const std::string& argument = arguments[index];
    // "--lang=fr" gives "fr" and "--lang=" gives an empty value. "--language" is not this option,
    // because the byte after the name must be '='.
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    if (argument != name)
        return std::nullopt;
    // Given as the last argument, the option has no value. Otherwise index moves onto the value,
    // so the caller's loop steps past it.
    if (index + 1 == arguments.size())
        throw Usage_error(std::string(text::cli_missing_value) + argument);
    return arguments[++index];
}

}  // namespace

std::optional<quillot::Language> Language_asked(const std::vector<std::string>& arguments)
{
    std::optional<quillot::Language> language;
    // The scan stops at "--", so a positional text after it that reads "--lang" is never taken as
    // a language. A later valid --lang overrides an earlier one.
    for (std::size_t index = 0; index < arguments.size() && arguments[index] != "--"; ++index) {
        // A --lang with no value is passed over here, and an unknown language name is simply not
        // taken. Cli_request_of reports both.
        try {
            if (const auto value = Option_value(arguments, index, "--lang"))
                if (const auto named = quillot::Language_named(*value))
                    language = named;
        } catch (const Usage_error&) {
            // Said in the language the rest asks for, by Cli_request_of.
        }
    }
    return language;
}

Cli_request Cli_request_of(const std::vector<std::string>& arguments)
{
    Cli_request request;
    std::vector<std::string> positional;
    bool options_over = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Positional arguments are everything after "--", any argument not starting with '-', and
        // a lone "-" or an empty string, since those are shorter than 2 bytes.
        if (options_over || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_over = true;
            continue;
        }
        // Flags are tried first. Only the options taking values fall through to the tests below.
        if (Take_flag(argument, request))
            continue;
        // The value is checked here but not stored in the request, because the language comes from
        // Language_asked.
        if (const auto language = Option_value(arguments, index, "--lang")) {
            if (!quillot::Language_named(*language))
                throw Usage_error(std::string(text::unknown_language) + *language);
            continue;
        }
        // Only the separate form "--sort VALUE" is read here, so "--sort=size" reaches the
        // unknown-option error. The same holds for --case and --part.
        if (argument == "--sort") {
            if (index + 1 == arguments.size())
                throw Usage_error(std::string(text::cli_missing_value) + argument);
            request.sort = Index_of_word(sort_words, argument, arguments[++index], 0);
            continue;
        }
        if (argument == "--case" || argument == "--part") {
            if (index + 1 == arguments.size())
                throw Usage_error(std::string(text::cli_missing_value) + argument);
            const std::string& value = arguments[++index];
            // Both use Index_of_word's default first of 1, and the index passed on is the word's
            // position in the whole word list.
            if (argument == "--case")
                request.options.name_case =
                    quillot::Name_case_at(Index_of_word(quillot::option_words.cases, argument, value));
            else
                request.options.part =
                    quillot::Name_part_at(Index_of_word(quillot::option_words.parts, argument, value));
            continue;
        }
        throw Usage_error(std::string(text::unknown_option) + argument);
    }
    // This is resolved after every argument is read, so --reverse works before or after --sort.
    // With no --sort, index 0 gives the name order.
    const auto& [order, reversed] = sort_orders[request.sort];
    // For example, "--sort listing --reverse" throws, while "--sort size --reverse" gives
    // size_descending.
    if (request.reverse && !reversed)
        throw Usage_error(std::string(text::cli_bad_value) + "--reverse : --sort " +
                          std::string(sort_words[request.sort]));
    request.options.counter_order = request.reverse ? *reversed : order;
    using Action = Cli_request::Action;
    // These actions take no texts and no folder. Option errors above are raised before this count
    // is checked.
    if (request.action == Action::help || request.action == Action::version || request.action == Action::history) {
        if (!positional.empty())
            throw Usage_error(std::string(text::cli_too_many_arguments) + positional.front());
        return request;
    }
    if (request.action == Action::undo) {
        if (positional.size() > 1)
            throw Usage_error(std::string(text::cli_too_many_arguments) + positional[1]);
        // An empty undo_id leaves the choice of run to whoever reads the request.
        request.undo_id = positional.empty() ? std::string() : positional.front();
        return request;
    }
    // A dry run or an execute needs the search and the replacement. The folder is optional and
    // keeps the request's default "." when left out.
    if (positional.size() < 2)
        throw Usage_error(std::string(text::cli_missing_texts));
    if (positional.size() > 3)
        throw Usage_error(std::string(text::cli_too_many_arguments) + positional[3]);
    request.search = positional[0];
    request.replacement = positional[1];
    // A script's unset variable must never make the root the folder.
    if (positional.size() == 3 && positional[2].empty())
        throw Usage_error(std::string(text::cli_empty_folder));
    if (positional.size() == 3)
        request.folder = positional[2];
    return request;
}
