#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// The name with the letters whose case a case-folding file system ignores
// made small, as far as ASCII and Latin-1 go: the rest is compared as it
// stands.
std::string Case_folded(std::string_view name);

// A set of names kept as the numbers of their owners, four bytes a slot in
// a table twice as large as it may get, and a byte of each name's hash
// beside, so that a look-up reads a name only where that byte agrees: a
// million names cost ten bytes each, their bytes staying where they are
// (and a name read is most often a miss of the cache), and name_of (each call's own,
// so that the set can move with what holds the names) tells an owner's
// name. Where case is folded, names that differ by case alone are one name.
class Name_set {
public:
    Name_set() = default;
    Name_set(std::size_t most, bool folds_case);

    template <typename Name_of>
    void Insert(std::uint32_t id, const Name_of& name_of)
    {
        const std::size_t hash = Hash(name_of(id));
        std::size_t slot = hash & mask_;
        while (slots_[slot] != empty)
            slot = (slot + 1) & mask_;
        slots_[slot] = id;
        tags_[slot] = Tag_of(hash);
    }

    // The first owner whose name is name, as far as the file system tells
    // names apart, for which wanted is true.
    template <typename Name_of, typename Predicate>
    std::optional<std::uint32_t> Find_if(std::string_view name, const Name_of& name_of, Predicate wanted) const
    {
        const std::string key = folds_case_ ? Case_folded(name) : std::string();
        const std::size_t hash = Hash(name);
        const std::uint8_t tag = Tag_of(hash);
        for (std::size_t slot = hash & mask_; slots_[slot] != empty; slot = (slot + 1) & mask_) {
            if (tags_[slot] != tag)
                continue;
            const std::string_view other = name_of(slots_[slot]);
            if ((folds_case_ ? Case_folded(other) == key : other == name) && wanted(slots_[slot]))
                return slots_[slot];
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint32_t empty = 0xffffffffU;

    static std::uint8_t Tag_of(std::size_t hash) { return static_cast<std::uint8_t>(hash >> (8 * sizeof hash - 8)); }
    std::size_t Hash(std::string_view name) const
    {
        return folds_case_ ? std::hash<std::string>{}(Case_folded(name)) : std::hash<std::string_view>{}(name);
    }

    std::vector<std::uint32_t> slots_;
    std::vector<std::uint8_t> tags_;
    std::size_t mask_ = 0;
    bool folds_case_ = false;
};

}  // namespace quillot
