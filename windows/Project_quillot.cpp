// Start-up: the main window, then the about window (hidden), then the
// message loop until the main window is closed.
#include "windows/Unit_Form_about_help_me.h"
#include "windows/Unit_quillot.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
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
        SetFocus(form.Edit_find_path);
        result = Run_message_loop();
        Form_about_help_me = nullptr;
        Form1 = nullptr;
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}
