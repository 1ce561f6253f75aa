// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/run_history.h"

#include "rename_core/history/record_format.h"
#include "rename_core/names/path_parts.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <utility>

namespace quillot {

namespace {

History_entry Entry_of(State_file& file, const std::string& id)
{
    History_entry entry;
    try {
        std::optional<Record_heading> heading = Heading_of(file);
        const std::optional<Record_states> states = heading ? States_of(file, *heading, nullptr) : std::nullopt;
        if (!states) {
            entry.id = id;
            return entry;
        }
        entry = std::move(heading->entry);
        entry.readable = true;
        entry.ended = states->run_ended;
        entry.renamed_files = states->run_renamed;
        const std::optional<State_line>& last = states->last;
        if (last && (last->kind == 'u' || last->kind == 's')) {
            const bool all_back = last->renamed_files == 0 && last->rows_maybe_done == 0;
            entry.taken_back = all_back ? History_entry::Taken_back::whole : History_entry::Taken_back::partly;
            entry.undo_ended_short = last->kind == 'u' && !all_back;
        }
    } catch (const Io_error&) {
        entry = {};
    }
    entry.id = id;
    return entry;
}

std::string New_record_id(int attempt)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    std::string digits = std::to_string(micro);
    digits.insert(0, digits.size() < 17 ? 17 - digits.size() : 0, '0');
    return std::string(record_prefix) + digits + "-" + std::to_string(attempt);
}

}  // namespace

namespace {

std::string With_folder(std::string_view text, std::string_view folder_path)
{
    std::string message(text);
    if (!folder_path.empty())
        message += "\n" + Folder_as_shown(folder_path);
    return message;
}

}  // namespace

Unreadable_record_error::Unreadable_record_error(std::string_view folder_path)
    : std::runtime_error(With_folder(ui_text::record_unreadable, folder_path))
{}

Run_held_elsewhere_error::Run_held_elsewhere_error(std::string_view folder_path)
    : std::runtime_error(With_folder(ui_text::run_held_elsewhere, folder_path))
{}

Record_busy_error::Record_busy_error() : std::runtime_error(std::string(ui_text::record_busy)) {}

No_such_run_error::No_such_run_error(std::string_view id)
    : std::runtime_error(std::string(ui_text::no_such_run) + ui_text::Quoted(id))
{}

Recorded_run::Recorded_run(std::unique_ptr<State_file> file, std::string id)
    : file_(std::move(file)),
      id_(std::move(id))
{}

void Recorded_run::Progress(const Run_record& record)
{
    Write_state('p', record, nullptr);
}

void Recorded_run::Run_ended(const Run_record& record, Run_window& window)
{
    Write_state('e', record, [&] { window.Renaming_progress(record); });
}

void Recorded_run::Undo_ended(const Run_record& record, Run_window& window, bool finished)
{
    Write_state(finished ? 'u' : 's', record, [&] { window.Renaming_progress(record); });
}

void Recorded_run::Forget()
{
    try {
        file_->Remove();
    } catch (const Io_error&) {
    }
}

// Progress is not flushed; an end is, while the window waits.
void Recorded_run::Write_state(char kind, const Run_record& record, const std::function<void()>& waiting)
{
    // A state that cannot be written leaves the one before it: undo decides
    // from the disk, file by file, so a record behind the run is still safe.
    // What a failed write left of its line may end the file.
    const State_line state{kind, record.rows_done, record.renamed_files, record.undo_failures, record.rows_maybe_done};
    try {
        file_->Append((cut_line_at_end_ ? "\n" : "") + Text_of(state));
        cut_line_at_end_ = false;
        if (waiting)
            Flush_while_waiting(*file_, waiting);
    } catch (const Io_error&) {
        cut_line_at_end_ = true;
    }
}

Run_history::Run_history(Folder_opener open_folder) : open_folder_(std::move(open_folder)) {}

State_folder* Run_history::Folder()
{
    if (!folder_)
        folder_ = open_folder_();
    return folder_.get();
}

