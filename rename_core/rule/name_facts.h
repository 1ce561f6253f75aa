// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quillot {

// What a made name may take from a file beyond its name: its place among
// the files the search finds, and its dates. Times are the wall clock's
// (the user's local time for a file's modification, the camera's for the
// date taken), in seconds since 1970 as if that clock were UTC: a name made
// again from them is the same wherever and whenever it is made.
struct Name_facts {
    std::uint32_t place = 0;  // from 0, in the counter's order of the files found
    std::int64_t modified = 0;
    std::int64_t taken = 0;
    // Why a date could not be told (an I/O code), or 0.
    int modified_fault = 0;
    int taken_fault = 0;
    // Read only to number the files by size; a record keeps the places it
    // made, not the sizes.
    std::uint64_t size = 0;
    int size_fault = 0;

    bool operator==(const Name_facts&) const = default;
};

// What a rule takes of those.
struct Facts_needed {
    bool place = false;
    bool modified = false;
    bool taken = false;
    bool size = false;

    bool Any() const { return place || modified || taken || size; }
};

class Rename_rule;

// How a file's dates are told: into facts, those needed; from the disk or
// from what was read before.
using Dates_of = std::function<void(std::size_t index, const Facts_needed& needed, Name_facts& facts)>;

// What rule's fields take of each of count entries, the name of index given
// by name_of (nothing for an entry that is no file): its place among the
// files the rule finds, in the rule's counter's order (the others get
// none), and its dates. Nothing when cancelled says so, asked every few
// hundred names, then every 2 ms while the names are sorted on a thread of
// their own and the dates read by a few: dates_of is called from those
// threads, several at once, each time for another index.
// in_order, where given, holds every entry with a name in the natural order
// of the names, made once for many rules: the places are then counted along
// it, and no name is sorted again.
std::optional<std::vector<Name_facts>> Facts_of_files(
    const Rename_rule& rule, std::size_t count,
    const std::function<std::optional<std::string_view>(std::size_t)>& name_of, const Dates_of& dates_of,
    const std::function<bool()>& cancelled, const std::vector<std::uint32_t>* in_order = nullptr);

// The names' indexes in their natural order, sorted on a thread of its own
// while cancelled is asked every 2 ms; nothing when it said so.
std::optional<std::vector<std::uint32_t>> Natural_order_while_answering(const std::vector<std::string_view>& names,
                                                                        const std::function<bool()>& cancelled);

}  // namespace quillot
