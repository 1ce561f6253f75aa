// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/ui_texts.h"

#include <exception>
#include <string_view>

namespace quillot {

// Runs an event handler and hands the message of any exception that leaves
// it to report, so that no exception crosses a window system's event
// machinery and the program goes on.
template <typename Handler, typename Report>
void Run_reporting_errors(Handler&& handler, Report&& report) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        report(std::string_view(error.what()));
    } catch (...) {
        report(ui_text::unknown_error);
    }
}

}  // namespace quillot