// A record cut before its rows was left by a run killed before its first
// rename: it is dropped, not listed as unreadable for ever.
std::vector<History_entry> Run_history::Entries()
{
    std::vector<History_entry> entries;
    State_folder* folder = Folder();
    if (!folder)
        return entries;
    std::vector<std::string> ids = folder->Names(record_prefix);
    std::sort(ids.rbegin(), ids.rend());
    for (const std::string& id : ids) {
        bool in_progress = false;
        std::unique_ptr<State_file> file = folder->Open(id, State_folder::Locking::now);
        try {
            if (file && Is_cut_before_its_rows(*file)) {
                Recorded_run(std::move(file), id).Forget();
                continue;
            }
        } catch (const Io_error&) {
        }
        bool busy = false;
        if (!file) {
            in_progress = folder->Is_held(id);
            busy = !in_progress;
            file = folder->Open(id, State_folder::Locking::none);
        }
        if (!file) {
            // Still there, and held by a program that shares it with none.
            if (!folder->Names(id).empty()) {
                entries.emplace_back();
                entries.back().id = id;
                entries.back().busy = true;
            }
            continue;
        }
        entries.push_back(Entry_of(*file, id));
        // Each system's folders end in its own separator: a Windows run's
        // "C:\Photos\" here, or a Linux run's "/photos/" there.
        entries.back().of_other_system =
            entries.back().readable && !entries.back().folder_path.ends_with(native_path_style.separator);
        entries.back().in_progress = in_progress;
        entries.back().busy = busy;
        if (found_unreadable_.contains(id))
            entries.back().readable = false;
    }
    return entries;
}

bool Run_history::Has_runs()
{
    State_folder* folder = Folder();
    return folder && !folder->Names(record_prefix).empty();
}

void Run_history::Forget_all()
{
    State_folder* folder = Folder();
    if (!folder)
        return;
    for (const std::string& id : folder->Names(record_prefix))
        if (std::unique_ptr<State_file> file = folder->Open(id, State_folder::Locking::now))
            Recorded_run(std::move(file), id).Forget();
}

std::unique_ptr<Written_record> Run_history::Record_run(const Run_record& record, Run_window& window)
{
    State_folder* folder = Folder();
    if (!folder)
        return nullptr;
    std::unique_ptr<Recorded_run> recorded;
    try {
        for (int attempt = 0; attempt < 100 && !recorded; ++attempt) {
            const std::string id = New_record_id(attempt);
            if (std::unique_ptr<State_file> file = folder->Create(id))
                recorded = std::make_unique<Recorded_run>(std::move(file), id);
        }
        if (!recorded)
            return nullptr;
        Write_record(*recorded->file_, record, window);
    } catch (const Io_error&) {
        // A full disk, say: what was written of it goes, and the run goes
        // on with nothing but the window to take it back.
        if (recorded)
            recorded->Forget();
        return nullptr;
    }
    Drop_oldest_runs([&] { window.Renaming_progress(record); });
    return recorded;
}

// Each record is opened to learn whether a window still uses it, and a
// hundred of them, some large, take a moment to open and remove: the window
// answers after each.
void Run_history::Drop_oldest_runs(const std::function<void()>& waiting)
{
    State_folder* folder = Folder();
    std::vector<std::string> ids = folder->Names(record_prefix);
    std::sort(ids.rbegin(), ids.rend());
    std::uint64_t bytes = 0;
    std::size_t kept = 0;
    for (const std::string& id : ids) {
        std::unique_ptr<State_file> file = folder->Open(id, State_folder::Locking::now);
        if (!file) {
            ++kept;  // going on now, in this window or another
            continue;
        }
        try {
            bytes += file->Size();
            if (++kept > max_runs || (kept > 1 && bytes > max_bytes))
                file->Remove();
        } catch (const Io_error&) {
        }
        waiting();
    }
}

