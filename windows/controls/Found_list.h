// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/preview/preview_worker.h"
#include "rename_core/session/found_list_rows.h"

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The found list: a list view that holds no row of its own (it asks for
// each row it paints), so that a million rows cost only their paths, which
// the window session keeps. A renamed row shows a tick and, on hover, its
// new name; the failed row, and a row an undo could not give back, a cross.
// Until a run fills it, it shows the preview: each path, an arrow and its
// new name, the row the run would stop at crossed, with its reason on
// hover, and the rows past it greyed.
class Found_list {
public:
    Found_list(HWND parent, int id, const RECT& bounds, const quillot::Found_list_rows& rows);
    Found_list(const Found_list&) = delete;
    Found_list& operator=(const Found_list&) = delete;
    ~Found_list();

    HWND hwnd() const { return list_; }

    // The preview's rows, until the list shows the session's.
    void Show_preview(std::shared_ptr<const quillot::Preview_shown> shown);
    // The session's rows, as many as it shows: more than before, or none.
    void Show_run_rows();
    void Show_rows(std::size_t count);

    // Selects the row and brings it into view.
    void Point_at(std::size_t row);
    void Scroll_to(std::size_t row);
    // The marks of the rows in view are painted anew.
    void Show_rows_done();

    // The list's notifications to its parent; true when handled.
    bool On_notify(const NMHDR& header, LRESULT& result);
    // A row of the preview the run would not reach: drawn greyed.
    bool Is_not_reached(std::size_t row) const;
    // The monitor's dots per inch changed: marks drawn at the new size.
    void Set_dpi(UINT dpi);

private:
    LRESULT On_custom_draw(NMLVCUSTOMDRAW& draw) const;
    void Fill_row(NMLVDISPINFOW& info);
    void Fill_preview_row(NMLVDISPINFOW& info);
    std::string Preview_tip_of(std::size_t row) const;
    quillot::Place_in_preview Place_in_view() const;
    void Put_back(const quillot::Place_in_preview& place);

    HWND list_;
    HIMAGELIST marks_ = nullptr;
    const quillot::Found_list_rows& rows_;
    // The session's rows the list view was told of.
    std::size_t count_ = 0;
    std::wstring row_text_;  // what the list is shown of the row it asked for last
    std::shared_ptr<const quillot::Preview_shown> preview_;
    // The selected row and the first row in view of the last whole preview.
    quillot::Place_in_preview place_wanted_;
};
