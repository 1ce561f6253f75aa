// SPDX-License-Identifier: GPL-3.0-or-later
// quillot-cli: Quillot's rule, preview, record and undo in a terminal.

#include "cli/Cli_program.h"
#include "rename_core/system/freed_memory.h"
#include "rename_core/texts/translation.h"

#include <atomic>
#include <csignal>
#include <string>
#include <vector>

#ifdef _WIN32
#include "rename_core/names/wide_text.h"

#include <windows.h>
#endif

namespace {

// Set by Ctrl+C, by the session's end or the terminal's: the run stops
// before its next file, as Escape stops the window's; a dry run at once.
std::atomic<bool> stop_requested{false};

#ifdef _WIN32
BOOL WINAPI On_console_event(DWORD)
{
    stop_requested = true;
    return TRUE;
}
#else
void On_signal(int)
{
    stop_requested = true;
}
#endif

void Stop_on_interrupt()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(On_console_event, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = On_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The terminal closed: stopped as the session's end stops a window.
    sigaction(SIGHUP, &action, nullptr);
#endif
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows holds them, UTF-16, every name back exactly; the
// console shows UTF-8.
int wmain(int argc, wchar_t** argv)
{
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.push_back(quillot::Bytes_of_wide(argv[index]));
    quillot::Return_large_blocks_when_freed();
    quillot::Speak(quillot::Language_of_user());
    Stop_on_interrupt();
    return Run_cli(arguments, stdout, stderr, stop_requested);
}
#else
int main(int argc, char** argv)
{
    quillot::Return_large_blocks_when_freed();
    quillot::Speak(quillot::Language_of_user());
    Stop_on_interrupt();
    return Run_cli(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr, stop_requested);
}
#endif
