// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit_quillot.h"

#include "rename_core/names/wide_text.h"
#include "rename_core/native_file_system.h"
#include "rename_core/session/window_place.h"
#include "rename_core/system/start_folder.h"
#include "rename_core/texts/ui_texts.h"
#include "windows/Unit_Form_about_help_me.h"
#include "windows/Unit_Form_history.h"
#include "windows/controls/Accessible_name.h"
#include "windows/controls/Error_report.h"
#include "windows/controls/Form_window.h"
#include "windows/controls/Label_colours.h"
#include "windows/controls/Layout.h"
#include "windows/controls/Modal_box.h"
#include "windows/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <shellapi.h>
#include <windowsx.h>

TForm1* Form1 = nullptr;

namespace {

constexpr wchar_t window_class[] = L"TForm1";
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
// The session posted a task; the watched folder changed.
constexpr UINT task_posted_message = WM_APP + 1;
constexpr UINT folder_changed_message = WM_APP + 2;
constexpr UINT history_changed_message = WM_APP + 3;
constexpr UINT_PTR folder_changes_timer = 1;

std::wstring Wide(std::string_view text)
{
    return quillot::Wide_string_of(text);
}

HWND Make_edit(HWND parent, int id)
{
    const HWND edit = Make_child(parent, WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, id, WS_EX_CLIENTEDGE);
    // No limit of its own: a path or a text of any length goes in whole.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    return edit;
}

// A drop-down list of choices, the first chosen; the arrows and the first
// letters choose, as in every such list.
template <std::size_t count>
HWND Make_list(HWND parent, const quillot::ui_text::Text (&choices)[count], int id)
{
    const HWND list = Make_child(parent, WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, id);
    for (const std::string_view choice : choices)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(quillot::Wide_string_of(choice).c_str()));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    return list;
}

std::string Text_of(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return quillot::Bytes_of_wide(std::wstring_view(text));
}

bool Is_user_input(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The folder a drop from Explorer names, read as the same path given at
// start: the folder itself, or a file's folder.
std::optional<std::string> Dropped_folder(HDROP drop)
{
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), length + 1));
    return quillot::Start_folder_of(quillot::Bytes_of_wide(std::wstring_view(path)));
}

}  // namespace

TForm1::TForm1(std::unique_ptr<quillot::File_system> file_system)
    : session_(*this, file_system ? std::move(file_system) : std::make_unique<quillot::Native_file_system>(),
               std::make_unique<quillot::Native_file_system>())
{
    Register_form_class(window_class, Window_procedure);
    window_ = CreateWindowExW(window_ex_style, window_class, Wide(quillot::ui_text::main_window_caption).c_str(),
                              window_style, main_layout::window_position.left, main_layout::window_position.top, 0, 0,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    Set_main_window(window_);
    Create_controls();
    Lay_out(Dpi_of(window_));
    Fit_in_work_area();
    Order_for_keyboard();
    Name_for_assistive_technology();
    Create_preview();
}

TForm1::~TForm1()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
    if (help_glyph_)
        DestroyIcon(help_glyph_);
}

