// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace quillot {

// When to read a watched folder again as its changes come: a quarter of a
// second after the last of them, so that a run's thousands of renames make
// one reading, but never more than a second after the first one not yet
// read, so that a folder that keeps changing is still read now and then.
class Change_gathering {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds quiet_wait{250};
    static constexpr std::chrono::milliseconds longest_wait{1000};

    // A change came at now: the wait from now until the folder is read again.
    std::chrono::milliseconds Change_came(Clock::time_point now);
    // The folder is read again, or no longer watched: the next change starts
    // a gathering of its own.
    void Read() { first_unread_.reset(); }

private:
    std::optional<Clock::time_point> first_unread_;
};

}  // namespace quillot
