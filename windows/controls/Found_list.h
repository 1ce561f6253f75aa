#pragma once

#include "rename_core/preview/preview_worker.h"
#include "rename_core/run/run_record.h"
#include "rename_core/session/compact_path_list.h"
#include "rename_core/session/row_marks.h"
#include "rename_core/session/run_control.h"

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The found list: a list view that holds no row of its own (it asks for
// each row it paints), so that a million rows cost only their paths, kept
// once in a compact list. A renamed row shows a tick and, on hover, its new
// name; the failed row, and a row an undo could not give back, a cross.
// Marks are read from the run's record. Until a run fills it, it shows the
// preview: each path, an arrow and its new name, the row the run would stop
// at crossed, with its reason on hover, and the rows past it greyed.
class Found_list {
public:
    Found_list(HWND parent, int id, const RECT& bounds, const quillot::Run_record& record);
    Found_list(const Found_list&) = delete;
    Found_list& operator=(const Found_list&) = delete;
    ~Found_list();

    HWND hwnd() const { return list_; }

    // The preview's rows, until the list is cleared for a run.
    void Show_preview(std::shared_ptr<const quillot::Preview_shown> shown);
    bool Shows_preview() const { return preview_ != nullptr; }
    // The rows the last run or undo listed, as they were before the preview.
    void Show_run_rows();
    void Clear();
    void Append(std::string_view path);
    // Every appended row shows from now on.
    void Publish();
    // Shows the appended rows when the last batch is old enough.
    void Publish_if_due();
    std::size_t Count() const { return paths_.size(); }
    std::string_view Name(std::size_t row) const { return paths_.name_at(row); }
    std::string Path(std::size_t row) const { return paths_.at(row); }

    void Set_failed_row(std::optional<std::size_t> row) { failed_row_ = row; }
    // Selects the row and brings it into view.
    void Point_at(std::size_t row);
    void Scroll_to(std::size_t row);
    // The marks of the rows in view are painted anew.
    void Show_rows_done();

    quillot::Row_mark Mark_of(std::size_t row) const;
    std::string Tip_of(std::size_t row) const;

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
    quillot::Compact_path_list paths_;
    std::size_t shown_ = 0;
    quillot::Batch_pacing batches_;
    const quillot::Run_record& record_;
    std::optional<std::size_t> failed_row_;
    std::wstring row_text_;  // what the list is shown of the row it asked for last
    std::shared_ptr<const quillot::Preview_shown> preview_;
    // The selected row and the first row in view of the last whole preview.
    quillot::Place_in_preview place_wanted_;
};
