// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/translation.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillot {

// What the program was asked for on its command line: its window, on a
// folder or on the last one, or a few words about itself instead.
struct Start_request {
    enum class Kind { open_window, show_usage, show_version, unknown_option, unknown_language };
    Start_request() = default;
    Start_request(Kind kind, std::string argument, std::optional<Language> language = std::nullopt)
        : kind(kind),
          argument(std::move(argument)),
          language(language)
    {}
    Kind kind = Kind::open_window;
    // The folder (or the unknown option or language) as given, bytes
    // untouched.
    std::string argument;
    // The language asked for with --lang, before the rest; else the user's.
    std::optional<Language> language;
    friend bool operator==(const Start_request&, const Start_request&) = default;
};

// arguments: the program's arguments, its own name left out. After
// "--lang LANGUAGE" (or "--lang=LANGUAGE"), only the first counts, as a file manager may hand several selected folders.
// "/?" asks for the usage only where it cannot be a path (Windows).
Start_request Start_request_of(const std::vector<std::string>& arguments, bool windows_style);

// The usage text, in the language of the window.
std::string Usage_text(std::string_view program_name);
// An argument that starts like an option and is none, then the usage.
std::string Unknown_option_text(std::string_view argument, std::string_view program_name);
// A language --lang does not know, then the usage.
std::string Unknown_language_text(std::string_view argument, std::string_view program_name);
std::string Version_text();

}  // namespace quillot
