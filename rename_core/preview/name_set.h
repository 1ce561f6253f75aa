#pragma once

#include "rename_core/rule/letter_case.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// A set of names kept as the numbers of their owners, four bytes a slot in
// a table a third larger than it may get, each slot holding an owner's
// number in 24 bits and a byte of its name's hash in the 8 above, so that a
// look-up reads a name only where that byte agrees: a million names cost
// under six bytes each, their bytes staying where they are (and a name read
// is most often a miss of the cache), and name_of (each call's own, so that
// the set can move with what holds the names) tells an owner's name. Where
// case is folded, names that differ by case alone are one name.
class Name_set {
public:
    // Owners are numbered from 0 to below this.
    static constexpr std::uint32_t most_owners = 0xffffffU;

    Name_set() = default;
    Name_set(std::size_t most, bool folds_case);

    template <typename Name_of>
    void Insert(std::uint32_t id, const Name_of& name_of)
    {
        const std::size_t hash = Hash(name_of(id));
        std::size_t slot = Home_of(hash);
        while (slots_[slot] != empty)
            slot = Next(slot);
        slots_[slot] = Tagged(hash) | id;
    }

    // Asks the memory for where name would be looked up, so that a look-up
    // some names later finds it there: the table is far larger than the
    // caches, and a look-up would otherwise wait on it.
    void Prefetch(std::string_view name) const { __builtin_prefetch(&slots_[Home_of(Hash(name))]); }

    // The first owner whose name is name, as far as the file system tells
    // names apart, for which wanted is true.
    template <typename Name_of, typename Predicate>
    std::optional<std::uint32_t> Find_if(std::string_view name, const Name_of& name_of, Predicate wanted) const
    {
        const std::string key = folds_case_ ? Case_folded(name) : std::string();
        const std::size_t hash = Hash(name);
        const std::uint32_t tag = Tagged(hash);
        for (std::size_t slot = Home_of(hash); slots_[slot] != empty; slot = Next(slot)) {
            if ((slots_[slot] & ~most_owners) != tag)
                continue;
            const std::uint32_t id = slots_[slot] & most_owners;
            const std::string_view other = name_of(id);
            if ((folds_case_ ? Case_folded(other) == key : other == name) && wanted(id))
                return id;
        }
        return std::nullopt;
    }

private:
    // No owner's: its number is most_owners.
    static constexpr std::uint32_t empty = 0xffffffffU;

    // The slot from the hash's high 32 bits (a table of any size below
    // 2^32, not only of a power of two), the tag from its low byte.
    std::size_t Home_of(std::size_t hash) const
    {
        const auto high = static_cast<std::uint64_t>(hash) >> 32;
        return static_cast<std::size_t>((high * slots_.size()) >> 32);
    }
    std::size_t Next(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
    static std::uint32_t Tagged(std::size_t hash) { return static_cast<std::uint32_t>(hash & 0xff) << 24; }
    std::size_t Hash(std::string_view name) const
    {
        return folds_case_ ? std::hash<std::string>{}(Case_folded(name)) : std::hash<std::string_view>{}(name);
    }

    std::vector<std::uint32_t> slots_;
    bool folds_case_ = false;
};

}  // namespace quillot
