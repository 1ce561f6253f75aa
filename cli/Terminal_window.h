// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Cli_request.h"
#include "rename_core/run/run_window.h"
#include "rename_core/session/compact_path_list.h"
#include "rename_core/session/run_control.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The run window of a terminal: the fields are the command line's, the
// found list is kept in memory at its names' bytes and a few more, nothing
// is dispatched, and a stop comes from Ctrl+C (or the end of the session).
class Terminal_window : public quillot::Run_window {
public:
    Terminal_window(const Cli_request& request, const std::atomic<bool>& stop, std::FILE* progress);

    std::string Directory_text() override { return request_.folder; }
    std::string Search_text() override { return request_.search; }
    std::string Replacement_text() override { return request_.replacement; }
    quillot::Rule_options Rule_options_chosen() override { return request_.options; }

    void Found_clear() override { found_.clear(); }
    void Found_append(std::string_view path) override { found_.append(path); }
    std::size_t Found_count() override { return found_.size(); }
    std::string_view Found_name(std::size_t index) override { return found_.name_at(index); }
    void Found_reorder(const std::vector<std::uint32_t>& order) override { found_.reorder(order); }
    void Found_listing_done() override {}
    void Found_failed(std::size_t index) override { failed_row_ = index; }

    bool Process_pending_events() override { return false; }
    bool Renaming_progress(const quillot::Run_record& record) override;
    bool Stop_requested() override { return stop_.load(); }
    void Show_message(std::string_view text, std::string_view caption) override;
    // Ends the progress line on the terminal, so that what follows starts a
    // line of its own.
    void End_progress_line();

    const std::optional<std::size_t>& Failed_row() const { return failed_row_; }
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    const Cli_request& request_;
    const std::atomic<bool>& stop_;
    quillot::Compact_path_list found_;
    std::optional<std::size_t> failed_row_;
    std::vector<std::string> messages_;
    // A line on a terminal's stderr, and only once a run has lasted.
    std::FILE* progress_;
    quillot::Event_pacing pacing_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool progress_shown_ = false;
};
