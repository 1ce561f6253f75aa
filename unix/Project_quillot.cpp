// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/system/freed_memory.h"
#include "unix/Unit_Form_about_help_me.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Application_title.h"
#include "unix/widgets/Qt_translations.h"
#include "unix/widgets/Termination_request.h"

#include <QApplication>
#include <QIcon>

#include <optional>

#include "rename_core/session/command_line.h"
#include "rename_core/system/start_folder.h"
#include "rename_core/texts/ui_texts.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Without this, Qt aborts with a page about platform plugins. A variable
// set but empty names no display either.
bool Has_graphical_session()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

// Answers what the command line asks instead of a window; the exit status,
// or nothing when the window is to open.
std::optional<int> Answer_without_window(const quillot::Start_request& request, const char* program)
{
    using Kind = quillot::Start_request::Kind;
    switch (request.kind) {
    case Kind::open_window: return std::nullopt;
    case Kind::show_usage: std::fputs(quillot::Usage_text(program).c_str(), stdout); return 0;
    case Kind::show_version: std::fputs(quillot::Version_text().c_str(), stdout); return 0;
    case Kind::unknown_option:
        std::fputs(quillot::Unknown_option_text(request.argument, program).c_str(), stderr);
        return 2;
    case Kind::unknown_language:
        std::fputs(quillot::Unknown_language_text(request.argument, program).c_str(), stderr);
        return 2;
    }
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    quillot::Return_large_blocks_when_freed();
    // Read before Qt takes the arguments it knows, as the bytes they are.
    const quillot::Start_request request =
        quillot::Start_request_of(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), false);
    quillot::Speak(request.language.value_or(quillot::Language_of_user()));
    if (const std::optional<int> status = Answer_without_window(request, argc > 0 ? argv[0] : "quillot"))
        return *status;
    // The tree opens on the process's directory: the folder asked for.
    const std::optional<std::string> start_folder =
        request.argument.empty() ? std::nullopt : quillot::Start_folder_of(request.argument);
    if (start_folder && chdir(start_folder->c_str()) != 0)
        std::perror(start_folder->c_str());
    if (!Has_graphical_session()) {
        std::fputs((std::string(quillot::ui_text::no_graphical_session) + "\n").c_str(), stderr);
        return 1;
    }
    QApplication application(argc, argv);
    const Qt_translations qt_translations(quillot::Spoken());
    // The executable itself, not the name it was started by: through the
    // "quillot" link the title stays the program's own.
    QApplication::setApplicationName(Application_title(QCoreApplication::applicationFilePath()));
    QApplication::setWindowIcon(QIcon(":/pictures/quillot_icon.xpm"));
    // Ties the window to its menu entry and icon in docks and task switchers.
    QGuiApplication::setDesktopFileName("org.quillot.Quillot");

    TForm1 form1;
    Form1 = &form1;
    TForm_about_help_me about(&form1);
    Form_about_help_me = &about;

    if (!request.argument.empty())
        form1.Start_on_folder(start_folder.value_or(request.argument));
    const Termination_request termination([&form1] { form1.End_program(); });
    form1.show();
    const int status = QApplication::exec();
    Form_about_help_me = nullptr;
    Form1 = nullptr;
    return status;
}
