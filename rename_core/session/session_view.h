// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/run/run_window.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillot {

struct Preview_shown;

// What the window session asks of a main window's controls, whatever
// library draws them. Each is called on the window's thread but Post, which
// any thread may call.
// The fields come first: the folder, the two texts, the options.
class Session_view : public Rule_fields {
public:
    // The found list shows the session's first count rows: more than
    // before, or none (the list was emptied).
    virtual void Rows_shown(std::size_t count) = 0;
    // The marks and tips of rows [first, end) changed.
    virtual void Marks_changed(std::size_t first, std::size_t end) = 0;
    // The row is brought into view; also selected when select is true.
    virtual void Point_at_row(std::size_t row, bool select) = 0;
    // The newest preview, for the line under the options; in_list: the list
    // shows it too.
    virtual void Show_preview(std::shared_ptr<const Preview_shown> shown, bool in_list) = 0;
    // The list shows the session's rows instead of the preview.
    virtual void Show_run_rows() = 0;

    // A run or an undo starts (busy) or has ended: its buttons, cursor and
    // the folder tree's following rest meanwhile; focus comes back after.
    virtual void Busy(bool busy) = 0;
    // Whether Ctrl+Z and the list's menu have a run to take back.
    virtual void Undo_available(bool available) = 0;
    // The run renames in this folder from now on.
    virtual void Renaming_in(const std::string& /*folder_path*/) {}
    // A box with one button, unless the window is going away.
    virtual void Show_box(std::string_view text, std::string_view caption) = 0;

    // The folder watched on disk for the preview, or none (empty): each
    // change there comes back as Window_session::Folder_changed.
    virtual void Watch_folder(const std::string& directory) = 0;
    // Window_session::Changes_gathered once, after delay; a new call
    // replaces the one still waiting.
    virtual void Call_after(std::chrono::milliseconds delay) = 0;
    // task, soon, on the window's thread; an exception it raises is
    // reported as the window reports a handler's.
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace quillot
