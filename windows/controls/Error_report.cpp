// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/controls/Error_report.h"

#include "rename_core/names/wide_text.h"
#include "rename_core/texts/io_error.h"
#include "windows/controls/Application_title.h"
#include "windows/controls/Modal_box.h"

// The caption is the application's title turned into bytes, since the box takes both its texts as
// bytes of the wide-text coding.
void Show_error_report(std::string_view message)
{
    Show_modal_box(MB_ICONERROR, quillot::Bytes_of_wide(Application_title()), quillot::Error_report_text(message));
}