void TForm1::Create_controls()
{
    namespace text = quillot::ui_text;
    Label_file_search = Make_child(window_, WC_STATICW, text::search_label, SS_LEFT, IDC_LABEL_FILE_SEARCH);
    Label_directory = Make_child(window_, WC_STATICW, text::directory_label, SS_LEFT, IDC_LABEL_DIRECTORY);
    Label1 = Make_child(window_, WC_STATICW, text::replace_label, SS_LEFT, IDC_LABEL1);
    // The help glyph, drawn by the window; out of the keyboard's way, as F1
    // does the same.
    SpeedButton2 = Make_child(window_, WC_BUTTONW, text::help_command, BS_OWNERDRAW, IDC_SPEEDBUTTON2);
    Label11 = Make_child(window_, WC_STATICW, text::credit_line, SS_LEFT, IDC_LABEL11);
    Edit_file_search = Make_edit(window_, IDC_EDIT_FILE_SEARCH);
    ListBox_file_found = std::make_unique<Found_list>(window_, IDC_LISTBOX_FILE_FOUND, RECT{}, session_.Rows());
    Edit_find_path = Make_edit(window_, IDC_EDIT_FIND_PATH);
    DirectoryOutline1 = std::make_unique<TDirectoryOutline>(window_, IDC_DIRECTORYOUTLINE1, RECT{}, [this] {
        Report_errors([this] { DirectoryOutline1Change(DirectoryOutline1->hwnd()); });
    });
    Button_run = Make_child(window_, WC_BUTTONW, text::run_button, WS_TABSTOP | BS_PUSHBUTTON, IDC_BUTTON_RUN);
    Edit_file_replace = Make_edit(window_, IDC_EDIT_FILE_REPLACE);
    constexpr DWORD check_box = WS_TABSTOP | BS_AUTOCHECKBOX;
    CheckBox_every_occurrence =
        Make_child(window_, WC_BUTTONW, text::every_occurrence_option, check_box, IDC_CHECKBOX_EVERY_OCCURRENCE);
    CheckBox_ignore_case =
        Make_child(window_, WC_BUTTONW, text::ignore_case_option, check_box, IDC_CHECKBOX_IGNORE_CASE);
    CheckBox_regular_expression =
        Make_child(window_, WC_BUTTONW, text::regular_expression_option, check_box, IDC_CHECKBOX_REGULAR_EXPRESSION);
    CheckBox_fields = Make_child(window_, WC_BUTTONW, text::fields_option, check_box, IDC_CHECKBOX_FIELDS);
    Label_case = Make_child(window_, WC_STATICW, text::case_label, SS_LEFT, IDC_LABEL_CASE);
    ComboBox_case = Make_list(window_, text::case_choices, IDC_COMBOBOX_CASE);
    Label_part = Make_child(window_, WC_STATICW, text::part_label, SS_LEFT, IDC_LABEL_PART);
    ComboBox_part = Make_list(window_, text::part_choices, IDC_COMBOBOX_PART);
    Label_counter_order = Make_child(window_, WC_STATICW, text::counter_order_label, SS_LEFT, IDC_LABEL_COUNTER_ORDER);
    ComboBox_counter_order = Make_list(window_, text::counter_order_choices, IDC_COMBOBOX_COUNTER_ORDER);
    Label_preview = Make_child(window_, WC_STATICW, "", SS_LEFT | SS_NOPREFIX, IDC_LABEL_PREVIEW);
}

// The preview starts with the window, on its empty fields, and shows in the
// found list until a run or an undo fills the list. What the session's
// threads hand over comes through a message, on the window's own thread.
void TForm1::Create_preview()
{
    folder_watch_ = std::make_unique<Folder_watch>(window_, folder_changed_message);
    // What an earlier start of the program left to take back: the names of
    // the history's records alone are read now, not the records.
    session_.Start();
    // Another window's run, or the terminal's, enables Ctrl+Z here too.
    history_watch_ = std::make_unique<Folder_watch>(window_, history_changed_message);
    history_watch_->Watch(quillot::Wide_string_of(session_.History().Shown_path()));
}

void TForm1::Run_posted_tasks()
{
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(posted_mutex_);
            if (posted_.empty())
                return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        Report_errors(task);
    }
}

