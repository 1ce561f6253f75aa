#pragma once

#include <exception>
#include <string_view>

// Shows an error that left an event handler: a modal box with the error
// icon, the application's title as caption, a single OK button, and the
// message with its closing period.
void Show_error_report(std::string_view message);

// Runs an event handler and reports any exception that leaves it, so that no
// exception crosses the system's window procedure and the program goes on.
template <typename Handler>
void Report_errors(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Show_error_report(error.what());
    } catch (...) {
        Show_error_report("Erreur inconnue");
    }
}
