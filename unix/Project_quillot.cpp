#include "unix/Unit_Form_about_help_me.h"
#include "unix/Unit_quillot.h"
#include "unix/widgets/Application_title.h"
#include "unix/widgets/Termination_request.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace {

// Without this, Qt aborts with a page about platform plugins.
bool Has_graphical_session()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (!Has_graphical_session()) {
        std::fputs("Quillot needs a graphical session: no display found (DISPLAY is not set).\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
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

    const Termination_request termination([&form1] { form1.End_program(); });
    form1.show();
    const int status = QApplication::exec();
    Form_about_help_me = nullptr;
    Form1 = nullptr;
    return status;
}
