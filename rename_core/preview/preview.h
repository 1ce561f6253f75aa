// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/flat_array.h"
#include "rename_core/preview/folder_listing.h"
#include "rename_core/preview/packed_names.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/system/file_system.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// What "Lancer" would do to a row.
enum class Row_verdict : std::uint8_t {
    renamed,      // the file gets its new name
    unchanged,    // its new name is its name: counted, not renamed
    failed,       // the run stops here, with failure_code
    not_reached,  // after the row the run stops at
};

// The files "Lancer" would list, in its order, each with its new name and
// what the run would do with it, against the folder's names as they would
// be at that row's turn (a row whose new name a later row holds has its
// turn after it). Rows past its stop are not reached.
struct Preview {
    Flat_array<std::uint32_t> entries;  // each row's entry in the listing
    Packed_names new_names;
    std::vector<Row_verdict> verdicts;
    std::optional<std::size_t> failed_row;
    int failure_code = 0;
    std::size_t renamed = 0;  // rows whose file gets another name
    // The run renames some rows out of the listing's order, each after the
    // row whose file holds its new name.
    bool reordered = false;

    std::size_t Count() const { return entries.size(); }
    std::string_view New_name(std::size_t row) const { return new_names.Name(row); }
};

// What the rule's fields take of each entry of the listing (its place among
// the files the rule finds, its dates, read where the listing has not kept
// them yet); nothing when cancelled was set meanwhile.
std::optional<std::vector<Name_facts>> Facts_of_listing(const Folder_listing& listing, const Rename_rule& rule,
                                                        File_system& file_system, const std::atomic<bool>& cancelled);

// The preview of the rule over the folder listed, as a run of that rule in
// that folder would go; nothing when cancelled was set meanwhile. facts,
// by entry, where the rule needs them. The run itself lists anew and
// decides from the disk: a preview changes nothing.
// With most_rows, the first rows alone: each row's verdict is the run's,
// which only the rows before it decide, unless a name further on that the
// rule cannot be applied to would end the run's listing before any rename.
std::optional<Preview> Make_preview(const Folder_listing& listing, const Rename_rule& rule,
                                    const File_system& file_system, const std::atomic<bool>& cancelled,
                                    const std::vector<Name_facts>* facts = nullptr,
                                    std::size_t most_rows = std::numeric_limits<std::size_t>::max());

// Why the run would stop at row, as the run would say it after its code's
// message: "« NAME » existe déjà" for a name taken, and so on; else the
// error's own message. listing is the one the preview was made from.
std::string Failure_reason(const Folder_listing& listing, const Preview& preview, std::size_t row);

// What a row's tip says, in both windows: why the run stops there, that it
// is not reached, or that its new name hides the file (a leading dot where
// the name had none: renamed all the same, as hiding may be the wish);
// empty for any other row.
std::string Preview_tip(const Folder_listing& listing, const Preview& preview, std::size_t row);

// The line under the list: how many files "Lancer" would rename, and where
// it would stop and why.
std::string Preview_line(const Folder_listing& listing, const Preview& preview);

}  // namespace quillot