// Every place and font follows the monitor's dots per inch.
// The classic place, unless the window would not fit its monitor's work
// area there (a 1024x768 screen): then moved just enough.
void TForm1::Fit_in_work_area()
{
    RECT frame{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(window_, &frame) ||
        !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const quillot::Screen_rect fitted =
        quillot::Fitted_in({frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
                           {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(window_, nullptr, fitted.left, fitted.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::Lay_out(UINT dpi)
{
    namespace layout = main_layout;
    const SIZE size = Window_size_for_client(layout::client_size, window_style, window_ex_style, dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font_ = std::make_unique<Font>(layout::font_height, dpi);
    caption_font_ = std::make_unique<Font>(layout::caption_font_height, dpi);
    for (const HWND control : {Label_file_search, Label_directory, Label1})
        Set_font(control, *caption_font_);
    for (const HWND control : {Label11, Label_preview, Edit_file_search, ListBox_file_found->hwnd(), Edit_find_path,
                               DirectoryOutline1->hwnd(), Button_run, Edit_file_replace, CheckBox_every_occurrence,
                               CheckBox_ignore_case, CheckBox_regular_expression, CheckBox_fields, Label_case,
                               ComboBox_case, Label_part, ComboBox_part, Label_counter_order, ComboBox_counter_order})
        Set_font(control, *font_);
    Place(Label_file_search, layout::label_file_search, dpi);
    Place(Label_directory, layout::label_directory, dpi);
    Place(Label1, layout::label1, dpi);
    Place(SpeedButton2, layout::speed_button2, dpi);
    Place(Label11, layout::label11, dpi);
    Place(Edit_file_search, layout::edit_file_search, dpi);
    Place(ListBox_file_found->hwnd(), layout::list_box_file_found, dpi);
    Place(Edit_find_path, layout::edit_find_path, dpi);
    Place(DirectoryOutline1->hwnd(), layout::directory_outline1, dpi);
    Place(Button_run, layout::button_run, dpi);
    Place(Edit_file_replace, layout::edit_file_replace, dpi);
    Place(CheckBox_every_occurrence, layout::check_box_every_occurrence, dpi);
    Place(CheckBox_ignore_case, layout::check_box_ignore_case, dpi);
    Place(CheckBox_regular_expression, layout::check_box_regular_expression, dpi);
    Place(CheckBox_fields, layout::check_box_fields, dpi);
    Place(Label_preview, layout::label_preview, dpi);
    Place(Label_case, layout::label_case, dpi);
    Place(Label_part, layout::label_part, dpi);
    Place(Label_counter_order, layout::label_counter_order, dpi);
    for (const auto& [list, place] :
         {std::pair{ComboBox_case, layout::combo_box_case}, std::pair{ComboBox_part, layout::combo_box_part},
          std::pair{ComboBox_counter_order, layout::combo_box_counter_order}})
        Place(list, {place.left, place.top, place.width, drop_down_open_height}, dpi);
    ListView_SetColumnWidth(ListBox_file_found->hwnd(), 0, LVSCW_AUTOSIZE_USEHEADER);
    ListBox_file_found->Set_dpi(dpi);
    DirectoryOutline1->Set_dpi(dpi);
    if (help_glyph_)
        DestroyIcon(help_glyph_);
    help_glyph_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HELP_GLYPH), IMAGE_ICON,
                                                Scaled(main_layout::help_glyph_width, dpi),
                                                Scaled(main_layout::help_glyph_height, dpi), 0));
}

// Tab goes through the controls in their stacking order: path, search,
// replacement, list, tree, "Lancer", then the rule's options and its two
// lists. Each label stands just before its field, which is where a screen
// reader looks for a field's name and where Alt and the label's letter
// moves the focus.
void TForm1::Order_for_keyboard()
{
    const HWND order[] = {Label_directory,
                          Edit_find_path,
                          Label_file_search,
                          Edit_file_search,
                          Label1,
                          Edit_file_replace,
                          ListBox_file_found->hwnd(),
                          DirectoryOutline1->hwnd(),
                          Button_run,
                          CheckBox_every_occurrence,
                          CheckBox_ignore_case,
                          CheckBox_regular_expression,
                          CheckBox_fields,
                          Label_case,
                          ComboBox_case,
                          Label_part,
                          ComboBox_part,
                          Label_counter_order,
                          ComboBox_counter_order,
                          SpeedButton2,
                          Label11,
                          Label_preview};
    HWND previous = HWND_TOP;
    for (const HWND control : order) {
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
    }
}

void TForm1::Name_for_assistive_technology()
{
    namespace text = quillot::ui_text;
    const std::pair<HWND, std::string> names[] = {
        {Edit_find_path, text::Name_of_field_labelled(text::directory_label)},
        {Edit_file_search, text::Name_of_field_labelled(text::search_label)},
        {Edit_file_replace, text::Name_of_field_labelled(text::replace_label)},
        {SpeedButton2, std::string(text::help_command)},
        {ListBox_file_found->hwnd(), std::string(text::found_list_name)},
        {DirectoryOutline1->hwnd(), std::string(text::folder_tree_name)}};
    for (const auto& [control, name] : names)
        Set_accessible_name(control, name);
    Set_accessible_name(ComboBox_case, text::Name_of_field_labelled(text::case_label));
    Set_accessible_name(ComboBox_part, text::Name_of_field_labelled(text::part_label));
    Set_accessible_name(ComboBox_counter_order, text::Name_of_field_labelled(text::counter_order_label));
}

LRESULT CALLBACK TForm1::Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    TForm1* form = Form_of<TForm1>(window, message, l);
    if (form && message == WM_NCCREATE)
        form->window_ = window;
    // The controls' notifications wait until every control is there.
    if (!form || !form->ListBox_file_found || !form->DirectoryOutline1)
        return DefWindowProcW(window, message, w, l);
    return form->Handle_message(message, w, l);
}

LRESULT TForm1::Handle_message(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_COMMAND: On_command(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)); return 0;
    case WM_NEXTDLGCTL: On_next_dialog_control(w, l); return 0;
    case task_posted_message: Run_posted_tasks(); return 0;
    case folder_changed_message: session_.Folder_changed(); return 0;
    case history_changed_message: session_.History_changed(); return 0;
    case WM_TIMER:
        if (w == folder_changes_timer) {
            KillTimer(window_, folder_changes_timer);
            session_.Changes_gathered();
        }
        return 0;
    case WM_NOTIFY: return On_notify(*reinterpret_cast<const NMHDR*>(l));
    case WM_ACTIVATE: On_activate(LOWORD(w), HIWORD(w) != 0); return 0;
    // The window itself given the focus (restored, say): its control has it.
    case WM_SETFOCUS: Give_focus_back(); return 0;
    case WM_CLOSE: On_close(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_DROPFILES: On_drop_files(reinterpret_cast<HDROP>(w)); return 0;
    case WM_CONTEXTMENU: On_context_menu(reinterpret_cast<HWND>(w), {GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;
    case WM_DPICHANGED: On_dpi_changed(HIWORD(w), *reinterpret_cast<const RECT*>(l)); return 0;
    case WM_SIZE: Widen_preview_line(LOWORD(l)); return 0;
    case WM_CTLCOLORSTATIC: return Label_colours(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l) == Label11);
    case WM_DRAWITEM: On_draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(l)); return TRUE;
    case WM_SETCURSOR:
        if (!session_.Control().Idle()) {
            SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
            return TRUE;
        }
        break;
    case WM_ENDSESSION:
        // The session ends: a run stops before its next file, with no box,
        // and is waited for, as the system may end the program once the
        // window answers.
        if (w && !session_.Control().Idle()) {
            close_after_run_ = true;
            session_.End();
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, w, l);
}

void TForm1::On_command(int id, int code, HWND)
{
    switch (id) {
    case IDC_BUTTON_RUN:
        if (code == BN_CLICKED)
            Report_errors([this] { Button_runClick(Button_run); });
        break;
    case IDC_SPEEDBUTTON2:
        if (code == BN_CLICKED)
            Report_errors([this] { SpeedButton2Click(SpeedButton2); });
        break;
    case IDC_EDIT_FIND_PATH:
    case IDC_EDIT_FILE_SEARCH:
    case IDC_EDIT_FILE_REPLACE:
        if (code == EN_CHANGE)
            session_.Fields_changed();
        break;
    case IDC_CHECKBOX_EVERY_OCCURRENCE:
    case IDC_CHECKBOX_IGNORE_CASE:
    case IDC_CHECKBOX_REGULAR_EXPRESSION:
    case IDC_CHECKBOX_FIELDS:
        if (code == BN_CLICKED)
            session_.Fields_changed();
        break;
    case IDC_COMBOBOX_CASE:
    case IDC_COMBOBOX_PART:
    case IDC_COMBOBOX_COUNTER_ORDER:
        if (code == CBN_SELCHANGE)
            session_.Fields_changed();
        break;
    case IDM_UNDO_RUN: Report_errors([this] { Action_undo_runTriggered(ListBox_file_found->hwnd()); }); break;
    case IDM_HISTORY: Report_errors([this] { Action_historyTriggered(ListBox_file_found->hwnd()); }); break;
    default: break;
    }
}

// What the dialog manager asks of a dialog when a label's Alt letter is
// pressed: the focus to the label, then on to the field after it. Only a
// dialog's own procedure answers it; this window's must.
void TForm1::On_next_dialog_control(WPARAM w, LPARAM l)
{
    const HWND target = LOWORD(l) ? reinterpret_cast<HWND>(w) : GetNextDlgTabItem(window_, GetFocus(), w != 0);
    if (target)
        SetFocus(target);
}

LRESULT TForm1::On_notify(const NMHDR& header)
{
    LRESULT result = 0;
    if (ListBox_file_found->On_notify(header, result) || DirectoryOutline1->On_notify(header, result))
        return result;
    return 0;
}

// The classic dialog's way: the control that had the focus when the window
// was left (for the about window, a box, another program, a minimize) has it
// again when the window is active again.
void TForm1::On_activate(WORD state, bool minimized)
{
    if (state == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(window_, focus))
            focus_when_left_ = focus;
    } else if (!minimized) {
        Give_focus_back();
        // The folder may have changed while the window was left, and the
        // history too.
        session_.Window_back();
    }
}

void TForm1::Give_focus_back()
{
    if (focus_when_left_ && IsWindow(focus_when_left_) && IsWindowEnabled(focus_when_left_))
        SetFocus(focus_when_left_);
    else
        SetFocus(Edit_find_path);
}

void TForm1::On_close()
{
    if (session_.Control().Idle()) {
        DestroyWindow(window_);
        return;
    }
    // While listing, the run ends before any rename and the window goes with
    // it; while renaming, the run stops before the next file and the window
    // stays, so that the count says where the folder stands.
    if (session_.Control().Close_requested(false)) {
        close_after_run_ = true;
        ShowWindow(window_, SW_HIDE);
    }
}

void TForm1::On_drop_files(HDROP drop)
{
    const std::optional<std::string> folder = Dropped_folder(drop);
    DragFinish(drop);
    if (!folder || !session_.Control().Idle())
        return;
    SetWindowTextW(Edit_find_path, Wide(*folder).c_str());
    DirectoryOutline1->Select_directory(Wide(*folder));
}

void TForm1::On_context_menu(HWND control, POINT at)
{
    if (control != ListBox_file_found->hwnd())
        return;
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the list's corner
        RECT bounds;
        GetWindowRect(control, &bounds);
        at = {bounds.left, bounds.top};
    }
    HMENU menu = CreatePopupMenu();
    const UINT state = session_.Control().Idle() && run_to_take_back_ ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu, MF_STRING | state, IDM_UNDO_RUN, Wide(quillot::ui_text::undo_command).c_str());
    AppendMenuW(
        menu, MF_STRING | (session_.Control().Idle() ? MF_ENABLED : MF_GRAYED), IDM_HISTORY,
        Wide(std::string(quillot::ui_text::history_command) + "\t" + std::string(quillot::ui_text::history_shortcut))
            .c_str());
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
    DestroyMenu(menu);
}

