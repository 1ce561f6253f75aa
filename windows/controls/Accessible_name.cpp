// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Accessible_name.h"

#include "rename_core/names/wide_text.h"

#include <initguid.h>
#include <oleacc.h>

// Asks the accessibility property service for an in-process instance, sets PROPID_ACC_NAME on the
// control's own client object (CHILDID_SELF) to the widened text, then releases the service; COM
// must already be initialized on this thread, or creation fails and no name is set.
void Set_accessible_name(HWND control, std::string_view text)
{
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services))))
        return;  // no accessibility service: nothing reads the name anyway
    const std::wstring name = quillot::Wide_string_of(text);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    services->Release();
}
