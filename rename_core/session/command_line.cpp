// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/command_line.h"
#include "rename_core/texts/ui_texts.h"

namespace quillot {

namespace {

constexpr std::string_view program_version = QUILLOT_VERSION;

bool Asks_for_usage(std::string_view argument, bool windows_style)
{
    return argument == "--help" || argument == "-h" || (windows_style && argument == "/?");
}

bool Asks_for_version(std::string_view argument)
{
    return argument == "--version" || argument == "-V";
}

// Explorer starts a folder's menu command with "%V" in quotes: a folder
// ending in a separator ("C:\", a drive's root) then ends in \", which the
// system's reading of a command line takes for a quote, so that "C:\"
// arrives as C:". No Windows path holds a quote: one at the end stands for
// the separator.
std::string Mended_windows_folder(const std::string& argument)
{
    if (argument.ends_with('"'))
        return argument.substr(0, argument.size() - 1) + '\\';
    return argument;
}

// What the arguments after any --lang ask for.
Start_request Request_after_language(const std::vector<std::string>& arguments, bool windows_style)
{
    if (arguments.empty())
        return {};
    const std::string& first = arguments.front();
    // "--" ends the options: what follows is a folder, "-x" included.
    if (first == "--")
        return arguments.size() > 1 ? Start_request{Start_request::Kind::open_window,
                                                    windows_style ? Mended_windows_folder(arguments[1]) : arguments[1]}
                                    : Start_request{};
    if (Asks_for_usage(first, windows_style))
        return {Start_request::Kind::show_usage, {}};
    if (Asks_for_version(first))
        return {Start_request::Kind::show_version, {}};
    // Any other word that starts like an option is not taken for a folder
    // either: a typo must not open the window somewhere unexpected.
    if (first.size() > 1 && first[0] == '-')
        return {Start_request::Kind::unknown_option, first};
    return {Start_request::Kind::open_window, windows_style ? Mended_windows_folder(first) : first};
}

}  // namespace

Start_request Start_request_of(const std::vector<std::string>& arguments, bool windows_style)
{
    constexpr std::string_view language_option = "--lang";
    const std::string* const first_language = arguments.empty() ? nullptr : &arguments.front();
    if (first_language && (*first_language == language_option || first_language->starts_with("--lang="))) {
        const bool separate = *first_language == language_option;
        if (separate && arguments.size() < 2)
            return {Start_request::Kind::unknown_language, {}};
        const std::string name = separate ? arguments[1] : first_language->substr(language_option.size() + 1);
        const std::optional<Language> language = Language_named(name);
        if (!language)
            return {Start_request::Kind::unknown_language, name};
        // A later --lang overrides this one, as a later option does.
        Start_request request =
            Start_request_of({arguments.begin() + (separate ? 2 : 1), arguments.end()}, windows_style);
        request.language = request.language.value_or(*language);
        return request;
    }
    return Request_after_language(arguments, windows_style);
}

std::string Usage_text(std::string_view program_name)
{
    return std::string(ui_text::usage_start) + std::string(program_name) + std::string(ui_text::usage_rest) +
           Version_text();
}

std::string Unknown_option_text(std::string_view argument, std::string_view program_name)
{
    return std::string(ui_text::unknown_option) + std::string(argument) + "\n" + Usage_text(program_name);
}

std::string Unknown_language_text(std::string_view argument, std::string_view program_name)
{
    return std::string(ui_text::unknown_language) + std::string(argument) + "\n" + Usage_text(program_name);
}

std::string Version_text()
{
    return "Quillot " + std::string(program_version) + "\n";
}

}  // namespace quillot