// The preview's line takes the window's width: a long reason reads as far
// as the window goes.
void TForm1::Widen_preview_line(int client_width)
{
    if (!Label_preview)
        return;
    RECT bounds{};
    GetWindowRect(Label_preview, &bounds);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&bounds), 2);
    const int designed = MulDiv(main_layout::label_preview.width, static_cast<int>(Dpi_of(window_)), 96);
    SetWindowPos(Label_preview, nullptr, 0, 0, std::max(client_width - 2 * static_cast<int>(bounds.left), designed),
                 bounds.bottom - bounds.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::On_dpi_changed(UINT dpi, const RECT& suggested)
{
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Lay_out(dpi);
}

void TForm1::On_draw_item(const DRAWITEMSTRUCT& item)
{
    if (item.hwndItem != SpeedButton2)
        return;
    RECT bounds = item.rcItem;
    FillRect(item.hDC, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    if (item.itemState & ODS_SELECTED)
        DrawEdge(item.hDC, &bounds, BDR_SUNKENOUTER, BF_RECT);
    const UINT dpi = Dpi_of(window_);
    const int width = Scaled(main_layout::help_glyph_width, dpi);
    const int height = Scaled(main_layout::help_glyph_height, dpi);
    const int pressed = (item.itemState & ODS_SELECTED) ? 1 : 0;
    DrawIconEx(item.hDC, (bounds.left + bounds.right - width) / 2 + pressed,
               (bounds.top + bounds.bottom - height) / 2 + pressed, help_glyph_, width, height, 0, nullptr, DI_NORMAL);
}

bool TForm1::Is_text_field(HWND control) const
{
    return control == Edit_find_path || control == Edit_file_search || control == Edit_file_replace;
}

bool TForm1::Pre_translate(MSG& message)
{
    const bool ours = message.hwnd == window_ || IsChild(window_, message.hwnd);
    if (!ours)
        return false;
    const bool key_down = message.message == WM_KEYDOWN;
    quillot::Run_control& run = session_.Control();
    if (!run.Idle()) {
        // With no control focused, keys come as system keys. The close box
        // and Alt+F4 still ask the run to stop.
        const bool escape = (key_down || message.message == WM_SYSKEYDOWN) && message.wParam == VK_ESCAPE;
        const bool alt_f4 = message.message == WM_SYSKEYDOWN && message.wParam == VK_F4;
        if ((escape || (Is_user_input(message.message) && !alt_f4)) &&
            run.Input_during_run(escape) != quillot::Run_control::Input::goes_on)
            return true;
    } else if (key_down && message.wParam == VK_F1) {
        Report_errors([this] { SpeedButton2Click(SpeedButton2); });
        return true;
    } else if (key_down && message.wParam == 'H' && (GetKeyState(VK_CONTROL) & 0x8000) &&
               (GetKeyState(VK_SHIFT) & 0x8000)) {
        Report_errors([this] { Action_historyTriggered(ListBox_file_found->hwnd()); });
        return true;
    } else if (key_down && message.wParam == 'Z' && (GetKeyState(VK_CONTROL) & 0x8000) &&
               session_.Undo_shortcut_applies(Is_text_field(GetFocus()))) {
        Report_errors([this] { Action_undo_runTriggered(ListBox_file_found->hwnd()); });
        return true;
    }
    // Return on a field would press the dialog's default button: there is none.
    if (key_down && message.wParam == VK_RETURN && GetFocus() != Button_run)
        return false;
    return IsDialogMessageW(window_, &message);
}

void TForm1::DirectoryOutline1Change(HWND)
{
    SetWindowTextW(Edit_find_path, DirectoryOutline1->Directory().c_str());
}

void TForm1::Button_runClick(HWND)
{
    session_.Run();
}

void TForm1::SpeedButton2Click(HWND)
{
    if (Form_about_help_me)
        Form_about_help_me->Show_modal(window_);
}

void TForm1::Action_undo_runTriggered(HWND)
{
    session_.Undo_newest();
}

void TForm1::Undo_history_run(const std::string& id)
{
    session_.Undo_recorded(id);
}

void TForm1::Action_historyTriggered(HWND)
{
    quillot::Run_history shown = session_.History_to_show();
    TForm_history history(shown,
                          [this](const std::string& id) { Report_errors([this, &id] { Undo_history_run(id); }); });
    history.Show_modal(window_);
}

void TForm1::Start_on_folder(const std::string& path)
{
    SetWindowTextW(Edit_find_path, Wide(path).c_str());
    SetFocus(Edit_file_search);
}

std::string TForm1::Directory_text()
{
    return Text_of(Edit_find_path);
}

std::string TForm1::Search_text()
{
    return Text_of(Edit_file_search);
}

std::string TForm1::Replacement_text()
{
    return Text_of(Edit_file_replace);
}

quillot::Rule_options TForm1::Rule_options_chosen()
{
    const auto checked = [](HWND box) { return Button_GetCheck(box) == BST_CHECKED; };
    const auto chosen = [](HWND list) { return static_cast<std::size_t>(SendMessageW(list, CB_GETCURSEL, 0, 0)); };
    return {checked(CheckBox_every_occurrence),
            checked(CheckBox_ignore_case),
            checked(CheckBox_regular_expression),
            checked(CheckBox_fields),
            quillot::Name_case_at(chosen(ComboBox_case)),
            quillot::Name_part_at(chosen(ComboBox_part)),
            quillot::Counter_order_at(chosen(ComboBox_counter_order))};
}

void TForm1::Rows_shown(std::size_t count)
{
    ListBox_file_found->Show_rows(count);
}

void TForm1::Marks_changed(std::size_t, std::size_t)
{
    ListBox_file_found->Show_rows_done();
}

void TForm1::Point_at_row(std::size_t row, bool select)
{
    if (select)
        ListBox_file_found->Point_at(row);
    else
        ListBox_file_found->Scroll_to(row);
}

void TForm1::Show_preview(std::shared_ptr<const quillot::Preview_shown> shown, bool in_list)
{
    SetWindowTextW(Label_preview, Wide(shown->line).c_str());
    if (in_list)
        ListBox_file_found->Show_preview(std::move(shown));
}

void TForm1::Show_run_rows()
{
    ListBox_file_found->Show_run_rows();
}

// While a run or an undo lasts, "Lancer" is disabled and the window shows it
// is busy; on every way out, errors included, all comes back, and so does
// the focus; a close asked meanwhile is carried out then.
void TForm1::Busy(bool busy)
{
    if (busy) {
        focus_before_run_ = GetFocus();
        // A disabled "Lancer" cannot keep the focus: the window takes it, so
        // that Escape still reaches it.
        if (focus_before_run_ == Button_run)
            SetFocus(window_);
        EnableWindow(Button_run, FALSE);
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return;
    }
    EnableWindow(Button_run, TRUE);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (focus_before_run_ && IsWindow(focus_before_run_))
        SetFocus(focus_before_run_);
    if (close_after_run_)
        DestroyWindow(window_);
}

// What Ctrl+Z can take back, as the history says: another window's run or
// the terminal's counts as this window's own.
void TForm1::Undo_available(bool available)
{
    run_to_take_back_ = available;
}

void TForm1::Show_box(std::string_view text, std::string_view caption)
{
    if (!close_after_run_)
        Show_modal_box(0, caption, text);
}

void TForm1::Watch_folder(const std::string& directory)
{
    KillTimer(window_, folder_changes_timer);
    folder_watch_->Watch(Wide(directory));
}

void TForm1::Call_after(std::chrono::milliseconds delay)
{
    SetTimer(window_, folder_changes_timer, static_cast<UINT>(delay.count()), nullptr);
}

void TForm1::Post(std::function<void()> task)
{
    {
        const std::lock_guard lock(posted_mutex_);
        posted_.push_back(std::move(task));
    }
    PostMessageW(window_, task_posted_message, 0, 0);
}
