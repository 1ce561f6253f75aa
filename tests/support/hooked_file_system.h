// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/native_file_system.h"
#include "rename_core/texts/io_error.h"

#include <functional>
#include <string>
#include <string_view>

namespace quillot::testing {

// The real file-system layer, which calls its hooks as the run goes: on_entry
// each time the listing hands out an entry, on_listing_end when the listing
// is over, before_rename before each rename (it may throw to fail that
// rename), so that a test can act in the middle of a run or between its two
// passes.
class Hooked_file_system : public Native_file_system {
public:
    std::function<void(int entry)> on_entry = [](int) {};
    std::function<void()> on_listing_end = [] {};
    std::function<void(int rename, std::string_view old_name, std::string_view new_name)> before_rename =
        [](int, std::string_view, std::string_view) {};
    std::function<void()> after_rename = [] {};  // once the rename returned, whatever it did

    std::unique_ptr<Open_folder> Open_folder_at(const std::string& folder_path) override
    {
        auto folder = Native_file_system::Open_folder_at(folder_path);
        if (!folder)
            return nullptr;
        return std::make_unique<Hooked_folder>(std::move(folder), *this);
    }

    int renames = 0;  // attempted, counted from 1

private:
    class Hooked_folder : public Open_folder {
    public:
        Hooked_folder(std::unique_ptr<Open_folder> inner, Hooked_file_system& owner)
            : inner_(std::move(inner)),
              owner_(owner)
        {}
        bool Next(Directory_entry& entry) override
        {
            if (!inner_->Next(entry)) {
                owner_.on_listing_end();
                return false;
            }
            owner_.on_entry(++entries_);
            return true;
        }
        void Rename(std::string_view old_name, std::string_view new_name) override
        {
            owner_.before_rename(++owner_.renames, old_name, new_name);
            struct After {
                Hooked_file_system& owner;
                ~After() { owner.after_rename(); }
            } after{owner_};
            inner_->Rename(old_name, new_name);
        }
        Folder_identity Identity() const override { return inner_->Identity(); }
        bool Has_stable_identity() const override { return inner_->Has_stable_identity(); }
        bool Holds(std::string_view name) const override { return inner_->Holds(name); }
        std::optional<File_identity> Identity_of(std::string_view name) const override
        {
            return inner_->Identity_of(name);
        }
        std::optional<File_identity> Identity_of_listed(const Directory_entry& entry) const override
        {
            return inner_->Identity_of_listed(entry);
        }
        std::uint64_t Birth_time() const override { return inner_->Birth_time(); }
        std::vector<Crash_repair> Crash_repairs() const override { return inner_->Crash_repairs(); }
        bool Renamed_without_journal() const override { return inner_->Renamed_without_journal(); }
        bool Loses_long_names() const override { return inner_->Loses_long_names(); }
        std::string Full_path() const override { return inner_->Full_path(); }

    private:
        std::unique_ptr<Open_folder> inner_;
        Hooked_file_system& owner_;
        int entries_ = 0;
    };
};

// The real layer, except that the failing_rename-th rename (counted from 1)
// fails with the given code before touching anything.
class Failing_file_system : public Hooked_file_system {
public:
    Failing_file_system(int failing_rename, int code)
    {
        before_rename = [failing_rename, code](int rename, std::string_view, std::string_view) {
            if (rename == failing_rename)
                throw Io_error(code);
        };
    }
};

}  // namespace quillot::testing
