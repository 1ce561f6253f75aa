// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillot {

// The fields a run reads: the folder, the two texts and the options. Texts
// are bytes.
class Rule_fields {
public:
    virtual ~Rule_fields() = default;

    virtual std::string Directory_text() = 0;
    virtual std::string Search_text() = 0;
    virtual std::string Replacement_text() = 0;
    // How the search text is read and the new name made: the options
    // ticked and the case and part chosen.
    virtual Rule_options Rule_options_chosen() = 0;
};

// The found list as a run fills it: a name read from it must be the exact
// bytes appended.
class Found_rows {
public:
    virtual ~Found_rows() = default;

    virtual void Found_clear() = 0;
    virtual void Found_append(std::string_view path) = 0;
    virtual std::size_t Found_count() = 0;
    // The name part of row index, a view valid until the list changes.
    virtual std::string_view Found_name(std::size_t index) = 0;
    // The rows in the order the run renames them: order[i] is the row that
    // comes i-th.
    virtual void Found_reorder(const std::vector<std::uint32_t>& order) = 0;
};

// What the rename run needs of the main window, and nothing more.
class Run_window : public Rule_fields, public Found_rows {
public:
    // The listing is over: every appended row must show now.
    virtual void Found_listing_done() = 0;
    // The rename of row index failed: the window points the user at it.
    virtual void Found_failed(std::size_t index) = 0;

    // While listing: lets the event loop dispatch what is pending, then
    // returns whether it did. Only then can a field have been edited.
    virtual bool Process_pending_events() = 0;
    // While renaming, before each file: the window may repaint and answer
    // the desktop, showing how far the record has got, but dispatches no
    // input, so nothing the run reads can change under it. Returns whether
    // it answered this time.
    virtual bool Renaming_progress(const Run_record& record) = 0;
    // True once the user has asked the run to stop (closed the window, or
    // pressed Escape): the run stops before it touches another file.
    virtual bool Stop_requested() = 0;

    // A modal box with a single OK button; returns when the user closes it.
    virtual void Show_message(std::string_view text, std::string_view caption) = 0;
};

}  // namespace quillot
