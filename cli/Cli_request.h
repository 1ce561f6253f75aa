// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/rule/rule_options.h"
#include "rename_core/texts/translation.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the terminal's program was asked for on its command line.
struct Cli_request {
    enum class Action { dry_run, execute, undo, history, help, version };
    Action action = Action::dry_run;
    std::string search;
    std::string replacement;
    std::string folder = ".";
    quillot::Rule_options options;
    std::string undo_id;  // empty: the newest run
    bool json = false;
    // --sort's word among name, modified, taken, size, listing; --reverse.
    std::size_t sort = 0;
    bool reverse = false;
};

// A command line the program cannot follow: its message says why.
class Usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// arguments: the program's arguments, its own name left out, bytes as given.
// Raises Usage_error.
Cli_request Cli_request_of(const std::vector<std::string>& arguments);

// The language the last --lang before "--" asks for, where it names one the
// program speaks: read before the rest, so that even a usage error is said
// in it.
std::optional<quillot::Language> Language_asked(const std::vector<std::string>& arguments);
