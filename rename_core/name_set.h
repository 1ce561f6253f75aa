#pragma once

#include "rename_core/folder_listing.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// A set of names kept as the numbers of their owners, four bytes a slot in
// a table twice as large as it may get: a million names cost eight bytes
// each, their bytes staying where they are. Where case is folded, names
// that differ by case alone are one name.
template <typename Name_of>
class Name_set {
public:
    Name_set(std::size_t most, bool folds_case, Name_of name_of)
        : slots_(Capacity_for(most), empty),
          folds_case_(folds_case),
          name_of_(std::move(name_of))
    {}

    void Insert(std::uint32_t id)
    {
        std::size_t slot = Hash(name_of_(id)) & (slots_.size() - 1);
        while (slots_[slot] != empty)
            slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = id;
    }

    // Every owner whose name is name, as far as the file system tells names
    // apart; each is handed to each until it returns true, then that one is.
    template <typename Predicate>
    std::optional<std::uint32_t> Find_if(std::string_view name, Predicate wanted) const
    {
        const std::string key = folds_case_ ? Case_folded(name) : std::string();
        const auto same = [&](std::string_view other) {
            return folds_case_ ? Case_folded(other) == key : other == name;
        };
        for (std::size_t slot = Hash(name) & (slots_.size() - 1); slots_[slot] != empty;
             slot = (slot + 1) & (slots_.size() - 1))
            if (same(name_of_(slots_[slot])) && wanted(slots_[slot]))
                return slots_[slot];
        return std::nullopt;
    }

private:
    static constexpr std::uint32_t empty = 0xffffffffU;

    static std::size_t Capacity_for(std::size_t most)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * most)
            capacity *= 2;
        return capacity;
    }
    std::size_t Hash(std::string_view name) const
    {
        return std::hash<std::string_view>{}(folds_case_ ? std::string_view(Case_folded(name)) : name);
    }

    std::vector<std::uint32_t> slots_;
    bool folds_case_;
    Name_of name_of_;
};

}  // namespace quillot
