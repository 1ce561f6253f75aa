// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/preview.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/names/windows_file_names.h"
#include "rename_core/preview/name_set.h"
#include "rename_core/rule/file_dates.h"
#include "rename_core/rule/rename_order.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace quillot {

namespace {

// The cancel flag is looked at for every name: a rule may take the
// library's whole match limit on each, and a newer keystroke waits for none.
bool Is_cancelled(const std::atomic<bool>& cancelled)
{
    return cancelled.load(std::memory_order_relaxed);
}

// How far ahead of its turn a row's look-ups are readied: enough rows for
// the memory to answer meanwhile.
constexpr std::size_t rows_prefetched_ahead = 8;

// A row whose new name could not be made (too long, a pattern past the
// library's limit): the run stops there, with that error.
struct Naming_fault {
    std::size_t row;
    int code;
};

// The run's listing: the files whose names the rule finds, each with its new
// name, made now, so that a name is searched once: what finds a name gives
// it a new one, and only that. A name the rule cannot be applied to ends the
// listing, as it ends the run's, before any rename.
bool List_rows(const Folder_listing& listing, const Rename_rule& rule, const std::atomic<bool>& cancelled,
               const std::vector<Name_facts>* facts, std::size_t most_rows, Preview& preview,
               std::vector<Naming_fault>& faults)
{
    Packed_names::Cursor names(listing.Names());
    for (std::size_t entry = 0; entry < listing.Count() && preview.entries.size() < most_rows; ++entry) {
        if (Is_cancelled(cancelled))
            return false;
        if (listing.Is_directory(entry))
            continue;
        const std::string_view name = names.Name(entry);
        std::optional<std::string> new_name;
        bool faulty = false;
        try {
            new_name = rule.New_name(name, facts ? &(*facts)[entry] : nullptr);
        } catch (const Io_error& error) {
            // Listed or not, or the listing's own end: as the run's listing
            // asks, before the new name is made.
            try {
                if (!rule.Matches(name))
                    continue;
                faults.push_back({preview.entries.size(), error.code()});
                faulty = true;
            } catch (const Io_error& listing_error) {
                preview.failed_row = preview.entries.size();
                preview.failure_code = listing_error.code();
            }
        }
        if (!new_name && !faulty && !preview.failed_row)
            continue;
        // New names are refused past a few kilobytes: only four gigabytes
        // of them in all are not kept, and such a folder is not previewed.
        if (!preview.new_names.Add(new_name.value_or(std::string())))
            return false;
        preview.entries.push_back(static_cast<std::uint32_t>(entry));
        if (preview.failed_row)
            return true;
    }
    return true;
}

// The run's renaming, row by row, against the names the folder holds at
// each row's turn: those listed less the files renamed away, and the new
// names given so far.
class Renaming_pass {
public:
    Renaming_pass(const Folder_listing& listing, const File_system& file_system, Preview& preview)
        : listing_(listing),
          file_system_(file_system),
          preview_(preview),
          given_(preview.entries.size(), listing.Folds_case()),
          renamed_away_(listing.Count(), false),
          names_(listing.Names()),
          prefetched_new_names_(preview.new_names)
    {}

    // The verdict of row, whose new name the listing made, or the fault
    // that kept it from being made. Rows come in order, each once.
    Row_verdict Decide(std::size_t row, const Naming_fault* fault)
    {
        Prefetch_rows_ahead_of(row);
        return Decide_by_key(row, fault, keys_[row % keys_.size()], names_.Name(preview_.entries[row]));
    }

    // The same for rows that come in another order (a chain's), each once;
    // nothing is readied ahead.
    Row_verdict Decide_out_of_order(std::size_t row, const Naming_fault* fault)
    {
        return Decide_by_key(row, fault, listing_.Key_of(preview_.New_name(row)), listing_.Name(preview_.entries[row]));
    }

private:
    Row_verdict Decide_by_key(std::size_t row, const Naming_fault* fault, const Name_set::Key& key,
                              std::string_view name)
    {
        if (fault)
            return Fail(fault->code);
        const std::uint32_t entry = preview_.entries[row];
        const std::string_view new_name = key.name;
        if (!Is_acceptable_new_name(new_name))
            return Fail(io_code::invalid_file_name);
        if (new_name == name)
            return Row_verdict::unchanged;
        // In the order the run's file layer, then the driver, refuse them.
        if (listing_.Loses_long_names() && (!Is_fat_short_name(name) || !Is_fat_short_name(new_name)))
            return Fail(io_code::long_name_on_unsafe_driver);
        if (listing_.Refuses_windows_characters() && Has_character_windows_refuses(new_name))
            return Fail(io_code::invalid_file_name);
        if (const std::optional<int> refusal = file_system_.Refusal_of_new_name(new_name))
            return Fail(*refusal);
        if (Is_taken(key, entry))
            return Fail(io_code::already_exists);
        renamed_away_[entry] = true;
        given_.Insert(static_cast<std::uint32_t>(row), key);
        ++preview_.renamed;
        return Row_verdict::renamed;
    }

