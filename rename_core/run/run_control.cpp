/*
 * Run_control holds the phase and the stop flag, which decide whether a run may begin and whether
 * the window may close. The two pacing classes decide from a steady clock when events, or a batch
 * of found rows, are due.
 */
#include "rename_core/run/run_control.h"

#include <algorithm>

namespace quillot {

bool Run_control::Begin()
{
    if (!Idle())
        return false;
    phase_ = Phase::listing;
    stop_requested_ = false;
    return true;
}

bool Run_control::Close_requested(bool session_ending)
{
    if (!Idle())
        Request_stop();
    // A stop is asked in every phase but idle. Only a renaming run keeps the window open, unless
    // the session ends.
    return session_ending || phase_ != Phase::renaming;
}

void Event_pacing::Restart()
{
    since_events_ = since_list_update_ = Clock::now();
}

bool Event_pacing::Due(Clock::time_point& since, Clock::duration interval)
{
    const Clock::time_point now = Clock::now();
    if (now - since < interval)
        return false;
    since = now;
    return true;
}

bool Batch_pacing::Due(std::size_t rows_shown, Clock::time_point now) const
{
    // The wait is the larger of 50 ms and four times the last batch's cost. A batch that took 20
    // ms makes the next wait 80 ms. With no rows shown yet, a batch is due at once.
    const Clock::duration interval = std::max(min_interval, last_cost_ * (showing_share - 1));
    return rows_shown == 0 || now - since_ >= interval;
}

}  // namespace quillot
