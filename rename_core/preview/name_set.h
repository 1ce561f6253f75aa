// SPDX-License-Identifier: GPL-3.0-or-later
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

    // A name as this set and every other set that folds case as it does
    // looks it up, made once for the several look-ups of one name: its hash
    // and, where case is folded, its folded form.
    struct Key {
        std::string_view name;
        std::string folded;
        std::size_t hash = 0;
    };
    Key Key_of(std::string_view name) const
    {
        Key key{name, folds_case_ ? Case_folded(name) : std::string(), 0};
        key.hash = folds_case_ ? std::hash<std::string>{}(key.folded) : std::hash<std::string_view>{}(name);
        return key;
    }

    void Insert(std::uint32_t id, const Key& key)
    {
        std::size_t slot = Home_of(key.hash);
        while (slots_[slot] != empty)
            slot = Next(slot);
        slots_[slot] = Tagged(key.hash) | id;
    }

    // Asks the memory for where key would be looked up, so that a look-up
    // some names later finds it there: the table is far larger than the
    // caches, and a look-up would otherwise wait on it.
    void Prefetch(const Key& key) const { __builtin_prefetch(&slots_[Home_of(key.hash)]); }

    // The first owner whose name is key's, as far as the file system tells
    // names apart, for which wanted is true.
    template <typename Name_of, typename Predicate>
    std::optional<std::uint32_t> Find_if(const Key& key, const Name_of& name_of, Predicate wanted) const
    {
        const std::uint32_t tag = Tagged(key.hash);
        for (std::size_t slot = Home_of(key.hash); slots_[slot] != empty; slot = Next(slot)) {
            if ((slots_[slot] & ~most_owners) != tag)
                continue;
            const std::uint32_t id = slots_[slot] & most_owners;
            const std::string_view other = name_of(id);
            if ((folds_case_ ? Case_folded(other) == key.folded : other == key.name) && wanted(id))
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

    std::vector<std::uint32_t> slots_;
    bool folds_case_ = false;
};

}  // namespace quillot
