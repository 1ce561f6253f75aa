// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/names/path_parts.h"
#include "rename_core/run/run_window.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillot::testing {

// A run window made of plain fields, which records what the run tells it and
// can act from inside the run each time events are processed or progress is
// shown.
class Recording_run_window : public Run_window {
public:
    std::string directory;
    std::string search;
    std::string replacement;
    Rule_options options;
    std::vector<std::string> found;
    bool listing_done = false;
    std::vector<std::size_t> failed_rows;
    std::vector<std::pair<std::string, std::string>> messages;  // text, caption
    int events_processed = 0;
    int progress_shown = 0;
    std::size_t last_rows_done = 0;
    bool stop = false;
    // What each turn of events answers: that the window handled some.
    bool events_handled = true;
    // What each progress answers: that the window answered the desktop.
    bool progress_answers = true;
    std::function<void(Recording_run_window&)> on_events;
    std::function<void(Recording_run_window&, const Run_record&)> on_progress;

    std::string Directory_text() override { return directory; }
    std::string Search_text() override { return search; }
    std::string Replacement_text() override { return replacement; }
    Rule_options Rule_options_chosen() override { return options; }

    void Found_clear() override
    {
        found.clear();
        listing_done = false;
    }
    void Found_append(std::string_view path) override { found.emplace_back(path); }
    void Found_listing_done() override { listing_done = true; }
    std::size_t Found_count() override { return found.size(); }
    std::string_view Found_name(std::size_t index) override { return Name_part(found.at(index), native_path_style); }
    void Found_reorder(const std::vector<std::uint32_t>& order) override
    {
        std::vector<std::string> reordered;
        for (const std::uint32_t row : order)
            reordered.push_back(found.at(row));
        found = std::move(reordered);
    }
    void Found_failed(std::size_t index) override { failed_rows.push_back(index); }

    bool Process_pending_events() override
    {
        ++events_processed;
        if (on_events)
            on_events(*this);
        return events_handled;
    }
    bool Renaming_progress(const Run_record& record) override
    {
        ++progress_shown;
        last_rows_done = record.rows_done;
        if (on_progress)
            on_progress(*this, record);
        return progress_answers;
    }
    bool Stop_requested() override { return stop; }

    void Show_message(std::string_view text, std::string_view caption) override
    {
        messages.emplace_back(text, caption);
    }
};

}  // namespace quillot::testing
