// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the main window, then the about window (hidden), then the
// message loop until the main window is closed.
#include "windows/Unit_Form_about_help_me.h"
#include "windows/Unit_quillot.h"

#include "rename_core/names/wide_text.h"
#include "rename_core/session/command_line.h"
#include "rename_core/system/start_folder.h"
#include "rename_core/windows/windows_handle.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

int Run_message_loop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (Form1 && Form1->Pre_translate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// The arguments as Windows hands them over, the program's name left out,
// each in the engine's bytes.
std::vector<std::string> Arguments()
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 1; wide && index < count; ++index)
        arguments.push_back(quillot::Bytes_of_wide(std::wstring_view(wide[index])));
    LocalFree(wide);
    return arguments;
}

// A program with no console tells its usage in a box.
bool Answered_without_window(const quillot::Start_request& request)
{
    using Kind = quillot::Start_request::Kind;
    std::string text;
    switch (request.kind) {
    case Kind::open_window: return false;
    case Kind::show_usage: text = quillot::Usage_text("Project_quillot.exe"); break;
    case Kind::show_version: text = quillot::Version_text(); break;
    case Kind::unknown_option: text = quillot::Unknown_option_text(request.argument, "Project_quillot.exe"); break;
    case Kind::unknown_language: text = quillot::Unknown_language_text(request.argument, "Project_quillot.exe"); break;
    }
    MessageBoxW(nullptr, quillot::Wide_string_of(text).c_str(), L"Quillot", MB_OK | MB_ICONINFORMATION);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    using Kind = quillot::Start_request::Kind;
    const quillot::Start_request request = quillot::Start_request_of(Arguments(), true);
    quillot::Speak(request.language.value_or(quillot::Language_of_user()));
    if (Answered_without_window(request))
        return request.kind == Kind::unknown_option || request.kind == Kind::unknown_language ? 2 : 0;
    // Held for as long as the program runs: the installer and the
    // uninstaller see by it that Quillot is open.
    const quillot::Handle running(CreateMutexW(nullptr, FALSE, L"Local\\" QUILLOT_RUNNING_MUTEX));
    // The tree opens on the process's current directory: the folder asked for.
    const std::optional<std::string> start_folder =
        request.argument.empty() ? std::nullopt : quillot::Start_folder_of(request.argument);
    if (start_folder)
        SetCurrentDirectoryW(quillot::Wide_string_of(*start_folder).c_str());
    // The accessibility annotations are COM objects of this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX controls{sizeof controls,
                                        ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int result = 0;
    {
        TForm1 form;
        Form1 = &form;
        TForm_about_help_me about;
        Form_about_help_me = &about;
        ShowWindow(form.Handle(), show);
        if (request.argument.empty())
            SetFocus(form.Edit_find_path);
        else
            form.Start_on_folder(start_folder.value_or(request.argument));
        result = Run_message_loop();
        Form_about_help_me = nullptr;
        Form1 = nullptr;
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}
