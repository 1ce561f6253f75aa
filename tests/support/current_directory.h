// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace quillot::testing {

// Makes path the process's current directory for as long as it lives.
class Current_directory {
public:
    explicit Current_directory(const std::string& path) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~Current_directory() { std::filesystem::current_path(previous_); }
    Current_directory(const Current_directory&) = delete;
    Current_directory& operator=(const Current_directory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace quillot::testing
