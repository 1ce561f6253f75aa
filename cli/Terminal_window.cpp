// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Terminal_window.h"

#include "cli/Terminal_output.h"
#include "rename_core/texts/ui_texts.h"

namespace {

// A run shorter than this says nothing of its progress.
constexpr auto long_run = std::chrono::seconds(1);

}  // namespace

Terminal_window::Terminal_window(const Cli_request& request, const std::atomic<bool>& stop, std::FILE* progress)
    : request_(request),
      stop_(stop),
      progress_(progress)
{}

// The record notes how far the run got each time this answers: at the
// window's rhythm (every 5 ms), not at every file.
bool Terminal_window::Renaming_progress(const quillot::Run_record& record)
{
    if (!pacing_.Renaming_events_due())
        return false;
    if (progress_ && pacing_.List_update_due() && std::chrono::steady_clock::now() - started_ > long_run) {
        Write_text(progress_, "\r" + quillot::ui_text::Count_text(record.rows_done) +
                                  std::string(quillot::ui_text::cli_progress) +
                                  quillot::ui_text::Count_text(found_.size()));
        std::fflush(progress_);
        progress_shown_ = true;
    }
    return true;
}

void Terminal_window::Show_message(std::string_view text, std::string_view)
{
    End_progress_line();
    messages_.emplace_back(text);
}

void Terminal_window::End_progress_line()
{
    if (progress_shown_) {
        Write_text(progress_, "\n");
        progress_shown_ = false;
    }
}
