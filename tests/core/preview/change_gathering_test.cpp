// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/preview/change_gathering.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillot {
namespace {

using namespace std::chrono_literals;
using Clock = Change_gathering::Clock;

// Changes at the given times (from the first), each re-arming one timer
// with the wait it is told, as the windows do: when the folder is read.
std::vector<std::chrono::milliseconds> Readings(const std::vector<std::chrono::milliseconds>& changes,
                                                std::chrono::milliseconds until)
{
    Change_gathering gathering;
    const Clock::time_point start{};
    // This value is below zero, so it never matches a time in the loop and marks the timer as not
    // armed.
    constexpr std::chrono::milliseconds none{-1};
    std::chrono::milliseconds due = none;
    std::vector<std::chrono::milliseconds> readings;
    auto change = changes.begin();
    // Time advances one millisecond at a time. At each step a due reading is taken before that
    // step's changes, so a change at the very moment of a reading re-arms the timer after that
    // reading.
    for (std::chrono::milliseconds now{0}; now <= until; ++now) {
        if (due == now) {
            readings.push_back(now);
            gathering.Read();
            due = none;
        }
        for (; change != changes.end() && *change == now; ++change)
            due = now + gathering.Change_came(start + now);
    }
    return readings;
}

std::vector<std::chrono::milliseconds> Every(std::chrono::milliseconds step, std::chrono::milliseconds until)
{
    std::vector<std::chrono::milliseconds> times;
    for (std::chrono::milliseconds at{0}; at <= until; at += step)
        times.push_back(at);
    return times;
}

TEST(Change_gathering_test, ReadsAfterAQuietQuarterSecondAndAtLeastEverySecond)
{
    struct Case {
        const char* label;
        std::vector<std::chrono::milliseconds> changes;
        std::vector<std::chrono::milliseconds> readings;
    };
    for (const Case& c : {
             // In the last case a reading comes every second while changes keep coming. The change
             // at 3000 ms is seen just after that reading and re-arms the wait to 3250 ms. In the
             // burst, the change at 200 ms pushes the reading to 450 ms.
             Case{"one change", {0ms}, {250ms}},
             Case{"a burst read once", {0ms, 10ms, 20ms, 200ms}, {450ms}},
             Case{"two bursts apart", {0ms, 1000ms}, {250ms, 1250ms}},
             Case{"a change every 100 ms for 3 s", Every(100ms, 3000ms), {1000ms, 2000ms, 3000ms, 3250ms}},
         }) {
        EXPECT_EQ(Readings(c.changes, 5000ms), c.readings) << c.label;
    }
}

}  // namespace
}  // namespace quillot
