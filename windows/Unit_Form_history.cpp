// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit_Form_history.h"

#include "rename_core/history/history_texts.h"
#include "rename_core/history/run_history.h"
#include "rename_core/names/wide_text.h"
#include "rename_core/texts/ui_texts.h"
#include "windows/controls/Accessible_name.h"
#include "windows/controls/Error_report.h"
#include "windows/controls/Form_window.h"
#include "windows/controls/Layout.h"
#include "windows/resource.h"

#include <commctrl.h>

namespace {

constexpr wchar_t window_class[] = L"TForm_history";
// Folder_watch posts this to the window when the history changes; the main window uses WM_APP + 1
// for another thing, but on another window.
constexpr UINT history_changed_message = WM_APP + 1;
constexpr UINT_PTR history_timer = 1;
constexpr DWORD window_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

std::wstring Wide(std::string_view text)
{
    return quillot::Wide_string_of(text);
}

}  // namespace

TForm_history::TForm_history(quillot::Run_history& history, std::function<void(const std::string& id)> undo_run)
    : history_(history),
      undo_run_(std::move(undo_run))
{
    Register_form_class(window_class, Window_procedure);
    window_ = CreateWindowExW(window_ex_style, window_class, Wide(quillot::ui_text::history_window_caption).c_str(),
                              window_style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    Create_controls();
    Lay_out(Dpi_of(window_));
    // Show_runs needs the list and its columns, so it comes after Create_controls.
    Show_runs();
    // Runs of other windows and of the terminal start, end and are taken
    // back while this window is open: it shows them as they change.
    history_watch_ = std::make_unique<Folder_watch>(
        window_, history_changed_message,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    // The path the history is shown from is watched for files named, resized or written.
    history_watch_->Watch(Wide(history_.Shown_path()));
}

TForm_history::~TForm_history()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
}

void TForm_history::Create_controls()
{
    namespace text = quillot::ui_text;
    ListView_runs =
        Make_child(window_, WC_LISTVIEWW, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                   IDC_HISTORY_RUNS);
    // Full-row select lets a click anywhere on a row select it, not just its first column.
    ListView_SetExtendedListViewStyle(ListView_runs, LVS_EX_FULLROWSELECT);
    int column_index = 0;
    for (const std::string_view column : text::history_columns) {
        std::wstring caption = Wide(column);
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_WIDTH;
        header.pszText = caption.data();
        // A first width only: Show_runs sizes each column to its contents and header.
        header.cx = 100;
        SendMessageW(ListView_runs, LVM_INSERTCOLUMNW, column_index++, reinterpret_cast<LPARAM>(&header));
    }
    Set_accessible_name(ListView_runs, text::history_list_name);
    Button_undo_run =
        Make_child(window_, WC_BUTTONW, text::undo_this_run, WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_HISTORY_UNDO_RUN);
    Button_clear_history =
        Make_child(window_, WC_BUTTONW, text::clear_history, WS_TABSTOP | BS_PUSHBUTTON, IDC_HISTORY_CLEAR);
    Button_close = Make_child(window_, WC_BUTTONW, text::close_window, WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
}

void TForm_history::Lay_out(UINT dpi)
{
    namespace layout = history_layout;
    const SIZE size = Window_size_for_client(layout::client_size, window_style, window_ex_style, dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font_ = std::make_unique<Font>(layout::font_height, dpi);
    for (const HWND control : {ListView_runs, Button_undo_run, Button_clear_history, Button_close})
        Set_font(control, *font_);
    Place(ListView_runs, layout::list_view_runs, dpi);
    Place(Button_undo_run, layout::button_undo_run, dpi);
    Place(Button_clear_history, layout::button_clear_history, dpi);
    Place(Button_close, layout::button_close, dpi);
}

// Rows are matched across a reload by run id, not index: with the newest run first, a run selected
// at row 0 is at row 1 once another run arrives, and Row_of_run finds it there.
void TForm_history::Show_runs()
{
    const std::optional<std::size_t> selected = Selected_row();
    const std::string selected_id = selected ? rows_[*selected].id : std::string();
    SendMessageW(ListView_runs, LVM_DELETEALLITEMS, 0, 0);
    // rows_ is replaced only after the old selection's id is copied out, as Selected_row indexes
    // it.
    rows_ = quillot::History_rows(history_);
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const std::vector<std::string>& texts = rows_[index].texts;
        const int row = static_cast<int>(index);
        for (std::size_t column = 0; column < texts.size(); ++column) {
            std::wstring text = Wide(texts[column]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            // Column 0 inserts the row, with wParam 0 as LVM_INSERTITEMW takes the index from
            // iItem; later columns set text on that row with LVM_SETITEMTEXTW, whose wParam is the
            // row.
            SendMessageW(ListView_runs, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, column == 0 ? 0 : row,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    // LVSCW_AUTOSIZE_USEHEADER fits each column to its header and texts; the last one takes the
    // rest of the list's width.
    for (int column = 0; column < static_cast<int>(std::size(quillot::ui_text::history_columns)); ++column)
        SendMessageW(ListView_runs, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE_USEHEADER);
    if (!rows_.empty()) {
        // The remembered run's row, as Row_of_run finds it in the new rows; it is both selected
        // and focused so the keyboard starts there.
        const int row = static_cast<int>(quillot::Row_of_run(rows_, selected_id));
        ListView_SetItemState(ListView_runs, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(ListView_runs, row, FALSE);
    }
    Update_buttons();
}

std::optional<std::size_t> TForm_history::Selected_row() const
{
    // Searching from -1 returns the first selected row, or -1 when none is.
    const int row =
        static_cast<int>(SendMessageW(ListView_runs, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // A row past rows_ counts as no selection, so callers can index rows_ with the result.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

void TForm_history::Update_buttons()
{
    const std::optional<std::size_t> row = Selected_row();
    // Undo needs a selected run that can still be taken back; clearing needs any run at all.
    EnableWindow(Button_undo_run, row && rows_[*row].can_take_back);
    EnableWindow(Button_clear_history, !rows_.empty());
}

void TForm_history::Button_undo_runClick(HWND)
{
    const std::optional<std::size_t> row = Selected_row();
    // Checked again, as Return and a double click reach here without the button, even when it is
    // disabled.
    if (!row || !rows_[*row].can_take_back)
        return;
    undo_run_(rows_[*row].id);
    // The selection stays on the run just taken back.
    Show_runs();
    // The button may be disabled now: the list keeps the keyboard.
    SetFocus(ListView_runs);
}

void TForm_history::Button_clear_historyClick(HWND)
{
    namespace text = quillot::ui_text;
    // MB_DEFBUTTON2 makes No the default, so Return alone does not forget the history.
    if (MessageBoxW(window_, Wide(text::clear_history_question).c_str(), Wide(text::history_window_caption).c_str(),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Show_runs after it reads the history again, empty or not, and disables the buttons.
    history_.Forget_all();
    Show_runs();
}

void TForm_history::Show_modal(HWND owner)
{
    RECT owner_bounds;
    GetWindowRect(owner, &owner_bounds);
    // 40 pixels down and right of the owner's top-left corner, unscaled; the size stays as Lay_out
    // set it.
    SetWindowPos(window_, nullptr, owner_bounds.left + 40, owner_bounds.top + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The run list is passed to Show_modal_window alongside showing_, which WM_CLOSE and IDCANCEL
    // clear.
    Show_modal_window(window_, owner, ListView_runs, showing_);
}

LRESULT CALLBACK TForm_history::Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    TForm_history* form = Form_of<TForm_history>(window, message, l);
    if (form && message == WM_NCCREATE)
        form->window_ = window;
    // Handle_message waits for Button_close, the last control Create_controls makes; messages
    // before then, creation's included, go to DefWindowProcW.
    if (!form || !form->Button_close)
        return DefWindowProcW(window, message, w, l);
    return form->Handle_message(message, w, l);
}

LRESULT TForm_history::Handle_message(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    // Closing only clears showing_: the window lives until the form is destroyed.
    case WM_CLOSE: showing_ = false; return 0;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        // Return, which the dialog manager sends as IDOK, takes the selected
        // run back, as the default button says.
        case IDOK:
        case IDC_HISTORY_UNDO_RUN: Report_errors([this] { Button_undo_runClick(Button_undo_run); }); break;
        case IDC_HISTORY_CLEAR: Report_errors([this] { Button_clear_historyClick(Button_clear_history); }); break;
        // The Close button was made with IDCANCEL as its id, so it ends the showing as the close
        // box does.
        case IDCANCEL: showing_ = false; break;
        default: break;
        }
        return 0;
    case WM_NOTIFY: {
        // l points at the NMHDR that begins every notification.
        const NMHDR& notice = *reinterpret_cast<const NMHDR*>(l);
        if (notice.hwndFrom == ListView_runs && notice.code == LVN_ITEMCHANGED)
            Update_buttons();
        // A double click on a row, or Return on it, takes its run back.
        if (notice.hwndFrom == ListView_runs && notice.code == LVN_ITEMACTIVATE)
            Report_errors([this] { Button_undo_runClick(ListView_runs); });
        return 0;
    }
    case WM_DPICHANGED: Lay_out(HIWORD(w)); return 0;
    // Another window's run writes its record often: the rows are read again
    // once its writing pauses for a fifth of a second.
    case history_changed_message: SetTimer(window_, history_timer, 200, nullptr); return 0;
    // history_changed_message restarts the same timer, so a burst of writes gives one reload 200
    // ms after the last; KillTimer stops it repeating.
    case WM_TIMER:
        if (w == history_timer) {
            KillTimer(window_, history_timer);
            // Errors from reading the history go through Report_errors instead of out of the
            // window procedure.
            Report_errors([this] { Show_runs(); });
        }
        return 0;
    default: return DefWindowProcW(window_, message, w, l);
    }
}
