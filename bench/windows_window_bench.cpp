// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real Win32 main window in this process over a generated folder of
// N files: fills the fields, presses "Lancer", closes the count box as soon
// as it shows, then takes the run back with the undo, and prints what each
// cost, one "name=value" a line. How long the window leaves the system
// waiting is measured as Windows itself judges a window "not responding":
// another thread sends it a message every millisecond and times the answer.
// Which of the list view's own calls take the window's time is told by a
// timer around each message the list view handles, inclusive of what it
// sends on (painting a row asks the window for its text).
// With --preview, a folder of files on disk instead: its path typed in, then
// the search text a key at a time, and the last key's whole preview timed
// against a bare listing of the folder (FindFirstFileExW), with the longest
// wait of the window while typing.
// Usage: windows_window_bench N | windows_window_bench --preview FOLDER SEARCH
#include "rename_core/names/wide_text.h"
#include "rename_core/texts/ui_texts.h"
#include "support/generated_file_system.h"
#include "windows/Unit_Form_about_help_me.h"
#include "windows/Unit_quillot.h"

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms_between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

enum Phase { before_run = 0, listing = 1, renaming = 2, after_run = 3 };

// The longest time the window took to answer, in each phase.
class Answer_times {
public:
    explicit Answer_times(HWND window) : window_(window), thread_([this] { Measure(); }) {}
    // The measuring thread may be waiting on the window: its message is
    // taken in until the thread has seen it is done.
    ~Answer_times()
    {
        done_ = true;
        while (!finished_) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
    }
    std::atomic<int> phase{before_run};
    double longest[4] = {};

private:
    void Measure()
    {
        while (!done_) {
            const Clock::time_point sent = Clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60'000, &result);
            const double waited = Ms_between(sent, Clock::now());
            // A wait that spans two phases counts for the later one.
            const int phase_after = phase;
            longest[phase_after] = std::max(longest[phase_after], waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        finished_ = true;
    }
    HWND window_;
    std::atomic<bool> done_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// Closes the box with that caption as soon as it shows, and says when.
class Box_closer {
public:
    explicit Box_closer(const wchar_t* caption) : caption_(caption), thread_([this] { Close(); }) {}
    ~Box_closer() { thread_.join(); }
    Clock::time_point shown_at;

private:
    void Close()
    {
        for (;;) {
            if (const HWND box = FindWindowW(L"#32770", caption_)) {
                shown_at = Clock::now();
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    const wchar_t* caption_;
    std::thread thread_;
};

// The window's own loop, until the run or the undo it started has ended:
// it renames on a thread of its own and hands the window what to draw.
void Run_window_until_idle(TForm1& form)
{
    MSG message;
    while (!form.Session().Control().Idle() && GetMessageW(&message, nullptr, 0, 0) > 0)
        if (!form.Pre_translate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
}

// The time each kind of message took the list view, kept per message.
class List_call_times {
public:
    explicit List_call_times(HWND list) : list_(list)
    {
        SetWindowSubclass(list_, &Timed, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~List_call_times() { RemoveWindowSubclass(list_, &Timed, 1); }
    void Print() const
    {
        std::vector<std::pair<UINT, Times>> calls(times_.begin(), times_.end());
        std::sort(calls.begin(), calls.end(),
                  [](const auto& a, const auto& b) { return a.second.longest > b.second.longest; });
        for (std::size_t index = 0; index < std::min<std::size_t>(calls.size(), 8); ++index) {
            const auto& [message, times] = calls[index];
            std::printf("list_call=%s count=%zu total_ms=%.1f longest_ms=%.1f\n", Name_of(message).c_str(), times.count,
                        times.total, times.longest);
        }
    }

private:
    struct Times {
        std::size_t count = 0;
        double total = 0;
        double longest = 0;
    };
    static LRESULT CALLBACK Timed(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self)
    {
        const Clock::time_point start = Clock::now();
        const LRESULT result = DefSubclassProc(window, message, w, l);
        Times& times = reinterpret_cast<List_call_times*>(self)->times_[message];
        const double took = Ms_between(start, Clock::now());
        ++times.count;
        times.total += took;
        times.longest = std::max(times.longest, took);
        return result;
    }
    static std::string Name_of(UINT message)
    {
        static const std::map<UINT, const char*> names = {{LVM_SETITEMCOUNT, "LVM_SETITEMCOUNT"},
                                                          {LVM_REDRAWITEMS, "LVM_REDRAWITEMS"},
                                                          {LVM_ENSUREVISIBLE, "LVM_ENSUREVISIBLE"},
                                                          {LVM_SETITEMSTATE, "LVM_SETITEMSTATE"},
                                                          {LVM_GETTOPINDEX, "LVM_GETTOPINDEX"},
                                                          {LVM_GETCOUNTPERPAGE, "LVM_GETCOUNTPERPAGE"},
                                                          {LVM_GETITEMCOUNT, "LVM_GETITEMCOUNT"},
                                                          {WM_PAINT, "WM_PAINT"},
                                                          {WM_ERASEBKGND, "WM_ERASEBKGND"},
                                                          {WM_NCPAINT, "WM_NCPAINT"},
                                                          {WM_SIZE, "WM_SIZE"},
                                                          {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
                                                          {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
                                                          {WM_TIMER, "WM_TIMER"},
                                                          {WM_VSCROLL, "WM_VSCROLL"}};
        const auto found = names.find(message);
        if (found != names.end())
            return found->second;
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04x", message);
        return hex;
    }
    HWND list_;
    std::map<UINT, Times> times_;
};

double Mb(SIZE_T bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

PROCESS_MEMORY_COUNTERS_EX Memory()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters;
}

// The generated names' own average length: "f", the number, the suffix.
double Average_name_bytes(std::size_t file_count, const std::string& suffix)
{
    double bytes = 0;
    for (std::size_t number = 0; number < file_count; ++number)
        bytes += static_cast<double>(1 + std::to_string(number).size() + suffix.size());
    return file_count == 0 ? 0 : bytes / static_cast<double>(file_count);
}

// Lets the window handle its messages until done says so, or ten minutes.
template <typename Done>
bool Pump_until(Done done)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(10);
    while (!done() && Clock::now() < deadline) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

std::wstring Text_of_window(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

double Bare_listing_ms(const std::wstring& folder)
{
    const Clock::time_point start = Clock::now();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    while (FindNextFileW(search, &found)) {
    }
    FindClose(search);
    return Ms_between(start, Clock::now());
}

int Time_preview(const std::wstring& folder, const std::wstring& search)
{
    TForm1 form;
    Form1 = &form;
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    SetWindowTextW(form.Edit_find_path, folder.c_str());
    const auto line_is = [&](const std::wstring& line) { return Text_of_window(form.Label_preview) == line; };
    if (!Pump_until([&] { return line_is(L"Aucun fichier ne sera renommé"); }))
        return 1;
    double listing_ms = Bare_listing_ms(folder);
    for (int again = 0; again < 2; ++again)
        listing_ms = std::min(listing_ms, Bare_listing_ms(folder));
    Clock::time_point pressed;
    List_call_times list_calls(form.ListBox_file_found->hwnd());
    {
        Answer_times answers(form.Handle());
        answers.phase = listing;
        for (std::size_t key = 1; key <= search.size(); ++key) {
            const Clock::time_point typed = Clock::now();
            // The line the keys before said may read the same: it is
            // emptied, and the last key's preview is the next to fill it.
            if (key == search.size()) {
                SetWindowTextW(form.Label_preview, L"");
                pressed = typed;
            }
            SetWindowTextW(form.Edit_file_search, search.substr(0, key).c_str());
            if (key < search.size())
                Pump_until([&] { return Ms_between(typed, Clock::now()) >= 80; });
        }
        // Its first rows may come alone, the line saying the rest is
        // being counted.
        const std::wstring counting = quillot::Wide_string_of(quillot::ui_text::preview_being_counted);
        if (!Pump_until([&] { return !Text_of_window(form.Label_preview).empty(); }))
            return 1;
        const double first_rows_ms = Ms_between(pressed, Clock::now());
        if (!Pump_until([&] { return !line_is(counting); }))
            return 1;
        const double preview_ms = Ms_between(pressed, Clock::now());
        answers.phase = after_run;
        std::printf("preview_rows=%d\n",
                    static_cast<int>(SendMessageW(form.ListBox_file_found->hwnd(), LVM_GETITEMCOUNT, 0, 0)));
        std::printf("preview_ms=%.3f\n", preview_ms);
        std::printf("first_rows_ms=%.3f\n", first_rows_ms);
        std::printf("bare_listing_ms=%.3f\n", listing_ms);
        std::printf("preview_vs_listing=%.3f\n", preview_ms / listing_ms);
        std::printf("max_gap_preview_ms=%.3f\n", answers.longest[listing]);
    }
    list_calls.Print();
    Form1 = nullptr;
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"--preview")
        return Time_preview(argv[2], argv[3]);
    if (argc != 2) {
        std::fputs("usage: windows_window_bench N\n", stderr);
        return 2;
    }
    const std::size_t file_count = std::wcstoul(argv[1], nullptr, 10);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    auto file_system = std::make_unique<quillot::testing::Generated_file_system>(file_count, "_2009");
    auto* generated = file_system.get();
    TForm1 form(std::move(file_system));
    Form1 = &form;
    TForm_about_help_me about;
    Form_about_help_me = &about;
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    const double baseline_private_mb = Mb(Memory().PrivateUsage);
    SetWindowTextW(form.Edit_find_path, L"C:\\generated");
    SetWindowTextW(form.Edit_file_search, L"2009");
    SetWindowTextW(form.Edit_file_replace, L"2010");

    Answer_times answers(form.Handle());
    List_call_times list_calls(form.ListBox_file_found->hwnd());
    Clock::time_point listing_end;
    generated->on_listing_end = [&] {
        listing_end = Clock::now();
        answers.phase = renaming;
    };

    const Clock::time_point pressed = Clock::now();
    Clock::time_point box_shown;
    {
        Box_closer box(L"Quillot");
        answers.phase = listing;
        form.Button_runClick(form.Button_run);
        Run_window_until_idle(form);
        box_shown = box.shown_at;
    }
    answers.phase = after_run;
    const std::size_t rows =
        static_cast<std::size_t>(SendMessageW(form.ListBox_file_found->hwnd(), LVM_GETITEMCOUNT, 0, 0));

    Clock::time_point undo_pressed = Clock::now();
    Clock::time_point undo_box_shown;
    {
        Box_closer box(L"Quillot");
        form.Action_undo_runTriggered(form.ListBox_file_found->hwnd());
        Run_window_until_idle(form);
        undo_box_shown = box.shown_at;
    }
    const PROCESS_MEMORY_COUNTERS_EX memory = Memory();

    std::printf("rows=%zu\n", rows);
    std::printf("listing_s=%.6f\n", Ms_between(pressed, listing_end) / 1e3);
    std::printf("renaming_s=%.6f\n", Ms_between(listing_end, box_shown) / 1e3);
    std::printf("undo_s=%.6f\n", Ms_between(undo_pressed, undo_box_shown) / 1e3);
    std::printf("max_gap_pass1_ms=%.3f\n", answers.longest[listing]);
    std::printf("max_gap_pass2_ms=%.3f\n", answers.longest[renaming]);
    std::printf("baseline_private_mb=%.1f\n", baseline_private_mb);
    std::printf("peak_private_mb=%.1f\n", Mb(memory.PeakPagefileUsage));
    std::printf("peak_working_set_mb=%.1f\n", Mb(memory.PeakWorkingSetSize));
    std::printf("name_bytes_per_row=%.1f\n", Average_name_bytes(file_count, "_2009"));
    list_calls.Print();
    Form_about_help_me = nullptr;
    Form1 = nullptr;
    return rows == file_count ? 0 : 1;
}
