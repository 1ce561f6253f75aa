// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/history_texts.h"

#include "rename_core/names/path_parts.h"
#include "rename_core/texts/ui_texts.h"

#include <ctime>

namespace quillot {

namespace {

// The two texts quoted and joined by an arrow, with the options' words in brackets only when there
// are any.
std::string Rule_as_shown(const History_entry& entry)
{
    std::string text = ui_text::Quoted(entry.search) + " → " + ui_text::Quoted(entry.replacement);
    const std::string said = Words_of(entry.options, Option_words_said(), ", ");
    return said.empty() ? text : text + " (" + said + ")";
}

}  // namespace

std::vector<std::string> History_row_texts(const History_entry& entry)
{
    // A busy or unreadable record shows its id where the date would be, leaves the folder and rule
    // columns blank, and shows why it cannot be taken back.
    if (entry.busy)
        return {entry.id, std::string(ui_text::opened_by_another_program), "", "",
                std::string(ui_text::cannot_be_taken_back_now)};
    if (!entry.readable)
        return {entry.id, std::string(ui_text::unreadable), "", "", std::string(ui_text::cannot_be_taken_back)};
    // Stays empty when localtime fails, so the date column is then blank.
    char date[32] = "";
    const std::time_t time = static_cast<std::time_t>(entry.time);
    if (const std::tm* local = std::localtime(&time))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", local);
    std::string files = ui_text::Count_text(entry.renamed_files);
    // A run still going reads as going on even when it has not ended; only a run that is neither
    // going on nor ended is marked cut short.
    if (entry.in_progress)
        files += ui_text::going_on;
    else if (!entry.ended)
        files += ui_text::or_more_cut_short;
    return {date, Folder_as_shown(entry.folder_path), Rule_as_shown(entry), files,
            entry.of_other_system ? std::string(ui_text::of_other_system)
                                  : std::string(ui_text::taken_back_words[static_cast<int>(entry.taken_back)])};
}

std::vector<History_row> History_rows(Run_history& history)
{
    std::vector<History_row> rows;
    for (const History_entry& entry : history.Entries())
        rows.push_back({entry.id, History_row_texts(entry), entry.Can_take_back()});
    return rows;
}

std::size_t Row_of_run(const std::vector<History_row>& rows, std::string_view id)
{
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].id == id)
            return row;
    // An id found in no row, or an empty list, gives 0.
    return 0;
}

}  // namespace quillot
