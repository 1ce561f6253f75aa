#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// What the program was asked for on its command line: its window, on a
// folder or on the last one, or a few words about itself instead.
struct Start_request {
    enum class Kind { open_window, show_usage, show_version, unknown_option };
    Kind kind = Kind::open_window;
    // The folder (or the unknown option) as given, bytes untouched.
    std::string argument;
    friend bool operator==(const Start_request&, const Start_request&) = default;
};

// arguments: the program's arguments, its own name left out. Only the first
// counts, as a file manager may hand several selected folders. "/?" asks for
// the usage only where it cannot be a path (Windows).
Start_request Start_request_of(const std::vector<std::string>& arguments, bool windows_style);

// The usage text, in the language of the window.
std::string Usage_text(std::string_view program_name);
// An argument that starts like an option and is none, then the usage.
std::string Unknown_option_text(std::string_view argument, std::string_view program_name);
std::string Version_text();

}  // namespace quillot
