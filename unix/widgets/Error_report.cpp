// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Error_report.h"

#include "rename_core/texts/io_error.h"

#include "unix/widgets/Modal_box.h"
#include "unix/widgets/Text_bytes.h"

#include <QApplication>

void Show_error_report(std::string_view message)
{
    // The caption is the application name turned into bytes, and the message goes through the
    // engine's Error_report_text before it is shown.
    Show_modal_box(QMessageBox::Critical, Bytes_of(QApplication::applicationName()),
                   quillot::Error_report_text(message));
}