    Row_verdict Fail(int code)
    {
        preview_.failure_code = code;
        return Row_verdict::failed;
    }

    // Readies the look-ups of the rows up to some rows ahead of row: each
    // name's key made once for all its look-ups, and where they will look
    // asked of the memory.
    void Prefetch_rows_ahead_of(std::size_t row)
    {
        const std::size_t end = std::min(row + rows_prefetched_ahead + 1, preview_.Count());
        for (; prefetched_ < end; ++prefetched_) {
            Name_set::Key& key = keys_[prefetched_ % keys_.size()];
            key = listing_.Key_of(prefetched_new_names_.Name(prefetched_));
            listing_.Prefetch(key);
            given_.Prefetch(key);
        }
    }

    // Taken by a listed entry still under its name (the file itself aside:
    // a change of case alone renames it where case is folded), or by a name
    // given to an earlier row.
    bool Is_taken(const Name_set::Key& key, std::uint32_t entry) const
    {
        const auto still_there = [&](std::uint32_t other) { return other != entry && !renamed_away_[other]; };
        return listing_.Find_if(key, still_there) ||
               given_.Find_if(key, New_names{&preview_}, [](std::uint32_t) { return true; });
    }

    struct New_names {
        const Preview* preview;
        std::string_view operator()(std::uint32_t row) const { return preview->New_name(row); }
    };
    const Folder_listing& listing_;
    const File_system& file_system_;
    Preview& preview_;
    Name_set given_;
    std::vector<bool> renamed_away_;
    Packed_names::Cursor names_;
    Packed_names::Cursor prefetched_new_names_;
    // The keys of the rows from the one decided to the last prefetched.
    std::array<Name_set::Key, rows_prefetched_ahead + 1> keys_;
    std::size_t prefetched_ = 0;
};

}  // namespace

namespace {

// The dates the listing keeps of entry, those wanted read first where it has
// not kept them yet: several threads ask at once, and each reads its file
// outside the lock.
class Listing_dates {
public:
    Listing_dates(const Folder_listing& listing, File_system& file_system, const Facts_needed& needed)
        : listing_(listing),
          file_system_(file_system),
          wanted_((needed.modified ? 1 : 0) | (needed.taken ? 2 : 0) | (needed.size ? 4 : 0)),
          kept_(listing.Dates())
    {
        const std::lock_guard lock(kept_.lock);
        if (kept_.read.empty()) {
            kept_.read.assign(listing.Count(), 0);
            kept_.facts.assign(listing.Count(), {});
        }
    }

    void Tell(std::size_t entry, Name_facts& facts)
    {
        std::uint8_t missing = 0;
        {
            const std::lock_guard lock(kept_.lock);
            missing = wanted_ & ~kept_.read[entry];
        }
        if (missing != 0)
            Read(entry, missing);
        const std::lock_guard lock(kept_.lock);
        const Name_facts& known = kept_.facts[entry];
        facts.modified = known.modified;
        facts.modified_fault = known.modified_fault;
        facts.taken = known.taken;
        facts.taken_fault = known.taken_fault;
        facts.size = known.size;
        facts.size_fault = known.size_fault;
    }

private:
    void Read(std::size_t entry, std::uint8_t missing)
    {
        // The folder is opened once, by the first file that needs it.
        std::call_once(opened_, [this] {
            folder_ = file_system_.Open_folder_to_read(Join_path(listing_.Directory(), "", native_path_style));
            if (folder_)
                dates_.emplace(*folder_);
        });
        Name_facts read;
        read.modified_fault = read.taken_fault = read.size_fault = io_code::file_not_found;
        if (dates_)
            dates_->Read(listing_.Name(entry), {false, (missing & 1) != 0, (missing & 2) != 0, (missing & 4) != 0},
                         read);
        const std::lock_guard lock(kept_.lock);
        Name_facts& keep = kept_.facts[entry];
        if (missing & 1) {
            keep.modified = read.modified;
            keep.modified_fault = read.modified_fault;
        }
        if (missing & 2) {
            keep.taken = read.taken;
            keep.taken_fault = read.taken_fault;
        }
        if (missing & 4) {
            keep.size = read.size;
            keep.size_fault = read.size_fault;
        }
        kept_.read[entry] |= missing;
    }

