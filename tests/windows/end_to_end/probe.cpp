// SPDX-License-Identifier: GPL-3.0-or-later
// Reads what the program shows, from outside, as another Windows program:
//   probe box CAPTION    the text of the message box with that caption
//   probe selected       the selected row of the found list (-1: none)
//   probe rows           how many rows the found list shows
//   probe screen         the screen's width and height as wine's desktop has them
//   probe field ID       the text of the main window's control ID, as UTF-8
//   probe history-rows   how many runs the history window lists
//   probe focus          the control ID of the main window's control that has the focus (0: none of them)
// Prints nothing and exits 1 when the window is not there.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

HWND Found_list()
{
    const HWND main = FindWindowW(L"TForm1", nullptr);
    return main ? FindWindowExW(main, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

std::wstring Text_of(HWND window)
{
    wchar_t text[4096];
    SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return text;
}

void Print_utf8(const std::wstring& text)
{
    char bytes[8192];
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    std::fwrite(bytes, 1, length > 0 ? static_cast<std::size_t>(length - 1) : 0, stdout);
    std::puts("");
}

// The control of the main window that has the keyboard, as its thread sees it.
int Focused_control(HWND main)
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &thread) || !thread.hwndFocus ||
        !IsChild(main, thread.hwndFocus))
        return 0;
    return GetDlgCtrlID(thread.hwndFocus);
}

// The box's message: its static control that holds text (the other holds the icon).
int Print_box_text(const wchar_t* caption)
{
    const HWND box = FindWindowW(L"#32770", caption);
    if (!box)
        return 1;
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr)) {
        const std::wstring text = Text_of(child);
        if (!text.empty()) {
            Print_utf8(text);
            return 0;
        }
    }
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"box" && argc == 3)
        return Print_box_text(argv[2]);
    if (command == L"screen") {
        std::printf("%dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return 0;
    }
    const HWND main = FindWindowW(L"TForm1", nullptr);
    if (command == L"field" && argc == 3 && main) {
        const HWND field = GetDlgItem(main, _wtoi(argv[2]));
        if (!field)
            return 1;
        Print_utf8(Text_of(field));
        return 0;
    }
    if (command == L"history-rows") {
        const HWND history = FindWindowW(L"TForm_history", nullptr);
        const HWND runs = history ? FindWindowExW(history, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
        if (!runs)
            return 1;
        std::printf("%d\n", static_cast<int>(SendMessageW(runs, LVM_GETITEMCOUNT, 0, 0)));
        return 0;
    }
    if (command == L"focus" && main) {
        std::printf("%d\n", Focused_control(main));
        return 0;
    }
    const HWND list = Found_list();
    if (!list)
        return 1;
    if (command == L"selected")
        std::printf("%d\n",
                    static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
    else if (command == L"rows")
        std::printf("%d\n", static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
    else
        return 2;
    return 0;
}
