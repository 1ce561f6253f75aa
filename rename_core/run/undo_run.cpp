// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/run/undo_run.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/run/crash_repairs_report.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace quillot {

namespace {

// One undo: rows an earlier undo skipped first (they come after rows_done),
// then rows_done down to 0, each given its old name back where that replaces
// nothing. A file that cannot be given back is skipped and kept in the
// record with its reason; the undo goes on with the others.
class Undo_pass {
public:
    Undo_pass(Run_window& window, Open_folder& folder, Run_record& record)
        : window_(window),
          folder_(folder),
          record_(record)
    {}

    // False when the user asked to stop. Each row is marked as it comes
    // back, and the rows that came back leave the list in one pass at the
    // end, as a list of a million rows (a stick pulled out during an undo)
    // cannot be shortened a row at a time.
    bool Retry_skipped_rows()
    {
        bool finished = true;
        for (Undo_failure& failure : record_.undo_failures) {
            if (Stop_requested()) {
                finished = false;
                break;
            }
            if (const std::optional<int> code = Give_back(failure.row, Counted::yes))
                failure.code = *code;
            else
                failure.given_back = true;
        }
        std::erase_if(record_.undo_failures, [](const Undo_failure& failure) { return failure.given_back; });
        return finished;
    }

    // Rows a run that never ended may have renamed past its record: those
    // found renamed are given back, and none of them was counted. One that
    // is the run's own by its print and cannot be given back joins the
    // failures; a stop leaves the rows not yet looked at for the next undo.
    bool Give_back_rows_maybe_done()
    {
        while (record_.rows_maybe_done > record_.rows_done) {
            if (Stop_requested())
                return false;
            const std::size_t row = record_.rows_maybe_done - 1;
            if (const std::optional<int> code = Give_back(row, Counted::no); code && Is_runs_own_file(row)) {
                record_.undo_failures.push_back({row, *code});
                ++record_.renamed_files;
            }
            record_.rows_maybe_done = row;
        }
        record_.rows_maybe_done = 0;
        return true;
    }

    bool Give_back_rows_done()
    {
        while (record_.rows_done > 0) {
            if (Stop_requested())
                return false;
            const std::size_t row = record_.rows_done - 1;
            // Below every row skipped so far: the order stays descending.
            if (const std::optional<int> code = Give_back(row, Counted::yes))
                record_.undo_failures.push_back({row, *code});
            record_.rows_done = row;
        }
        return true;
    }

    std::size_t Given_back() const { return given_back_; }

private:
    // Whether the record counts the row's file among those to take back.
    enum class Counted { no, yes };

    bool Stop_requested()
    {
        window_.Renaming_progress(record_);
        return window_.Stop_requested();
    }

    // The file under the row's new name shows the print the run found it
    // with; without a print (an older record), nothing tells.
    bool Is_runs_own_file(std::size_t row) const
    {
        const std::uint32_t print = Fingerprint_at(record_, row);
        const std::optional<std::string> new_name = Recorded_new_name(row, window_.Found_name(row), record_);
        const std::optional<File_identity> identity = new_name ? folder_.Identity_of(*new_name) : std::nullopt;
        return print != 0 && identity && Is_listed_file(record_, row, *identity);
    }

    // The code of the failure when the file could not be given back. Only
    // a file that still is the one the run renamed is given back: another
    // made or moved in under the new name since stays as it is.
    std::optional<int> Give_back(std::size_t row, Counted counted)
    {
        const std::string_view name = window_.Found_name(row);
        const std::optional<std::string> new_name = Recorded_new_name(row, name, record_);
        if (!new_name || *new_name == name)
            return std::nullopt;
        if (Fingerprint_at(record_, row) != 0) {
            // Nothing under the new name: no rename to try, which on the rows
            // a killed run never reached is most of the undo.
            const std::optional<File_identity> identity = folder_.Identity_of(*new_name);
            if (!identity)
                return Given_back_before(name, counted, io_code::file_not_found);
            if (!Is_listed_file(record_, row, *identity))
                return io_code::not_the_renamed_file;
        }
        try {
            folder_.Rename(*new_name, name);
        } catch (const Io_error& error) {
            if (folder_.Holds(*new_name))
                return error.code();
            return Given_back_before(name, counted, error.code());
        }
        if (counted == Counted::yes)
            Count_one_less_renamed();
        ++given_back_;
        return std::nullopt;
    }

    // No longer under its new name: under its old one, an undo killed after
    // it, or the user, gave it back; else code tells why it cannot be.
    std::optional<int> Given_back_before(std::string_view name, Counted counted, int code)
    {
        if (!folder_.Holds(name))
            return code;
        if (counted == Counted::yes)
            Count_one_less_renamed();
        return std::nullopt;
    }