    const Folder_listing& listing_;
    File_system& file_system_;
    const std::uint8_t wanted_;
    Folder_listing::Kept_dates& kept_;
    std::once_flag opened_;
    std::unique_ptr<Open_folder> folder_;
    std::optional<File_dates> dates_;
};

// The listing's files in natural order, sorted once per listing; null when
// cancelled meanwhile (the next preview sorts them).
const std::vector<std::uint32_t>* Files_in_order(const Folder_listing& listing, const std::atomic<bool>& cancelled)
{
    Folder_listing::Kept_order& kept = listing.Order();
    const std::lock_guard lock(kept.lock);
    if (kept.entries)
        return &*kept.entries;
    std::vector<std::uint32_t> files;
    std::vector<std::string_view> names;
    for (std::uint32_t entry = 0; entry < listing.Count(); ++entry)
        if (!listing.Is_directory(entry)) {
            files.push_back(entry);
            names.push_back(listing.Name(entry));
        }
    std::optional<std::vector<std::uint32_t>> order =
        Natural_order_while_answering(names, [&] { return Is_cancelled(cancelled); });
    if (!order)
        return nullptr;
    for (std::uint32_t& index : *order)
        index = files[index];
    kept.entries = std::move(*order);
    return &*kept.entries;
}

// The rows in the order the run renames them, where a chain changes it
// (empty where it does not): a row whose new name a later row's file holds
// comes after it, the holder found by the exact bytes of its name, as the
// run finds it.
std::vector<std::uint32_t> Renaming_order(const Folder_listing& listing, const Preview& preview,
                                          const std::vector<Naming_fault>& faults)
{
    constexpr std::uint32_t no_row = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> row_of_entry(listing.Count(), no_row);
    for (std::uint32_t row = 0; row < preview.Count(); ++row)
        row_of_entry[preview.entries[row]] = row;
    std::vector<bool> faulty(preview.Count(), false);
    for (const Naming_fault& fault : faults)
        faulty[fault.row] = true;
    const auto changes_name = [&](std::uint32_t row) {
        return !faulty[row] && preview.New_name(row) != listing.Name(preview.entries[row]);
    };
    return Order_freeing_names(preview.Count(), [&](std::uint32_t row) -> std::optional<std::uint32_t> {
        if (!changes_name(row))
            return std::nullopt;
        const std::string_view new_name = preview.New_name(row);
        const std::optional<std::uint32_t> entry = listing.Find_if(
            listing.Key_of(new_name), [&](std::uint32_t other) { return listing.Name(other) == new_name; });
        if (!entry || row_of_entry[*entry] == no_row || !changes_name(row_of_entry[*entry]))
            return std::nullopt;
        return row_of_entry[*entry];
    });
}

// Decides the rows again in the run's order; false when cancelled.
bool Decide_in_order(const Folder_listing& listing, const File_system& file_system,
                     const std::vector<std::uint32_t>& order, const std::vector<Naming_fault>& faults,
                     const std::atomic<bool>& cancelled, Preview& preview)
{
    preview.verdicts.assign(preview.Count(), Row_verdict::not_reached);
    preview.failed_row.reset();
    preview.failure_code = 0;
    preview.renamed = 0;
    preview.reordered = true;
    Renaming_pass pass(listing, file_system, preview);
    for (const std::uint32_t row : order) {
        if (Is_cancelled(cancelled))
            return false;
        const auto fault = std::lower_bound(faults.begin(), faults.end(), row,
                                            [](const Naming_fault& fault, std::size_t row) { return fault.row < row; });
        const bool faulty = fault != faults.end() && fault->row == row;
        preview.verdicts[row] = pass.Decide_out_of_order(row, faulty ? &*fault : nullptr);
        if (preview.verdicts[row] == Row_verdict::failed) {
            preview.failed_row = row;
            break;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<Name_facts>> Facts_of_listing(const Folder_listing& listing, const Rename_rule& rule,
                                                        File_system& file_system, const std::atomic<bool>& cancelled)
{
    Listing_dates dates(listing, file_system, rule.Needs());
    const std::vector<std::uint32_t>* in_order = rule.Needs().place ? Files_in_order(listing, cancelled) : nullptr;
    if (rule.Needs().place && !in_order)
        return std::nullopt;
    return Facts_of_files(
        rule, listing.Count(),
        [&](std::size_t entry) {
            return listing.Is_directory(entry) ? std::nullopt : std::optional(listing.Name(entry));
        },
        [&](std::size_t entry, const Facts_needed&, Name_facts& facts) { dates.Tell(entry, facts); },
        [&] { return Is_cancelled(cancelled); }, in_order);
}

std::optional<Preview> Make_preview(const Folder_listing& listing, const Rename_rule& rule,
                                    const File_system& file_system, const std::atomic<bool>& cancelled,
                                    const std::vector<Name_facts>* facts, std::size_t most_rows)
{
    Preview preview;
    std::vector<Naming_fault> faults;
    if (!List_rows(listing, rule, cancelled, facts, most_rows, preview, faults))
        return std::nullopt;
    // Kept as long as it is shown: no room to grow into.
    preview.entries.Shrink_to_fit();
    preview.new_names.Shrink();
    preview.verdicts.assign(preview.Count(), Row_verdict::not_reached);
    if (preview.failed_row) {
        // The listing ended the run: no row was renamed.
        preview.verdicts.back() = Row_verdict::failed;
        return preview;
    }
    Renaming_pass pass(listing, file_system, preview);
    auto fault = faults.begin();
    for (std::size_t row = 0; row < preview.Count(); ++row) {
        if (Is_cancelled(cancelled))
            return std::nullopt;
        const bool faulty = fault != faults.end() && fault->row == row;
        preview.verdicts[row] = pass.Decide(row, faulty ? &*fault : nullptr);
        if (preview.verdicts[row] == Row_verdict::failed) {
            preview.failed_row = row;
            break;
        }
    }
    // The run renames in the listing's order up to the first row whose new
    // name a later row holds: only such a stop can be a chain's.
    if (preview.failed_row && preview.failure_code == io_code::already_exists) {
        const std::vector<std::uint32_t> order = Renaming_order(listing, preview, faults);
        if (!order.empty() && !Decide_in_order(listing, file_system, order, faults, cancelled, preview))
            return std::nullopt;
    }
    return preview;
}

std::string Failure_reason(const Folder_listing& listing, const Preview& preview, std::size_t row)
{
    if (preview.failed_row != row)
        return {};
    const std::string plain =
        Plain_words_of_failure(preview.failure_code, listing.Name(preview.entries[row]), preview.New_name(row));
    return plain.empty() ? Io_error_message(preview.failure_code) : plain;
}

std::string Preview_tip(const Folder_listing& listing, const Preview& preview, std::size_t row)
{
    if (row >= preview.Count())
        return {};
    switch (preview.verdicts[row]) {
    case Row_verdict::failed: return Failure_reason(listing, preview, row);
    case Row_verdict::not_reached: return std::string(ui_text::not_reached);
    case Row_verdict::renamed:
        if (preview.New_name(row).starts_with('.') && !listing.Name(preview.entries[row]).starts_with('.'))
            return std::string(ui_text::new_name_hides_the_file);
        return {};
    case Row_verdict::unchanged: return {};
    }
    return {};
}

std::string Preview_line(const Folder_listing& listing, const Preview& preview)
{
    std::string line = preview.renamed == 0 ? std::string(ui_text::no_file_will_be_renamed)
                       : preview.renamed == 1
                           ? std::string(ui_text::one_file_will_be_renamed)
                           : ui_text::Count_text(preview.renamed) + std::string(ui_text::files_will_be_renamed);
    // The run's count says every file found, kept names too: the line says
    // those, so that the two agree. Rows past the stop are not reached.
    const auto count_of = [&](Row_verdict verdict) {
        return static_cast<std::size_t>(std::count(preview.verdicts.begin(), preview.verdicts.end(), verdict));
    };
    const std::size_t unchanged = count_of(Row_verdict::unchanged);
    if (unchanged == 1)
        line += std::string(ui_text::one_found_keeps_its_name);
    else if (unchanged > 1)
        line += ", " + ui_text::Count_text(unchanged) + std::string(ui_text::found_keep_their_name);
    if (preview.reordered && preview.renamed > 0)
        line += std::string(ui_text::renamed_in_an_order_that_frees_names);
    if (!preview.failed_row)
        return line;
    const std::size_t not_reached = count_of(Row_verdict::not_reached);
    // Stopping at the first file renames none: said once, not "none, then".
    if (preview.renamed == 0 && unchanged == 0)
        line = std::string(ui_text::run_will_stop_at_first);
    else
        line += std::string(ui_text::run_will_stop_at);
    line += Failure_reason(listing, preview, *preview.failed_row);
    if (not_reached == 1)
        line += std::string(ui_text::one_file_not_reached);
    else if (not_reached > 1)
        line += " (" + ui_text::Count_text(not_reached) + std::string(ui_text::files_not_reached) + ")";
    return line;
}

}  // namespace quillot
