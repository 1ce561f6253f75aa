// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/system/file_system.h"

#include <functional>
#include <memory>
#include <string>

namespace quillot::testing {

// A folder that exists only as a rule: file_count files named "f" + number
// + suffix, listed in number order; renames succeed and change nothing. No
// name is stored, so what a benchmark measures is the window, not the file
// system or this folder's memory.
class Generated_file_system : public File_system {
public:
    Generated_file_system(std::size_t file_count, std::string suffix) : file_count_(file_count), suffix_(suffix) {}

    std::function<void()> on_listing_end = [] {};

    std::unique_ptr<Open_folder> Open_folder_at(const std::string&) override
    {
        return std::make_unique<Generated_folder>(*this);
    }

private:
    class Generated_folder : public Open_folder {
    public:
        explicit Generated_folder(Generated_file_system& owner) : owner_(owner) {}
        bool Next(Directory_entry& entry) override
        {
            if (next_ == owner_.file_count_) {
                owner_.on_listing_end();
                return false;
            }
            name_ = "f" + std::to_string(next_++) + owner_.suffix_;
            entry.name = name_;
            entry.is_directory = false;
            return true;
        }
        void Rename(std::string_view, std::string_view) override {}
        Folder_identity Identity() const override { return {1, 1}; }
        bool Holds(std::string_view) const override { return true; }
        std::string Full_path() const override { return "generated"; }

    private:
        Generated_file_system& owner_;
        std::size_t next_ = 0;
        std::string name_;
    };

    std::size_t file_count_;
    std::string suffix_;
};

}  // namespace quillot::testing