    // A killed run's record may count fewer files than it renamed.
    void Count_one_less_renamed()
    {
        if (record_.renamed_files > 0)
            --record_.renamed_files;
    }

    Run_window& window_;
    Open_folder& folder_;
    Run_record& record_;
    std::size_t given_back_ = 0;
};

// Whether the file the run gave row's new name to is there under it: by its
// print where the record keeps one, else by its name.
bool Holds_renamed_file(const Open_folder& folder, const Run_record& record, std::size_t row, std::string_view name)
{
    const std::optional<std::string> new_name = Recorded_new_name(row, name, record);
    if (Fingerprint_at(record, row) == 0)
        return folder.Holds(*new_name);
    const std::optional<File_identity> identity = folder.Identity_of(*new_name);
    return identity && Is_listed_file(record, row, *identity);
}

// The folder of the recorded run, told by its identity; where the file
// system makes its numbers up, by what it holds: more than half of a sample
// of the files the run reached are there under their new names. A run that
// never ended reached its recorded progress and, past it, some rows it did
// not say: the sample counts those only up to the last one found renamed,
// as a run killed early reached few of its rows. A folder moved in, or
// another made at the path, holds none of them.
bool Is_recorded_folder(const Open_folder& folder, Run_window& window, const Run_record& record)
{
    // A folder removed and made again at its path may get its number back,
    // never its birth time.
    const std::uint64_t born = folder.Birth_time();
    if (record.folder_born != 0 && born != 0 && born != record.folder_born)
        return false;
    if (folder.Identity() == record.folder)
        return true;
    if (folder.Has_stable_identity())
        return false;
    constexpr std::size_t sample_size = 64;
    struct Sampled {
        std::size_t row;
        bool surely_reached;
        bool present = false;
    };
    std::vector<Sampled> sample;
    const std::size_t rows_maybe_done = std::max(record.rows_done, record.rows_maybe_done);
    const std::size_t stride = std::max<std::size_t>(1, rows_maybe_done / sample_size);
    for (std::size_t row = 0; row < rows_maybe_done; row += stride)
        sample.push_back({row, row < record.rows_done});
    for (std::size_t index = 0; index < record.undo_failures.size() && index < sample_size; ++index)
        sample.push_back({record.undo_failures[index].row, true});
    std::size_t reached_end = 0;
    std::erase_if(sample, [&](Sampled& sampled) {
        const std::string_view name = window.Found_name(sampled.row);
        if (!Changes_name(sampled.row, name, record))
            return true;
        sampled.present = Holds_renamed_file(folder, record, sampled.row, name);
        if (sampled.present)
            reached_end = std::max(reached_end, sampled.row + 1);
        return false;
    });
    std::size_t expected = 0;
    std::size_t present = 0;
    for (const Sampled& sampled : sample) {
        expected += sampled.surely_reached || sampled.row < reached_end;
        present += sampled.present;
    }
    return present * 2 > expected;
}

void Show_undo_count(Run_window& window, std::size_t given_back, std::size_t not_given_back, const Open_folder& folder)
{
    std::string text = std::string(ui_text::undo_message_text) + ui_text::Count_text(given_back);
    if (not_given_back == 1)
        text += "\n" + std::string(ui_text::one_not_given_back);
    else if (not_given_back > 1)
        text += "\n" + ui_text::Count_text(not_given_back) + std::string(ui_text::many_not_given_back);
    window.Show_message(text + Crash_repairs_text(&folder), ui_text::count_message_caption);
}

}  // namespace

Folder_changed_error::Folder_changed_error(std::string_view folder_path)
    : std::runtime_error(std::string(ui_text::folder_changed) + "\n" + Folder_as_shown(folder_path))
{}

bool Undo_run(Run_window& window, File_system& file_system, Run_record& record)
{
    // Opened anew by its full path, and only if it is still the same folder:
    // holding it open between runs would keep its disk from being unmounted.
    const std::unique_ptr<Open_folder> folder = file_system.Open_folder_at(record.folder_path);
    if (!folder || !Is_recorded_folder(*folder, window, record)) {
        Tell_crash_repairs(window, folder.get());
        throw Folder_changed_error(record.folder_path);
    }
    Undo_pass pass(window, *folder, record);
    const bool finished = pass.Retry_skipped_rows() && pass.Give_back_rows_maybe_done() && pass.Give_back_rows_done();
    record.renamed_files = std::max(record.renamed_files, record.undo_failures.size());
    record.given_back = pass.Given_back();
    window.Renaming_progress(record);
    Show_undo_count(window, pass.Given_back(), record.undo_failures.size(), *folder);
    return finished;
}

}  // namespace quillot