namespace {

// What a record keeps of each row beside its name.
struct Rows_kept {
    std::deque<std::uint32_t> fingerprints;
    std::vector<Name_facts> facts;
};

// The rows as the run listed them fill the window's list, which is left as
// it is until they are known to read back whole; rows the window shows
// already (its own last run, say) are checked, not listed again. The print
// of each row's file comes back, with what the rule's fields took of it.
Rows_kept Read_rows_into(Run_window& window, State_file& file, const Record_heading& heading, const std::string& check,
                         bool shown, const std::function<void()>& waiting)
{
    Rows_kept kept;
    if (heading.rows_have_facts)
        kept.facts.reserve(heading.entry.rows);
    const auto keep = [&](std::uint32_t fingerprint, const Name_facts& facts) {
        if (heading.version >= 2)
            kept.fingerprints.push_back(fingerprint);
        if (heading.rows_have_facts)
            kept.facts.push_back(facts);
    };
    if (shown) {
        Read_rows(
            file, heading, check,
            [&](std::string_view, std::uint32_t fingerprint, const Name_facts& facts) { keep(fingerprint, facts); },
            waiting);
        return kept;
    }
    const std::string directory = Folder_as_shown(heading.entry.folder_path);
    bool cleared = false;
    try {
        Read_rows(
            file, heading, check,
            [&](std::string_view name, std::uint32_t fingerprint, const Name_facts& facts) {
                if (!std::exchange(cleared, true))
                    window.Found_clear();
                window.Found_append(Join_path(directory, name, native_path_style));
                keep(fingerprint, facts);
            },
            waiting);
    } catch (const Unreadable_record_error&) {
        if (cleared) {
            window.Found_clear();
            window.Found_listing_done();
        }
        throw;
    }
    if (!cleared)
        window.Found_clear();
    window.Found_listing_done();
    return kept;
}

// The rule a record names; nothing where this build cannot make it (a
// pattern only a later library reads): such a record is not taken back.
std::optional<Rename_rule> Rule_of(const Record_heading& heading)
{
    try {
        return Rename_rule(heading.entry.search, heading.entry.replacement, heading.entry.options);
    } catch (const Rule_error&) {
        return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Recorded_run> Run_history::Take_up(const std::string& id, Run_window& window, Run_record& record)
{
    State_folder* folder = Folder();
    // A history window that lists the runs holds each record a moment, as
    // the undo it was asked for starts: that is waited for; a run going on
    // elsewhere holds it longer.
    std::unique_ptr<State_file> file = folder ? folder->Open(id, State_folder::Locking::briefly) : nullptr;
    if (!file && folder) {
        const std::vector<std::string> named = folder->Names(id);
        if (std::find(named.begin(), named.end(), id) == named.end())
            throw No_such_run_error(id);
    }
    if (!file && folder && !folder->Is_held(id))
        throw Record_busy_error();
    if (!file)
        throw Run_held_elsewhere_error();
    std::string check;
    std::optional<Record_heading> heading;
    std::optional<Record_states> states;
    try {
        heading = Heading_of(*file);
        states = heading ? States_of(*file, *heading, &check) : std::nullopt;
    } catch (const Io_error&) {
    }
    std::optional<Rename_rule> rule = states ? Rule_of(*heading) : std::nullopt;
    if (!rule || !heading->entry.folder_path.ends_with(native_path_style.separator)) {
        found_unreadable_.insert(id);
        throw Unreadable_record_error(heading ? heading->entry.folder_path : std::string());
    }
    const bool shown = record.record_id == id && window.Found_count() == heading->entry.rows;
    Rows_kept kept;
    try {
        kept = Read_rows_into(window, *file, *heading, check, shown, [&] { window.Renaming_progress(record); });
    } catch (const Unreadable_record_error&) {
        found_unreadable_.insert(id);
        throw Unreadable_record_error(heading->entry.folder_path);
    }

    record = Run_record{};
    record.folder_path = heading->entry.folder_path;
    record.folder = heading->identity;
    record.folder_born = heading->folder_born;
    record.time = heading->listed_at;
    record.rule = std::move(*rule);
    record.fingerprints = std::move(kept.fingerprints);
    if (heading->rows_have_facts)
        record.facts = std::make_shared<const std::vector<Name_facts>>(std::move(kept.facts));
    record.record_id = id;
    if (const std::optional<State_line>& last = states->last) {
        record.rows_done = last->rows_done;
        record.renamed_files = last->renamed_files;
        record.undo_failures = last->undo_failures;
        record.rows_maybe_done = last->rows_maybe_done;
    }
    if (!states->settled)
        record.rows_maybe_done = heading->entry.rows;
    auto recorded = std::make_unique<Recorded_run>(std::move(file), id);
    recorded->cut_line_at_end_ = !states->ends_a_line;
    return recorded;
}

}  // namespace quillot
