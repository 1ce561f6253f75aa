// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit_Form_about_help_me.h"

#include "rename_core/names/wide_text.h"
#include "rename_core/texts/ui_texts.h"
#include "windows/controls/Error_report.h"
#include "windows/controls/Form_window.h"
#include "windows/controls/Label_colours.h"
#include "windows/controls/Layout.h"
#include "windows/resource.h"

#include <commctrl.h>

// Set by start-up while the message loop runs and cleared before the window goes; the main
// window's help command does nothing while it is null.
TForm_about_help_me* Form_about_help_me = nullptr;

namespace {

constexpr wchar_t window_class[] = L"TForm_about_help_me";
// A tool window's frame: a small caption with a close box only, not sizeable.
constexpr DWORD window_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// In logical pixels: Lay_out loads the icon at Scaled(icon_size, dpi) and hands Place the unscaled
// size with the same dpi.
constexpr int icon_size = 32;

}  // namespace

TForm_about_help_me::TForm_about_help_me()
{
    Register_form_class(window_class, Window_procedure);
    // Width and height 0: Lay_out sizes the frame. this goes as the creation parameter, from which
    // Window_procedure finds the form.
    window_ = CreateWindowExW(window_ex_style, window_class,
                              quillot::Wide_string_of(quillot::ui_text::about_window_caption).c_str(), window_style,
                              CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // Controls come first, as Lay_out sets their fonts and places them.
    Create_controls();
    Lay_out(Dpi_of(window_));
}

TForm_about_help_me::~TForm_about_help_me()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
    // Freed after the window, as the icon control holds this handle.
    if (icon_)
        DestroyIcon(icon_);
}

void TForm_about_help_me::Create_controls()
{
    namespace text = quillot::ui_text;
    Label1 = Make_child(window_, WC_STATICW, text::about_line_1, SS_LEFT, IDC_ABOUT_LABEL1);
    Label2 = Make_child(window_, WC_STATICW, text::about_line_2, SS_LEFT, IDC_ABOUT_LABEL2);
    Label3 = Make_child(window_, WC_STATICW, text::about_line_3, SS_LEFT, IDC_ABOUT_LABEL3);
    Label11 = Make_child(window_, WC_STATICW, text::about_credit_line, SS_LEFT, IDC_ABOUT_LABEL11);
    // The icon answers a click: it closes the window.
    Image1 = Make_child(window_, WC_STATICW, "", SS_ICON | SS_NOTIFY | SS_REALSIZECONTROL, IDC_IMAGE1);
}

void TForm_about_help_me::Lay_out(UINT dpi)
{
    namespace layout = about_layout;
    // The frame is sized so that its client area is layout::client_size at this dpi.
    const SIZE size = Window_size_for_client(layout::client_size, window_style, window_ex_style, dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font_ = std::make_unique<Font>(layout::font_height, dpi);
    line_font_ = std::make_unique<Font>(layout::line_font_height, dpi);
    for (const HWND line : {Label1, Label2, Label3})
        Set_font(line, *line_font_);
    Set_font(Label11, *font_);
    Place(Label1, layout::label1, dpi);
    Place(Label2, layout::label2, dpi);
    Place(Label3, layout::label3, dpi);
    Place(Label11, layout::label11, dpi);
    // Each layout, at start and on a DPI change, loads the icon again at the new size and frees
    // the old one first.
    if (icon_)
        DestroyIcon(icon_);
    icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON,
                                          Scaled(icon_size, dpi), Scaled(icon_size, dpi), 0));
    SendMessageW(Image1, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    Place(Image1, {layout::image1.left, layout::image1.top, icon_size, icon_size}, dpi);
}

void TForm_about_help_me::Centre_on_screen_of(HWND owner)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // An owner on no monitor falls back on the primary one.
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT bounds;
    GetWindowRect(window_, &bounds);
    const RECT& screen = monitor.rcMonitor;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // Example: a monitor from 0 to 1920 wide and a window 400 wide gives left (1920 - 0 - 400) / 2
    // = 760; the top is found alike from the heights.
    SetWindowPos(window_, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm_about_help_me::Show_modal(HWND owner)
{
    // Makes owner the window's owner, so it stays above owner while shown.
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    Centre_on_screen_of(owner);
    // Given showing_, which Handle_message clears on WM_CLOSE.
    Show_modal_window(window_, owner, nullptr, showing_);
}

void TForm_about_help_me::Image1Click(HWND)
{
    // Closes exactly as the close box does, once the message is dispatched.
    PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

LRESULT CALLBACK TForm_about_help_me::Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    TForm_about_help_me* form = Form_of<TForm_about_help_me>(window, message, l);
    // window_ is set on the first message, before CreateWindowExW returns, as Handle_message sends
    // unhandled messages on with window_.
    if (form && message == WM_NCCREATE)
        form->window_ = window;
    return form ? form->Handle_message(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT TForm_about_help_me::Handle_message(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_CLOSE:
        // Hidden, never destroyed: every showing presents the same window.
        showing_ = false;
        // Returning 0 keeps DefWindowProcW from destroying the window.
        return 0;
    case WM_COMMAND:
        // STN_CLICKED comes only because Image1 was made with SS_NOTIFY.
        if (LOWORD(w) == IDC_IMAGE1 && HIWORD(w) == STN_CLICKED)
            Report_errors([this] { Image1Click(Image1); });
        return 0;
    // Label11, the credit line, gets a colouring of its own from Label_colours.
    case WM_CTLCOLORSTATIC: return Label_colours(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l) == Label11);
    // HIWORD(w) is the new vertical DPI.
    case WM_DPICHANGED: Lay_out(HIWORD(w)); return 0;
    default: return DefWindowProcW(window_, message, w, l);
    }
}
