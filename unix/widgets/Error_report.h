// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/report_errors.h"

#include <string>
#include <string_view>

// Shows an error that left an event handler: a modal box with the error icon,
// the application's name as caption and a single OK button.
void Show_error_report(std::string_view message);

// Runs an event handler and reports any exception that leaves it.
template <typename Handler>
void Report_errors(Handler&& handler) noexcept
{
    quillot::Run_reporting_errors(handler, Show_error_report);
}
