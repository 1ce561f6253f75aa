// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's calls that take the Windows window's longest waits, made
// alone: a bare window holding one list view of the same styles, size and
// kind (a virtual list, its rows' text asked as they are drawn) and
// nothing of Quillot's. Under wine, side by side with windows_window_bench
// in one run, it tells what of a wait is the list view's own cost.
// Usage: windows_list_view_bench N
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

LRESULT CALLBACK Window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NOTIFY) {
        auto* asked = reinterpret_cast<NMLVDISPINFOW*>(l);
        if (asked->hdr.code == LVN_GETDISPINFOW && (asked->item.mask & LVIF_TEXT)) {
            static wchar_t text[] = L"Z:\\tmp\\files\\f123456_2009 -> f123456_2010";
            asked->item.pszText = text;
        }
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

void Handle_pending_messages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Times one call, then lets the window draw what it changed (timed apart:
// the drawing is the window's wait as much as the call).
template <typename Call>
void Time_call(const char* name, const std::string& what, Call call)
{
    const Clock::time_point start = Clock::now();
    call();
    const Clock::time_point called = Clock::now();
    Handle_pending_messages();
    const Clock::time_point drawn = Clock::now();
    std::printf("bare_list_call=%s %s ms=%.1f drawing_ms=%.1f\n", name, what.c_str(),
                std::chrono::duration<double, std::milli>(called - start).count(),
                std::chrono::duration<double, std::milli>(drawn - called).count());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: windows_list_view_bench N\n", stderr);
        return 2;
    }
    const int rows = static_cast<int>(std::wcstoul(argv[1], nullptr, 10));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"Bare_list_view_bench";
    RegisterClassW(&window_class);
    const HWND window = CreateWindowExW(0, window_class.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 830, 530,
                                        nullptr, nullptr, window_class.hInstance, nullptr);
    // As the window's found list is made.
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                          LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                      8, 200, 798, 250, window, nullptr, window_class.hInstance, nullptr);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 790;
    ListView_InsertColumn(list, 0, &column);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    Handle_pending_messages();

    // A run's list growing, a batch at a time, as the window publishes it.
    constexpr int batches = 8;
    for (int batch = 1; batch <= batches; ++batch) {
        const int count = static_cast<int>(static_cast<long long>(rows) * batch / batches);
        Time_call("LVM_SETITEMCOUNT", "rows=" + std::to_string(count) + " flags=noinvalidateall|noscroll",
                  [&] { ListView_SetItemCountEx(list, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL); });
    }
    // The row the run points at, brought into view.
    for (const int row : {rows / 2, rows - 1, 0})
        Time_call("LVM_ENSUREVISIBLE", "row=" + std::to_string(row), [&] { ListView_EnsureVisible(list, row, FALSE); });
    // A preview shown over the list, and the list emptied for a run.
    Time_call("LVM_SETITEMCOUNT", "rows=0 flags=0", [&] { ListView_SetItemCountEx(list, 0, 0); });
    Time_call("LVM_SETITEMCOUNT", "rows=" + std::to_string(rows) + " flags=0",
              [&] { ListView_SetItemCountEx(list, rows, 0); });
    Time_call("LVM_REDRAWITEMS", "rows=0.." + std::to_string(ListView_GetCountPerPage(list)),
              [&] { ListView_RedrawItems(list, 0, ListView_GetCountPerPage(list)); });
    DestroyWindow(window);
    return 0;
}
