// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace quillot {

// work, done on a thread of its own, while answer is called on this one
// every 2 ms until it is: a wait of the run's that still answers its window
// or its terminal. What work returns.
template <typename Work>
auto Done_while_answering(Work work, const std::function<void()>& answer) -> decltype(work())
{
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        answer();
    return result.get();
}

}  // namespace quillot
